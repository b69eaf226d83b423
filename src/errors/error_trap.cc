#include "errors/error_trap.h"

#include <array>
#include <optional>

#include "base/helpers.h"
#include "base/node_record.h"
#include "base/options_record.h"
#include "base/text_library.h"
#include "base/version.h"
#include "platform/dos/probes.h"
#include "platform/machine/cp437.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/window.h"
#include "system/clock.h"

namespace lk::errors {

namespace {

using platform::operator""_cp437;

// What line 2 of a message holds.
enum class Detail { kFile, kCodeLine, kKeep, kEmpty, kMemory };

struct MessageRow {
  int code;
  std::string_view line1;
  Detail detail;
};

constexpr std::array<MessageRow, 14> kMessages = {{
    {7, "Out of memory", Detail::kMemory},
    {52, "File not found:", Detail::kFile},
    {53, "File not found:", Detail::kFile},
    {57, "Device i/o error", Detail::kCodeLine},
    {61, "Disk full", Detail::kCodeLine},
    {64, "Bad file name: ", Detail::kFile},
    {67, "Too many files open", Detail::kCodeLine},
    {68, "Device unavailable", Detail::kKeep},
    {69, "Communication-buffer overflow", Detail::kEmpty},
    {71, "Disk not ready", Detail::kCodeLine},
    {72, "Disk-media error", Detail::kCodeLine},
    {75, "Path/file access error opening:", Detail::kFile},
    {76, "Path/file access error opening:", Detail::kFile},
    {0, "", Detail::kCodeLine},  // any other code: see MessageFor
}};

// Instance B words code 67 differently; the log and the screen show it so.
constexpr std::string_view kTooManyFilesB = "Too many files";

constexpr std::string_view kPermissionLine = "  Permission denied opening file :";
constexpr int kRetryWindow = 7;
// The report's lines start at column 12 inside the box, whose right edge is
// column 69: a longer line (a file name of a long home) is cut there rather
// than written over the screen.
constexpr int kReportColumn = 12;
constexpr std::size_t kReportRoom = 68 - kReportColumn + 1;

std::int16_t& RetryCount(core::Program& p, TrapInstance instance) {
  return p.errors.RetryCount[static_cast<std::size_t>(instance)];
}

const MessageRow& RowFor(int code) {
  for (const MessageRow& row : kMessages) {
    if (row.code == code) return row;
  }
  return kMessages.back();
}

std::string MemoryLine(core::Program& p) {
  // The host has one pool of free memory where DOS had string space, far
  // memory and a stack segment; each figure reports that pool in its unit.
  const std::uint64_t free_bytes = p.probes.ConventionalBytesFree();
  const std::string kb = std::to_string(free_bytes / 1024);
  return "Str=" + kb + "*Left=" + kb + "*Stack=" + std::to_string(free_bytes);
}

// A bare drive or nothing in the node path: the log goes to the root of the
// current drive.
bool LogInRoot(const core::Program& p) {
  return core::TrimBlanks(config::RawText(p.Node.NodePath)).size() <= 2;
}

std::string LogName(const core::Program& p) {
  return (LogInRoot(p) ? std::string() : core::TrimBlanks(config::RawText(p.Node.NodePath))) +
         "\\LANTKIT.ERR";
}

std::string LogPlace(core::Program& p) {
  // The held record no longer names a node directory either.
  if (LogInRoot(p)) config::StoreText(p.Node.NodePath, "");
  return LogName(p);
}

void Log(core::Program& p, std::string_view line) { p.files.PrintLine(kLogChannel, line); }

void OpenLog(core::Program& p, TrapInstance instance) {
  const platform::Access access =
      instance == TrapInstance::kA ? platform::Access::kReadWrite : platform::Access::kWrite;
  p.files.Open(kLogChannel, LogPlace(p), platform::OpenMode::kAppend, access);
}

// "04-17-94 (21:05) Lanternkit v1.0"
std::string DateLine(core::Program& p) {
  const std::string date = p.machine.DateText();
  const std::string time = p.machine.TimeText();
  return date.substr(0, 6) + date.substr(8, 2) + " (" + time.substr(0, 5) + ") " +
         std::string(core::kProgramTitle);
}

[[noreturn]] void EndTrapped(core::Program& p, int exit_code) {
  system::SwitchClock(p.clock, 0);
  p.files.CloseAll();
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Locate(23, 1);
  platform::EndProgram(exit_code);
}

// The trap's own steps are not trapped again: a failure while it writes its
// log ends the program at once with the original code and a plain report
// that names the file that failed and the log that could not take it.
[[noreturn]] void TrapFailed(core::Program& p, int code, const std::string& file,
                             const platform::DosError& e) {
  system::SwitchClock(p.clock, 0);
  p.files.CloseAll();
  platform::Screen& s = p.machine.screen();
  if (!p.machine.host().Interactive()) {
    platform::Host& host = p.machine.host();
    host.ErrorLine(file + ": " + platform::CauseText(code) + ", " + CodeLine(p));
    host.ErrorLine(LogName(p) +
                   ": the error log could not be written: " + platform::CauseText(e.code()));
    platform::EndProgram(code);
  }
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  // Each name on a line of its own, so that no name is broken at the edge.
  s.Print(std::string(core::kProgramTitle) + ": error " + std::to_string(code) + " (" +
              CodeLine(p) + ") with the file",
          true);
  s.Print("  " + file, true);
  s.Print("The error log could not be written (error " + std::to_string(e.code()) + "):", true);
  s.Print("  " + LogName(p), true);
  platform::EndProgram(code);
}

void PrintAt(platform::Toolkit& tk, int row, int fore, std::string_view text) {
  platform::SetWindowColors(tk, fore, platform::kWhite);
  platform::SetWindowCursor(tk, row, 2);
  platform::PrintInWindow(tk, -1, std::string(text));
}

void OpenRetryWindow(core::Program& p, const std::string& file) {
  platform::Toolkit& tk = p.toolkit;
  platform::OpenWindow(tk, {.handle = kRetryWindow,
                            .inner = {14, 12, 19, 68},
                            .text = {platform::kBlack, platform::kWhite},
                            .frame = {platform::kRed, platform::kWhite},
                            .highlight = platform::kBrightWhite,
                            .title = " Error !"});
  PrintAt(tk, 1, 4, kPermissionLine);
  PrintAt(tk, 2, 4, "  " + file);
  PrintAt(tk, 4, 0, "  " + CodeLine(p));
  platform::DrawWindowRule(tk, 3);
}

// Returns true when the failed open is to be tried again; gives up by ending
// the program with the code of the failure, its window left on the screen as
// the last word.
bool PermissionDenied(core::Program& p, TrapInstance instance, const std::string& file) {
  std::int16_t& count = RetryCount(p, instance);
  OpenRetryWindow(p, file);
  // The same words whether the trap tries again or gives up.
  const std::string tried = "  Tried " + std::to_string(count) + " Times.  Aborting.";
  const bool again = count < kMaxRetries;
  PrintAt(p.toolkit, 6, 0,
          again ? "  ReTry #" + std::to_string(count + 1) + " in 5 Seconds" : tried);
  // On the terminal before the log is written and the wait begins: a log on
  // a busy share, or a key that ends the wait at once, must not hide it.
  p.machine.Present();
  if (count == 1) {
    Log(p, kPermissionLine);
    Log(p, "  " + file);
  }
  Log(p, tried);
  if (again) {
    // A key ends this wait only: left in the buffer it would end every later
    // one at once, and the forty tries would be over in a moment.
    if (p.machine.WaitSecondsOrKey(kRetrySeconds)) p.machine.InKey();
    ++count;
    // The log stays open: the next entry of the trap closes it.
    platform::CloseWindow(p.toolkit, kRetryWindow);
    return true;
  }
  p.machine.host().ErrorLine(std::string(kPermissionLine.substr(2)) + " " + file + ": " +
                             platform::CauseText(platform::dos_code::kPermissionDenied) +
                             ", tried " + std::to_string(count) + " times");
  p.machine.Tone(1000, 1.5);
  p.machine.Tone(100, 0.5);
  p.machine.WaitSecondsOrKey(kReportSeconds);
  EndTrapped(p, platform::dos_code::kPermissionDenied);
}

// The report as one line: the message's words, what its second line names,
// and the cause.
std::string ReportLine(const core::Program& p, int code) {
  std::string line = core::TrimBlanks(p.errors.ErrorLines[0]);
  const std::string detail = core::TrimBlanks(p.errors.ErrorLines[1]);
  if (!detail.empty()) line += line.ends_with(':') ? " " + detail : " (" + detail + ")";
  return line + ": " + platform::CauseText(code);
}

[[noreturn]] void ShowAndEnd(core::Program& p, int code) {
  // Without a terminal nobody reads the box, and its rows would come out as
  // broken lines among the output.
  if (!p.machine.host().Interactive()) {
    p.machine.host().ErrorLine(ReportLine(p, code));
    EndTrapped(p, code);
  }
  // Tones sound whatever the sound setting says: this is the last word.
  p.machine.Tone(1000, 2);
  p.machine.Tone(300, 1);
  p.machine.Tone(1000, 3);
  platform::Screen& s = p.machine.screen();
  ErrorFrame(s);
  s.SetColor(platform::kBlack, platform::kWhite);
  s.Locate(12, kReportColumn);
  s.Print(std::string_view(p.errors.ErrorLines[0]).substr(0, kReportRoom), false);
  s.Locate(15, kReportColumn);
  s.Print(std::string_view(p.errors.ErrorLines[1]).substr(0, kReportRoom), false);
  p.machine.WaitSecondsOrKey(kReportSeconds);
  EndTrapped(p, code);
}

}  // namespace

std::string FailingFileName(const core::Program& p) {
  switch (p.errors.ErrorFileKind) {
    case kTextLibraryFile:
      return p.HomeDir + std::string(core::kTextLibraryName);
    case kPcboardDatFile:
      return core::TrimBlanks(config::RawText(p.Node.NodePath)) + "\\PCBoard.dat";
    case kNodeFile:
      return core::TrimBlanks(p.HomeDir) + std::string(config::kNodeFileName);
    case kOptionsFile:
      return core::TrimBlanks(p.HomeDir) + std::string(config::kOptionsFileName);
    default:
      return "????????.???";
  }
}

std::string CodeLine(const core::Program& p) {
  return "Error Code 0:" + std::to_string(p.errors.ErrorLocation);
}

TrapMessage MessageFor(core::Program& p, TrapInstance instance, int code,
                       const std::string& line2_before) {
  const MessageRow& row = RowFor(code);
  TrapMessage m;
  if (row.code == 0) {
    m.line1 = "Misc Error =  " + std::to_string(code);
  } else if (code == 67 && instance == TrapInstance::kB) {
    m.line1 = std::string(kTooManyFilesB);
  } else {
    m.line1 = std::string(row.line1);
  }
  switch (row.detail) {
    case Detail::kFile:
      m.line2 = FailingFileName(p);
      break;
    case Detail::kCodeLine:
      m.line2 = CodeLine(p);
      break;
    case Detail::kKeep:
      m.line2 = line2_before;
      break;
    case Detail::kEmpty:
      break;
    case Detail::kMemory:
      m.line2 = MemoryLine(p);
      break;
  }
  return m;
}

void ErrorFrame(platform::Screen& s) {
  const std::uint8_t attr = platform::MakeAttributeByte(platform::kRed, platform::kWhite);
  s.PutText(10, 10, "┌──────────────────────── Error! ──────────────────────────┐"_cp437, attr);
  for (int row = 11; row <= 16; ++row) {
    s.PutText(row, 10, "│"_cp437, attr);
    s.Fill(row, 11, row, 68, ' ', attr);
    s.PutText(row, 69, "│"_cp437, attr);
  }
  s.PutText(17, 10, "└"_cp437, attr);
  s.Fill(17, 11, 17, 68, static_cast<std::uint8_t>("─"_cp437[0]), attr);
  s.PutText(17, 69, "┘"_cp437, attr);
}

namespace {

// Steps 2 to 5 of every entry: the log opened afresh and, while the count is
// 0 or 1, the header.
void StartLogEntry(core::Program& p, TrapInstance instance) {
  p.files.Close(kLogChannel);
  OpenLog(p, instance);
  const std::int16_t count = RetryCount(p, instance);
  if (count == 0 || count == 1) {
    Log(p, std::string(63, '*'));
    Log(p, DateLine(p));
  }
}

}  // namespace

void LogFailure(core::Program& p, int code) {
  const TrapInstance instance = p.errors.active;
  try {
    StartLogEntry(p, instance);
    // No file line for a permission denied: the file kind in force names
    // the last file opened, not what failed here.
    if (code == platform::dos_code::kPermissionDenied) {
      Log(p, kPermissionLine);
    } else {
      Log(p, MessageFor(p, instance, code, p.errors.ErrorLines[1]).line1);
    }
    Log(p, "  " + CodeLine(p));
  } catch (const platform::DosError&) {
    // Nothing to add: the sysop is shown the failure whether or not it was logged.
  }
  p.files.Close(kLogChannel);
}

void ErrorTrap(core::Program& p, TrapInstance instance, int code) {
  const std::string file = FailingFileName(p);
  try {
    StartLogEntry(p, instance);
    if (code == platform::dos_code::kPermissionDenied) {
      if (PermissionDenied(p, instance, file)) return;
    }
    const TrapMessage m = MessageFor(p, instance, code, p.errors.ErrorLines[1]);
    p.errors.ErrorLines = {m.line1, m.line2};
    Log(p, m.line1);
    Log(p, "  " + CodeLine(p));
  } catch (const platform::DosError& e) {
    TrapFailed(p, code, file, e);
  }
  ShowAndEnd(p, code);
}

void OpenGuarded(core::Program& p, int channel, std::string_view dos_name, platform::OpenMode mode,
                 platform::Access access, int record_length) {
  for (;;) {
    try {
      p.files.Open(channel, dos_name, mode, access, record_length);
      return;
    } catch (const platform::DosError& e) {
      if (e.code() != platform::dos_code::kPermissionDenied) throw;
      ErrorTrap(p, p.errors.active, e.code());
    }
  }
}

bool OpenGuardedIfExists(core::Program& p, int channel, std::string_view dos_name,
                         platform::OpenMode mode, platform::Access access, int record_length) {
  for (;;) {
    try {
      return p.files.OpenIfExists(channel, dos_name, mode, access, record_length);
    } catch (const platform::DosError& e) {
      if (e.code() != platform::dos_code::kPermissionDenied) throw;
      ErrorTrap(p, p.errors.active, e.code());
    }
  }
}

}  // namespace lk::errors
