#include "utilities/zero_byte.h"

#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/program.h"
#include "base/status_line.h"
#include "files/home.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/colors.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"
#include "utilities/file_matches.h"

namespace lk::utilities {

namespace {

constexpr std::string_view kTitle = "Lanternkit v1.0   Zero Byte File Utility";
// About one second to read a message before the program ends.
constexpr int kPauseTicks = 18;
constexpr int kLogTop = 3;
constexpr int kLogBottom = 23;

void PrintCentred(core::Program& p, std::string text, bool line_end) {
  p.machine.screen().Print(core::CenterText80(p, text), line_end);
}

[[noreturn]] void ReportNoMatch(core::Program& p, const std::string& pattern) {
  platform::Screen& s = p.machine.screen();
  core::AlertBeep(p);
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  core::AlertBeep(p);
  s.Print("FileSpec = " + pattern, true);
  s.Print(kNoMatchText, true);
  system::WaitTicks(p.clock, kPauseTicks);
  p.files.CloseAll();
  platform::EndProgram(kZeroByteNoMatchExitCode);
}

void PaintFrame(core::Program& p) {
  platform::Screen& s = p.machine.screen();
  core::AlertBeep(p);
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  s.Locate(1, 1);
  PrintCentred(p, std::string(kTitle), false);
  core::ClearStatusLine(p);
  s.SetColor(platform::kYellow, platform::kBlack);
  s.SetTextArea(kLogTop, kLogBottom);
}

// Why a file was left as it was, for its row and the report.
std::string_view NotEmptiedCause(platform::EmptyOutcome outcome) {
  switch (outcome) {
    case platform::EmptyOutcome::kReadOnlyFile:
      return "read-only file";
    case platform::EmptyOutcome::kReadOnlyDrive:
      return "read-only drive";
    case platform::EmptyOutcome::kHardLinked:
      return "other links lead to it";
    case platform::EmptyOutcome::kNotThere:
    case platform::EmptyOutcome::kEmptied:
      break;
  }
  return "no longer an ordinary file of the drive";
}

[[noreturn]] void Run(core::Program& p, const std::string& pattern, std::string& at) {
  at = pattern;
  // Every name is known before any file changes, so the files the run makes
  // or empties cannot come round in the search again. A folder that is not
  // there is the sysop's mistake, not a quiet night: it raises 76.
  const std::vector<std::string> names = MatchingNames(p, pattern, true);
  if (names.empty()) ReportNoMatch(p, pattern);
  PaintFrame(p);
  const std::string directory = SpecDirectory(pattern);
  bool all_emptied = true;
  for (const std::string& name : names) {
    const std::string path = directory + name;
    at = path;
    PrintCentred(p, "Delete File :" + path, true);
    // The sysop sees which file is being emptied while it is: a large one,
    // or one on a share, can take a while.
    p.machine.Present();
    const platform::EmptyOutcome outcome = p.files.EmptyFound(name);
    if (outcome == platform::EmptyOutcome::kEmptied) {
      PrintCentred(p, "Zero Byte File :" + path, true);
      continue;
    }
    // Left as it was, and said so on its row: a cron job must not read
    // success from a file that kept its contents.
    all_emptied = false;
    const std::string_view cause = NotEmptiedCause(outcome);
    PrintCentred(p, "NOT Emptied :" + path + " (" + std::string(cause) + ")", true);
    p.machine.host().ErrorLine(path + ": not emptied: " + std::string(cause));
  }
  platform::Screen& s = p.machine.screen();
  p.files.CloseAll();
  s.Print("", true);
  s.SetTextArea(1, platform::kScreenRows);
  core::ShowStatus(p, "Done!");
  system::WaitTicks(p.clock, kPauseTicks);
  system::WaitTicks(p.clock, kPauseTicks);
  platform::EndProgram(all_emptied ? 0 : kZeroByteNotEmptiedExitCode);
}

// Files emptied before the failure stay empty; the rest are not touched. The
// whole screen scrolls again for whatever the caller shows next. Without a
// terminal the report is one line on standard error naming the file (or the
// specification) and the real cause, and the screen's rows are cleared so
// that nothing shown after it mixes with them.
void ReportFailure(core::Program& p, const std::string& at, int code) {
  platform::Screen& s = p.machine.screen();
  s.SetTextArea(1, platform::kScreenRows);
  if (!p.machine.host().Interactive()) {
    s.Clear();
    p.machine.host().ErrorLine(at + ": " + platform::CauseText(code));
    p.files.CloseAll();
    return;
  }
  ReportBadPattern(p);
}

}  // namespace

// By value, as the actions table hands every command-line utility its text.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void ZeroByteFiles(core::Program& p, std::string pattern) {
  p.errors.ErrorLocation = kZeroByteLocation;
  p.errors.ErrorFileKind = errors::kZeroByteFile;
  config::FindHome(p);
  std::string at;  // the file or specification being worked on
  try {
    Run(p, pattern, at);
  } catch (const platform::DosError& e) {
    p.CommandFailureCode = e.code();
    ReportFailure(p, at, e.code());
  } catch (const std::bad_alloc&) {
    p.CommandFailureCode = platform::dos_code::kOutOfMemory;
    ReportFailure(p, at, platform::dos_code::kOutOfMemory);
  }
}

}  // namespace lk::utilities
