#include "core/startup.h"

#include <array>

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "config/options_check.h"
#include "core/main_loop.h"
#include "core/main_screen.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"
#include "system/environment_probes.h"

namespace lk::core {

namespace {

constexpr std::int16_t kMainRoutineLocation = 66;
constexpr std::string_view kZeroByteWord = "ZEROBYTE";
// Neither SHARE nor a network shell: a service that is not there.
constexpr int kNoSharingExitCode = platform::dos_code::kDeviceUnavailable;

// The tail with one leading "/" or "\" dropped.
std::string WithoutSwitchChar(const std::string& tail) {
  if (!tail.empty() && (tail[0] == '/' || tail[0] == '\\')) return tail.substr(1);
  return tail;
}

bool IsZeroByteCommand(const std::string& tail) {
  const std::string word = TrimBlanks(WithoutSwitchChar(tail)).substr(0, kZeroByteWord.size());
  return platform::AsciiUpper(word) == kZeroByteWord;
}

void ShowInitializing(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetTextArea(1, platform::kScreenRows);
  s.SetColor(platform::kBlack, platform::kBlack);
  s.Clear();
  s.Locate(1, 1);
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Print("Initalizing...", true);
}

// Several nodes share the program's files, and without SHARE or a network
// shell DOS could not keep them from overwriting each other. A script must
// see this end as the failure it is.
void RequireSharing(Program& p) {
  if (system::ShareInstalled(p.probes) || system::NovellPresent(p.probes) || p.NsOverride) return;
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  p.files.CloseAll();
  p.machine.Tone(1000, 1);
  s.Print("DOS Share / Novell not detected.  See Lantkit.doc for information.", true);
  platform::EndProgram(kNoSharingExitCode);
}

[[noreturn]] void RefuseWithoutTerminal(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  const std::string cause = p.machine.host().NoTerminalCause();
  if (cause.empty()) {
    s.Print(kNeedsTerminalMessage, true);
  } else {
    s.Print(config::CannotDriveTerminalLine(cause), true);
  }
  p.files.CloseAll();
  platform::EndProgram(kNeedsTerminalExitCode);
}

void PrepareScreenForRoad(Program& p) {
  if (ChooseRoad(p.CommandTail) == Road::kInteractive && !p.machine.host().Interactive()) {
    RefuseWithoutTerminal(p);
  }
  if (p.CommandTail.empty()) {
    platform::ShowMouse(p.toolkit);
    return;
  }
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
}

[[noreturn]] void EndThroughSyntaxScreen(Program& p) {
  platform::InitWindows(p.toolkit);
  system::SwitchClock(p.clock, 0);
  p.actions.show_syntax_screen(p);
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  p.files.CloseAll();
  platform::EndProgram(p.CommandFailureCode);
}

void FollowCommandLine(Program& p) {
  const std::string& tail = p.CommandTail;
  if (IsZeroByteCommand(tail)) {
    platform::InitWindows(p.toolkit);
    p.SoundOn = false;
    p.SoundSilenced = true;  // every later options load would turn it on again
    p.actions.zero_byte_files(p, ZeroBytePattern(tail));
  }
  if (!TrimBlanks(tail).empty()) EndThroughSyntaxScreen(p);
}

// The clock is set up before the first repaint switches it on, and from the
// options as the check (and a first run) left them, so that it starts in its
// place in the menu bar and in the format the sysop chose.
void ConfigureMenuBarClock(Program& p) {
  const config::OptionFlags flags = config::LoadOptions(p);
  system::ConfigureMenuBarClock(p.clock, flags[config::kClock24Hour], flags[config::kClockSeconds]);
}

void ShowMainScreen(Program& p) {
  platform::Toolkit& tk = p.toolkit;
  ConfigureMenuBarClock(p);
  platform::ResetMouse(tk);
  platform::InitMenus(tk);
  platform::InitWindows(tk);
  platform::ShowMouse(tk);
  RedrawMainScreen(p);
  const config::OptionFlags flags = config::LoadOptions(p);
  system::SwitchClock(p.clock, flags[config::kClockOn] ? 1 : 0);
}

[[noreturn]] void Start(Program& p) {
  p.errors.ErrorLocation = kMainRoutineLocation;
  config::LoadOptions(p);
  config::OpenTextLibrary(p);
  ShowInitializing(p);
  RequireSharing(p);
  platform::InitMenus(p.toolkit);
  platform::InitWindows(p.toolkit);
  PrepareScreenForRoad(p);
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { config::CheckOptionsFile(p); });
  p.files.Close(config::kOptionsChannel);
  FollowCommandLine(p);
  ShowMainScreen(p);
  RunMainLoop(p);
}

}  // namespace

std::string NormalizeCommandTail(std::string_view raw) {
  std::string tail(raw.substr(0, raw.find_first_of(std::string_view("\r\0", 2))));
  tail.erase(0, std::min(tail.find_first_not_of(' '), tail.size()));
  return platform::AsciiUpper(tail);
}

Road ChooseRoad(const std::string& tail) {
  if (IsZeroByteCommand(tail)) return Road::kZeroByte;
  return TrimBlanks(tail).empty() ? Road::kInteractive : Road::kSyntax;
}

std::string ZeroBytePattern(const std::string& tail) {
  std::array<std::string, 2> parts;
  SplitString(WithoutSwitchChar(tail), ";", parts);
  return parts[1];
}

void RunLanternkit(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kA, [&] { Start(p); });
  // Start never returns; an operation that did would fall through to here.
  platform::EndProgram(0);
}

}  // namespace lk::core
