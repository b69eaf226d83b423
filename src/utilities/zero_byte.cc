#include "utilities/zero_byte.h"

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

// Empties the file where it is. Permission denied means a read-only file or
// drive: it is left as it was and the run goes on, as on DOS, where deleting
// such a file failed and opening it again only read it. Every other failure
// goes to the caller's handler.
void EmptyInPlace(core::Program& p, const std::string& path) {
  try {
    p.files.Open(kZeroByteChannel, path, platform::OpenMode::kOutput, platform::Access::kWrite);
  } catch (const platform::DosError& e) {
    if (e.code() != platform::dos_code::kPermissionDenied) throw;
  }
  p.files.Close(kZeroByteChannel);
}

[[noreturn]] void Run(core::Program& p, const std::string& pattern) {
  // Every name is known before any file changes, so the files the run makes
  // or empties cannot come round in the search again.
  const std::vector<std::string> names = MatchingNames(p, pattern);
  if (names.empty()) ReportNoMatch(p, pattern);
  PaintFrame(p);
  const std::string directory = SpecDirectory(pattern);
  for (const std::string& name : names) {
    const std::string path = directory + name;
    PrintCentred(p, "Delete File :" + path, true);
    PrintCentred(p, "Zero Byte File :" + path, true);
    EmptyInPlace(p, path);
  }
  platform::Screen& s = p.machine.screen();
  p.files.CloseAll();
  s.Print("", true);
  s.SetTextArea(1, platform::kScreenRows);
  core::ShowStatus(p, "Done!");
  system::WaitTicks(p.clock, kPauseTicks);
  system::WaitTicks(p.clock, kPauseTicks);
  platform::EndProgram(0);
}

// Files emptied before the failure stay empty; the rest are not touched. The
// whole screen scrolls again for whatever the caller shows next.
void ReportFailure(core::Program& p) {
  p.machine.screen().SetTextArea(1, platform::kScreenRows);
  ReportBadPattern(p);
}

}  // namespace

// By value, as the actions table hands every command-line utility its text.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void ZeroByteFiles(core::Program& p, std::string pattern) {
  p.errors.ErrorLocation = kZeroByteLocation;
  p.errors.ErrorFileKind = errors::kZeroByteFile;
  config::FindHome(p);
  try {
    Run(p, pattern);
  } catch (const platform::DosError& e) {
    p.CommandFailureCode = e.code();
    ReportFailure(p);
  } catch (const std::bad_alloc&) {
    p.CommandFailureCode = platform::dos_code::kOutOfMemory;
    ReportFailure(p);
  }
}

}  // namespace lk::utilities
