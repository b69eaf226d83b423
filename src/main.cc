// Entry point: answers the host's own options (--help, --version), sets up
// the drive map, builds the devices and the program-wide state on the
// platform that fits where the program was started (a terminal, or plain text
// output), and runs the program with the command line as DOS would have
// passed it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "base/program.h"
#include "base/text_library.h"
#include "base/version.h"
#include "core/host_program.h"
#include "core/standard_actions.h"
#include "core/startup.h"
#include "core/syntax_screen.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/drive_setup.h"
#include "platform/dos/host_options.h"
#include "platform/dos/host_settings.h"
#include "platform/dos/install_paths.h"
#include "platform/terminal/platform_main.h"
#include "platform/terminal/process_start.h"

namespace {

// A bad drive map or option is the sysop's to fix before anything runs.
constexpr int kSetUpExitCode = 2;
// Not one of the program's failure codes: something the program did not
// expect at all.
constexpr int kInternalFailureExitCode = 1;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::optional<std::string> OptionalEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void PrintVersion() {
  std::printf("lantkit %s\n%.*s (%.*s)\n", LK_VERSION,
              static_cast<int>(lk::core::kProgramTitle.size()), lk::core::kProgramTitle.data(),
              static_cast<int>(lk::core::kReleaseDate.size()), lk::core::kReleaseDate.data());
}

// The syntax screen's texts as lines, as the program prints them without a
// terminal, then what only the host version of the program has.
void PrintHelp() {
  int last_row = lk::core::kSyntaxTexts.front().row;
  for (const lk::core::SyntaxText& t : lk::core::kSyntaxTexts) {
    if (t.row > last_row + 1) std::puts("");
    const std::size_t first = t.text.find_first_not_of(' ');
    const std::size_t last = t.text.find_last_not_of(' ');
    std::printf("%.*s\n", static_cast<int>(last - first + 1), t.text.data() + first);
    last_row = t.row;
  }
  std::puts(
      "\n"
      "Host options, before the command line above:\n"
      "  --dosbox-conf=FILE  map the drives as the mount lines of FILE's [autoexec] do\n"
      "  --help              show this text and exit\n"
      "  --version           show the version and exit\n"
      "  --                  end of the host options\n"
      "\n"
      "Environment: LANTKIT (the program home, ;NS), LANTKIT_DRIVES (the drive map,\n"
      "C=/srv/bbs;D=/mnt/cd,ro; it wins over a dosbox.conf), LANTKIT_DOSBOX_CONF (the\n"
      "dosbox.conf to read when no option names one). Each is also read from\n"
      "$XDG_CONFIG_HOME/lantkit/lantkit.conf (~/.config/lantkit/lantkit.conf), then\n"
      "/etc/lantkit.conf, as KEY=value lines; the environment wins. See lantkit(1).");
}

// 0 when what was printed reached standard output; else the failure's code
// (61 for a full disk), said on standard error. A closed pipe is no failure:
// its reader wanted no more.
int OutputCode() {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  const int err = errno;
  if (err == EPIPE) return 0;
  std::fprintf(stderr, "lantkit: standard output: %s\n", std::strerror(err));
  return lk::platform::DosCodeFromErrno(err);
}

// What the status screen and --help say about the host settings in force.
struct InForce {
  std::string home;         // LANTKIT's value, or ""
  std::string home_from;    // "LANTKIT in the environment"
  std::string drives_from;  // "LANTKIT_DRIVES in /etc/lantkit.conf"
};

InForce SettingsInForce(const lk::platform::HostSettings& s,
                        const lk::platform::HostOptions& options) {
  InForce in;
  const lk::platform::HostSetting& home = s.Get("LANTKIT");
  in.home = home.value.value_or("");
  in.home_from = home.Where("LANTKIT");
  const lk::platform::HostSetting& drives = s.Get("LANTKIT_DRIVES");
  const lk::platform::HostSetting& conf = s.Get("LANTKIT_DOSBOX_CONF");
  if (drives.value) {
    in.drives_from = drives.Where("LANTKIT_DRIVES");
  } else if (options.dosbox_conf && !options.dosbox_conf->empty()) {
    in.drives_from = "the mount lines of " + *options.dosbox_conf + ", named by --dosbox-conf";
  } else if (conf.value) {
    in.drives_from =
        "the mount lines of " + *conf.value + ", named by " + conf.Where("LANTKIT_DOSBOX_CONF");
  } else {
    in.drives_from = "the start folder: no drive map is set";
  }
  return in;
}

void PrintInForce(const InForce& in, const std::string& drives) {
  std::printf(
      "\n"
      "In force here:\n"
      "  program home  %s (%s)\n"
      "  drive map     %s (%s)\n",
      in.home.empty() ? "the PATH folder holding lantkit and Lantkit.dat, else the current folder"
                      : in.home.c_str(),
      in.home_from.c_str(), drives.c_str(), in.drives_from.c_str());
}

// Where the drive map comes from: an option naming a dosbox.conf wins over
// the settings' one.
lk::platform::DriveSources DriveSourcesOf(const lk::platform::HostSettings& settings,
                                          const lk::platform::HostOptions& options) {
  std::error_code error;
  lk::platform::DriveSources sources;
  sources.drives_variable = settings.Get("LANTKIT_DRIVES").value.value_or("");
  sources.dosbox_conf = options.dosbox_conf;
  if (!sources.dosbox_conf) sources.dosbox_conf = settings.Get("LANTKIT_DOSBOX_CONF").value;
  sources.home = Env("HOME");
  sources.start_dir = std::filesystem::current_path(error).string();
  sources.program_home = settings.Get("LANTKIT").value.value_or("");
  return sources;
}

int RunProgram(lk::platform::Machine& machine, const lk::platform::DriveMap& drives,
               const InForce& in, const std::string& tail, const char* argv0) {
  lk::core::HostProgram host(machine, drives, argv0 != nullptr ? argv0 : "lantkit");
  // A home without its own text library reads the one installed with the
  // program; a sysop's copy in the home comes first.
  const std::string library(lk::core::kTextLibraryName);
  if (auto installed = lk::platform::InstalledDataFile(library)) {
    host.files.AddInstalledCopy(library, *installed);
  }
  lk::core::Program& p = host.program;
  p.DrivesInForce = drives.Describe();
  p.DrivesFrom = in.drives_from;
  p.HomeFrom = in.home_from;
  p.CommandTail = lk::core::NormalizeCommandTail(tail);
  p.actions = lk::core::StandardActions();
  lk::core::RunLanternkit(p);
}

}  // namespace

