// Entry point: reads the drive map, builds the devices and the program-wide
// state on the platform that fits where the program was started (a terminal,
// or plain text output), and runs the program with the command line as DOS
// would have passed it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "base/program.h"
#include "core/standard_actions.h"
#include "core/startup.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/terminal/platform_main.h"
#include "platform/toolkit/toolkit.h"

namespace {

// A bad drive map is the sysop's to fix before anything runs.
constexpr int kDriveMapExitCode = 2;
// Not one of the program's failure codes: something the program did not
// expect at all.
constexpr int kInternalFailureExitCode = 1;

// DOS hands a program one command tail; the shell has split ours into words.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

int RunProgram(lk::platform::Machine& machine, const lk::platform::DriveMap& drives,
               const std::string& tail, const char* argv0) {
  lk::platform::DosFiles files(drives);
  lk::platform::Toolkit toolkit(machine);
  lk::platform::Environment environment =
      lk::platform::Environment::FromHost(drives, argv0 != nullptr ? argv0 : "lantkit");
  lk::platform::HostChildPrograms children(drives, environment);
  const lk::core::Program* program = nullptr;
  lk::platform::HostProbes probes(drives, [&program] { return program ? program->HomeDir : ""; });
  lk::core::Program p(machine, files, toolkit, environment, children, probes);
  program = &p;
  p.CommandTail = lk::core::NormalizeCommandTail(tail);
  p.actions = lk::core::StandardActions();
  lk::core::RunLanternkit(p);
}

}  // namespace

int Main(int argc, char** argv) {
  std::error_code error;
  const std::string start_dir = std::filesystem::current_path(error).string();
  const char* spec = std::getenv("LANTKIT_DRIVES");
  auto parsed = lk::platform::DriveMap::Parse(spec != nullptr ? spec : "", start_dir);
  if (const std::string* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "lantkit: LANTKIT_DRIVES: %s\n", problem->c_str());
    return kDriveMapExitCode;
  }
  const lk::platform::DriveMap& drives = std::get<lk::platform::DriveMap>(parsed);
  const std::string tail = CommandTail(argc, argv);
  return lk::platform::RunOnPlatform([&](lk::platform::Machine& machine) {
    return RunProgram(machine, drives, tail, argc > 0 ? argv[0] : nullptr);
  });
}

// Whatever escapes the program still unwinds, so the terminal is given back
// by its owner's destructor before the one-line report.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lantkit: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lantkit: unexpected failure\n");
  }
  return kInternalFailureExitCode;
}
