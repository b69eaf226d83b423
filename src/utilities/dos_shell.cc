#include "utilities/dos_shell.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/alert_beep.h"
#include "base/program.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/colors.h"
#include "platform/machine/cp437.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"
#include "utilities/child_run.h"

namespace lk::utilities {

using platform::operator""_cp437;

namespace {

constexpr std::string_view kTopLine =
    "╒════════════════════════════════════════════════════════════════════════════╕"_cp437;
constexpr std::string_view kNameLine =
    "│                                Lanternkit                                  │"_cp437;
constexpr std::string_view kDosShellLine =
    "│                                DOS  Shell                                  │"_cp437;
constexpr std::string_view kSuperShellLine =
    "│                               Super  Shell                                 │"_cp437;
constexpr std::string_view kExitLine =
    "│                     Type EXIT to return to Lanternkit!                     │"_cp437;
constexpr std::string_view kBottomLine =
    "╘════════════════════════════════════════════════════════════════════════════╛"_cp437;
// Sizes count bytes after the conversion to CP437, one per screen cell, so an edited line that is
// no longer 78 cells wide stops the build.
static_assert(kTopLine.size() == kBannerWidth && kNameLine.size() == kBannerWidth &&
              kDosShellLine.size() == kBannerWidth && kSuperShellLine.size() == kBannerWidth &&
              kExitLine.size() == kBannerWidth && kBottomLine.size() == kBannerWidth);

constexpr std::string_view kNotStarted = "The command interpreter did not start.";
// Rows 10 to 13 keep the alert and its frame below the five banner rows; columns 6 to 75 give an
// inner width of 70.
constexpr platform::Rect kAlertInside = {10, 6, 13, 75};
constexpr int kAlertWidth = kAlertInside.col2 - kAlertInside.col1 + 1;

void PrintBanner(core::Program& p, bool super) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kYellow, platform::kBlack);
  s.Clear();
  const std::array<std::string_view, kBannerRows> lines = {
      kTopLine, kNameLine, super ? kSuperShellLine : kDosShellLine, kExitLine, kBottomLine};
  for (std::string_view line : lines) s.Print(line, true);
  s.SetColor(platform::kBrightWhite, platform::kBlack);
}

// The sysop stays in the program: the banner's screen says why, and the main
// screen follows as after any shell. The log keeps it for later, as the trap
// would have.
void ReportNotStarted(core::Program& p, const platform::DosError& e) {
  errors::LogFailure(p, e.code());
  std::string reason = e.detail().empty() ? std::string(e.what()) : e.detail();
  reason.resize(std::min<std::size_t>(reason.size(), kAlertWidth - 2));
  core::AlertBeep(p);
  const std::string text = std::string(kNotStarted) + "|" + reason;
  platform::ShowAlert(p.toolkit, {.text = text,
                                  .inner = kAlertInside,
                                  .colors = {platform::kBrightWhite, platform::kRed},
                                  .highlight = platform::kYellow});
}

}  // namespace

void DosShell(core::Program& p, const std::string& command) {
  const bool super = config::LoadOptions(p)[config::kSuperShell] && command.empty();
  core::AlertBeep(p);
  platform::HideMouse(p.toolkit);
  system::SwitchClock(p.clock, 0);
  PrintBanner(p, super);
  // Both variants run the interpreter here: with virtual memory there is no
  // memory image to swap out of the interpreter's way.
  try {
    RunChild(p, p.children.PlanInterpreter(command), kBannerRows);
  } catch (const platform::DosError& e) {
    ReportNotStarted(p, e);
  }
}

}  // namespace lk::utilities
