// A driver for tests and benchmarks, not part of the program: the built-in
// text viewer alone, over the same devices the program builds.
//
//   lk_view_file DOSNAME
//       The title screen, then the viewer on the file; after the viewer
//       returns, any key ends. LANTKIT and LANTKIT_DRIVES as for the program.
//   lk_view_file --load DOSNAME [TIMES]
//       Only the viewer's pass over the whole file, TIMES times (default 1), without a
//       screen; prints the line count, or the failure code and exits with it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "base/program.h"
#include "core/host_program.h"
#include "core/standard_actions.h"
#include "files/text_library_open.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/terminal/platform_main.h"
#include "platform/toolkit/toolkit.h"
#include "screens/title_screen.h"
#include "utilities/text_viewer.h"

namespace {

constexpr int kUsageExitCode = 2;

int Load(const lk::platform::DriveMap& drives, const std::string& name, int times) {
  lk::platform::DosFiles files(drives);
  try {
    std::size_t lines = 0;
    for (int i = 0; i < times; ++i) {
      files.Open(lk::utilities::kViewerChannel, name, lk::platform::OpenMode::kInput,
                 lk::platform::Access::kRead);
      lk::utilities::LineIndex index = lk::utilities::MakeLineIndex(
          files.Length(lk::utilities::kViewerChannel), lk::utilities::kLoadBlockSize);
      while (lk::utilities::ScanNextBlock(files, lk::utilities::kViewerChannel, index)) {
      }
      lines = static_cast<std::size_t>(index.lines);
      files.Close(lk::utilities::kViewerChannel);
    }
    std::printf("%zu\n", lines);
    return 0;
  } catch (const lk::platform::DosError& e) {
    std::fprintf(stderr, "lk_view_file: %s\n", e.what());
    return e.code();
  }
}

int View(lk::platform::Machine& machine, const lk::platform::DriveMap& drives,
         const std::string& name, const char* argv0) {
  lk::core::HostProgram host(machine, drives, argv0);
  lk::core::Program& p = host.program;
  p.actions = lk::core::StandardActions();
  lk::config::OpenTextLibrary(p);
  lk::core::PaintTitleScreen(p);
  lk::utilities::ViewTextFile(p, name);
  while (machine.InKey().empty()) {
  }
  return 0;
}

int Main(int argc, char** argv) {
  const bool load = argc >= 3 && std::string_view(argv[1]) == "--load";
  if (argc < 2 || (load && argc > 4) || (!load && argc != 2)) {
    std::fprintf(stderr, "usage: lk_view_file DOSNAME | lk_view_file --load DOSNAME [TIMES]\n");
    return kUsageExitCode;
  }
  std::error_code error;
  const std::string start_dir = std::filesystem::current_path(error).string();
  const char* spec = std::getenv("LANTKIT_DRIVES");
  auto parsed = lk::platform::DriveMap::Parse(spec != nullptr ? spec : "", start_dir);
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "lk_view_file: LANTKIT_DRIVES: %s\n", problem->c_str());
    return kUsageExitCode;
  }
  const lk::platform::DriveMap& drives = std::get<lk::platform::DriveMap>(parsed);
  if (load) return Load(drives, argv[2], argc == 4 ? std::atoi(argv[3]) : 1);
  const std::string name = argv[1];
  return lk::platform::RunOnPlatform(
      [&](lk::platform::Machine& machine) { return View(machine, drives, name, argv[0]); });
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lk_view_file: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lk_view_file: unexpected failure\n");
  }
  return 1;
}
