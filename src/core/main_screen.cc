/*
 * Repaints the main screen in two parts: everything above row 25, done under the error trap, and
 * row 25 itself. Redraw runs both after the date line. The status line is laid down in layers,
 * first the row, then the key hints, then the indicators, so a later layer covers an earlier one.
 */
#include "core/main_screen.h"

#include <string>
#include <string_view>

#include "base/helpers.h"
#include "base/program.h"
#include "core/menus.h"
#include "errors/error_trap.h"
#include "platform/toolkit/toolkit.h"
#include "system/environment_probes.h"
#include "utilities/memory_display.h"

namespace lk::core {

namespace {

constexpr std::int16_t kRedrawLocation = 1;
constexpr int kOs2DosMajor = 20;

// "[KEY] caption" with the key name in light red.
void PrintKeyHelp(platform::Screen& s, int col, std::string_view key, std::string_view caption) {
  // The caption brings the closing bracket. At column 10 the opening bracket takes 10 and "F1"
  // takes 11 and 12, the columns the main loop takes clicks on, so the two must move together.
  s.Locate(25, col);
  s.SetColor(platform::kWhite, platform::kBlue);
  s.Print("[", false);
  s.SetColor(platform::kLightRed, platform::kBlue);
  s.Print(key, false);
  s.SetColor(platform::kWhite, platform::kBlue);
  s.Print(caption, false);
}

// An indicator that is not shown erases nothing, so the row must have been painted over
// beforehand.
void PrintIndicator(platform::Screen& s, bool shown, int col, std::string_view text) {
  if (!shown) return;
  s.Locate(25, col);
  s.Print(text, false);
}

void PrintIndicators(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kYellow, platform::kBlue);
  PrintIndicator(s, system::GetDesqViewVersion(p.probes).major > 0, 78, "DV");
  // "OS/2" fills columns 76 to 79; printed before "DV" it would end up as "OSDV".
  PrintIndicator(s, system::GetDosVersion(p.probes).major >= kOs2DosMajor, 76, "OS/2");
  PrintIndicator(s, system::Get4DosVersion(p.probes).major > 0, 72, "4D");
  PrintIndicator(s, system::ShareInstalled(p.probes), 2, "DS");
  PrintIndicator(s, system::NovellPresent(p.probes), 6, "NV");
}

}  // namespace

void RedrawMainScreen(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] {
    p.errors.ErrorLocation = kRedrawLocation;
    platform::HideMouse(p.toolkit);
    // The bar has to be defined and laid out before ShowMenuBar draws it.
    BuildMenus(p);
    utilities::DrawMemoryDisplay(p);
    platform::ShowMenuBar(p.toolkit);
    platform::ShowMouse(p.toolkit);
  });
}

void PaintStatusLine(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kWhite, platform::kBlue);
  s.Locate(25, 1);
  std::string empty;
  s.Print(CenterText80(p, empty), false);
  PrintKeyHelp(s, 10, "F1", "] Help");
  PrintKeyHelp(s, 30, "F2", "] HotKeys Help");
  PrintKeyHelp(s, 60, "ESC", "] Exit");
  PrintIndicators(p);
}

void Redraw(Program& p) {
  ShowDateLine(p);
  platform::ShowMouse(p.toolkit);
  RedrawMainScreen(p);
  PaintStatusLine(p);
}

}  // namespace lk::core
