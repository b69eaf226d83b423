/*
 * Paints the farewell in two bands and ends the process. ShowExitScreen stops the clock and opens
 * the text library, from which both painters fetch their lines. PaintTopBar then limits the text
 * area to row 1 and PaintFarewell to the rows below, so each clears its own band in its own
 * colours.
 */
#include "screens/exit_screen.h"

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::core {

namespace {

constexpr std::int16_t kExitScreenLocation = 3;

void PaintTopBar(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetTextArea(1, 1);
  s.SetColor(platform::kLightCyan, platform::kBlue);
  s.Clear();
  s.Locate(1, 5);
  s.Print(GetTextLine(p, 1), false);
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  s.Print(" Lanternkit ", false);
  s.SetColor(platform::kLightCyan, platform::kBlue);
  s.Print(GetTextLine(p, 3), false);
}

void PaintFarewell(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetTextArea(2, platform::kScreenRows);
  s.SetColor(platform::kWhite, platform::kBlack);
  s.Clear();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  for (const ExitLine& line : kExitLines) {
    // Blanks stored around the library line would count as text and push it off centre.
    std::string text = TrimBlanks(GetTextLine(p, line.text_line));
    s.Locate(line.row, 1);
    s.Print(CenterText80(p, text), false);
  }
}

}  // namespace

void ShowExitScreen(Program& p) {
  p.errors.ErrorLocation = kExitScreenLocation;
  p.files.CloseAll();
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kWhite, platform::kBlack);
  // Switching off blanks the clock's cells in the clock's own attribute, so it comes before the
  // clears that repaint them.
  system::SwitchClock(p.clock, 0);
  config::OpenTextLibrary(p);
  // The whole screen, whatever text area an earlier screen left behind.
  s.SetTextArea(1, platform::kScreenRows);
  s.Clear();
  platform::HideMouse(p.toolkit);
  PaintTopBar(p);
  PaintFarewell(p);
  // Nine tick changes take between 8 and 9 ticks, about 0.44 to 0.49 seconds.
  system::WaitTicks(p.clock, kExitPauseTicks);
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Locate(23, 1);
  p.files.CloseAll();
  platform::EndProgram(0);
}

}  // namespace lk::core
