/*
 * Builds the desktop from back to front: title bar, black middle, banner over it, then the bottom
 * bar. PaintTitleScreen runs the whole of Paint under an error trap, option loading and library
 * reads included. The clock is off while the cells are painted and comes back last, if the options
 * want it.
 */
#include "screens/title_screen.h"

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "base/version.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/machine/cp437.h"
#include "system/clock.h"

namespace lk::core {

using platform::operator""_cp437;

namespace {

constexpr std::int16_t kTitleScreenLocation = 4;
constexpr int kBannerTopRow = 9;
constexpr int kBannerBottomRow = 16;

constexpr std::string_view kBannerRow11 = "█           Lanternkit  Package           █"_cp437;
constexpr std::string_view kBannerRow12 = "█         Version 1.0    03/06/94         █"_cp437;
constexpr std::string_view kBannerRow13 = "█     Sysop utilities and configurator    █"_cp437;
constexpr std::string_view kBannerRow14 = "█      for PCBoard bulletin boards        █"_cp437;
// Each CP437 character is one byte, so the date starts at offset 1 + 9 + 11 + 4 = 25: edge,
// blanks, version text, blanks. A changed release date stops the build until the row is changed
// too.
static_assert(kBannerRow12.substr(25, 8) == kReleaseDate);
static_assert(kBannerRow11.size() == kBannerWidth && kBannerRow12.size() == kBannerWidth &&
              kBannerRow13.size() == kBannerWidth && kBannerRow14.size() == kBannerWidth);

// The banner row's text: the box's own rows, or the library line it shows.
std::string BannerRow(Program& p, int row) {
  switch (row) {
    case 9:
      // Trimming makes the text begin exactly at the banner column, whatever indentation the
      // library line has.
      return GetTextLineLeftTrimmed(p, 204);
    case 10:
      return GetTextLineLeftTrimmed(p, 205);
    case 15:
      return GetTextLineLeftTrimmed(p, 208);
    case 16:
      return GetTextLineLeftTrimmed(p, 209);
    default:
      // Row 11 gives index 0 and row 14 index 3. Any other row reaching this branch would index
      // outside the array; PaintBanner's loop stays within 9..16.
      return std::string(kBannerFixedRows[static_cast<std::size_t>(row - 11)]);
  }
}

void PrintAt(platform::Screen& s, int row, int col, std::string_view text) {
  s.Locate(row, col);
  s.Print(text, false);
}

void PaintTitleBar(Program& p) {
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  std::string empty;
  PrintAt(s, 1, 1, CenterText80(p, empty));
  PrintAt(s, 1, 10, "Lanternkit Package v1.0");
  ShowDateLine(p);
}

void PaintBanner(Program& p) {
  config::OpenTextLibrary(p);
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kWhite, platform::kBlue);
  for (int row = kBannerTopRow; row <= kBannerBottomRow; ++row) {
    PrintAt(s, row, kBannerColumn, BannerRow(p, row));
  }
}

void Paint(Program& p) {
  p.errors.ErrorLocation = kTitleScreenLocation;
  config::LoadOptions(p);
  // Read only after LoadOptions, so the clock follows the options just loaded.
  const bool clock_on = config::OptionFlagSet(p.Options, config::kClockOn);
  platform::Screen& s = p.machine.screen();
  s.SetCursorVisible(false);
  s.SetTextArea(1, platform::kScreenRows);
  system::SwitchClock(p.clock, 0);
  PaintTitleBar(p);
  s.SetColor(platform::kBlack, platform::kBlack);
  const std::string blanks(platform::kScreenCols, ' ');
  for (int row = 2; row <= 24; ++row) PrintAt(s, row, 1, blanks);
  // Must follow the blanking loop, which covers the banner's rows as well.
  PaintBanner(p);
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  PrintAt(s, 25, 1, blanks);
  // SwitchClock ignores a clock that already runs. Because it was stopped above, this is a real
  // start with a countdown of 1, so the time is drawn on the next tick.
  system::SwitchClock(p.clock, clock_on ? 1 : 0);
}

}  // namespace

const std::array<std::string_view, 4> kBannerFixedRows = {kBannerRow11, kBannerRow12, kBannerRow13,
                                                          kBannerRow14};

void PaintTitleScreen(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kA, [&] { Paint(p); });
}

}  // namespace lk::core
