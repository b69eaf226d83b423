// Shared by the fuzz targets: a failed property check that libFuzzer reports
// as a crash (with the input saved), and the whole program over the headless
// platform with drive C: on a folder of its own, for the targets that read
// files or the environment. The folder lies in LK_FUZZ_TMP, else on /dev/shm
// where there is one, so that file work stays in memory and runs fast; it goes
// when the run ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/program.h"
#include "core/standard_actions.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/machine/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"

#define LK_FUZZ_CHECK(condition, what)                                                   \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "property failed at %s:%d: %s\n  (%s)\n", __FILE__, __LINE__, \
                   #condition, std::string(what).c_str());                               \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace lk::fuzz {

// The input as text, with bytes outside printable ASCII escaped, for messages.
inline std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

// A folder for the whole run, removed at exit.
class RunFolder {
 public:
  RunFolder() {
    std::error_code ec;
    const char* chosen = std::getenv("LK_FUZZ_TMP");  // fuzz/run's own folder
    const std::filesystem::path base = chosen != nullptr ? std::filesystem::path(chosen)
                                       : std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "lk_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = std::filesystem::canonical(pattern);
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::string PathOf(const std::string& relative) const { return (path_ / relative).string(); }
  void Write(const std::string& relative, std::string_view bytes = {}) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }

 private:
  std::filesystem::path path_;
};

inline platform::DriveMap MapOrDie(std::string_view entries, const std::string& start) {
  auto parsed = platform::DriveMap::Parse(entries, start);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "fuzz set-up: %s\n", problem->c_str());
    std::abort();
  }
  return std::get<platform::DriveMap>(std::move(parsed));
}

// The program on the headless platform with C: on `c_folder` (the run
// folder's "c") and the program started in the run folder itself.
struct FuzzProgram {
  explicit FuzzProgram(const RunFolder& folder, std::vector<std::string> env = {})
      : drives(MapOrDie("C=" + folder.PathOf("c"), folder.str())),
        environment(std::move(env), drives) {
    p.actions = core::StandardActions();
    host.SetIdleLimit(1e9);
  }
  void SetEnvironment(std::vector<std::string> env) {
    environment = platform::Environment(std::move(env), drives);
  }

  platform::HeadlessHost host;
  platform::Machine machine{host};
  platform::DriveMap drives;
  platform::DosFiles files{drives};
  platform::Toolkit toolkit{machine};
  platform::Environment environment;
  platform::FakeChildPrograms children;
  platform::FakeProbes probes;
  core::Program p{machine, files, toolkit, environment, children, probes};
};

// The folder must exist before the drive map is parsed.
inline const RunFolder& PreparedFolder(void (*prepare)(const RunFolder&)) {
  static RunFolder folder;
  static const bool done = [&] {
    folder.MakeFolder("c");
    prepare(folder);
    return true;
  }();
  (void)done;
  return folder;
}

}  // namespace lk::fuzz
