// The title screen: the desktop behind the main screen's menus and behind
// several dialogs. Row 1 is the title bar with the date, rows 2..24 are black,
// and in their middle stands the product banner, a box 43 characters wide from
// column 20, rows 9..16, in white on blue:
//
//   row  9  text library line 204 (leading blanks removed): top of the box
//   row 10  line 205                                        (the same)
//   row 11  "█           Lanternkit  Package           █"
//   row 12  "█         Version 1.0    03/06/94         █"
//   row 13  the box's own line about the program
//   row 14  the box's own line about the program
//   row 15  line 208                                        (leading blanks removed)
//   row 16  line 209                                        (leading blanks removed)
//
// Row 25 is left as a blank blue bar for the status line.
#pragma once

#include <array>
#include <string_view>

namespace lk::core {

struct Program;

inline constexpr int kBannerColumn = 20;
inline constexpr int kBannerWidth = 43;

// The fixed rows 11..14 of the banner, in CP437.
extern const std::array<std::string_view, 4> kBannerFixedRows;

// Paints the whole screen and then switches the clock as the options say.
void PaintTitleScreen(Program& p);

}  // namespace lk::core