int Main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const lk::platform::HostOptions options = lk::platform::ParseHostOptions(args);
  if (!options.problem.empty()) {
    std::fprintf(stderr, "lantkit: %s (see lantkit --help)\n", options.problem.c_str());
    return kSetUpExitCode;
  }
  if (options.version) {
    PrintVersion();
    return OutputCode();
  }
  const auto read = lk::platform::ReadHostSettings(
      [](std::string_view name) { return OptionalEnv(std::string(name).c_str()); },
      lk::platform::SettingsFiles(OptionalEnv("XDG_CONFIG_HOME"), OptionalEnv("HOME")),
      static_cast<unsigned>(geteuid()));
  if (const std::string* problem = std::get_if<std::string>(&read)) {
    if (options.help) {
      PrintHelp();
      std::printf("\nIn force here: nothing, as %s\n", problem->c_str());
      return OutputCode();
    }
    std::fprintf(stderr, "lantkit: %s\n", problem->c_str());
    return kSetUpExitCode;
  }
  const lk::platform::HostSettings& settings = std::get<lk::platform::HostSettings>(read);
  for (const std::string& warning : settings.warnings) {
    std::fprintf(stderr, "lantkit: warning: %s\n", warning.c_str());
  }
  // The home as a settings file gives it reaches the program as the
  // variable it reads, and its child programs with it.
  const lk::platform::HostSetting& home = settings.Get("LANTKIT");
  if (home.value && home.from != "the environment") setenv("LANTKIT", home.value->c_str(), 1);

  const InForce in = SettingsInForce(settings, options);
  auto set_up = lk::platform::SetUpDrives(DriveSourcesOf(settings, options));
  if (options.help) {
    PrintHelp();
    const auto* ready = std::get_if<lk::platform::DriveSetup>(&set_up);
    PrintInForce(
        in, ready ? ready->map.Describe() : "cannot be used: " + std::get<std::string>(set_up));
    return OutputCode();
  }
  if (const std::string* problem = std::get_if<std::string>(&set_up)) {
    std::fprintf(stderr, "lantkit: %s\n", problem->c_str());
    return kSetUpExitCode;
  }
  const lk::platform::DriveSetup& setup = std::get<lk::platform::DriveSetup>(set_up);
  for (const std::string& warning : setup.warnings) {
    std::fprintf(stderr, "lantkit: warning: %s\n", warning.c_str());
  }
  const lk::platform::DriveMap& drives = setup.map;
  const std::string tail = lk::platform::JoinTail(options.tail_words);
  return lk::platform::RunOnPlatform([&](lk::platform::Machine& machine) {
    return RunProgram(machine, drives, in, tail, argc > 0 ? argv[0] : nullptr);
  });
}

// Whatever escapes the program still unwinds, so the terminal is given back
// by its owner's destructor before the one-line report.
int main(int argc, char** argv) {
  // Before anything is opened: a closed standard stream would hand its
  // number to the first file.
  lk::platform::OpenClosedStandardStreams();
  lk::platform::IgnoreWriteSignals();
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lantkit: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "lantkit: unexpected failure\n");
  }
  return kInternalFailureExitCode;
}
