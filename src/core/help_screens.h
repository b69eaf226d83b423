// The three help windows: the hot-keys help (F2), the menu help (F1) and the
// about window (F5). They are one procedure over different tables: a window
// with a centred title on its top frame line and pages of text library lines,
// each page followed by the page prompt on the status line. Esc or the right
// button closes the window at once; any other key or the left button turns the
// page, and after the last page closes it.
//
// Each line is printed cut at the right inner edge and followed by a new line;
// past the last inner row the inside scrolls up, so a page longer than the
// room below its first row shows its last lines. Most pages start at inner row
// 2; the pages marked as following on start where the previous page left the
// cursor. The menu-help pages overlap on purpose (page 2 begins two lines
// before page 1 ends, page 4 two lines before page 3 ends); the lines printed
// first scroll out of sight, so the sysop sees 294-309, 310-327, 336-353,
// 355-372, 372-386, 386-402 and 403-416 (rows 5-18).
#pragma once

#include <array>
#include <span>

namespace lk::core {

struct Program;

struct HelpPage {
  int first_line;
  int last_line;
  bool follows_on;  // starts at the cursor, not at inner row 2
};

struct HelpScreen {
  int row1, col1, row2, col2;  // the window's inside
  int title_line;
  std::span<const HelpPage> pages;
};

inline constexpr std::array<HelpPage, 1> kHotKeysPages = {{{272, 288, false}}};

inline constexpr std::array<HelpPage, 7> kMenuHelpPages = {{
    {294, 309, false},
    {308, 327, true},
    {334, 353, false},
    {352, 372, false},
    {372, 386, false},
    {386, 402, false},
    {403, 416, true},
}};

inline constexpr std::array<HelpPage, 9> kAboutPages = {{
    {217, 226, false},
    {227, 231, false},
    {232, 237, false},
    {238, 244, false},
    {245, 249, false},
    {250, 254, false},
    {255, 265, false},
    {570, 580, false},
    {582, 592, false},
}};

inline constexpr HelpScreen kHotKeysWindow = {4, 3, 22, 77, 270, kHotKeysPages};
inline constexpr HelpScreen kMenuHelpWindow = {4, 3, 22, 77, 292, kMenuHelpPages};
inline constexpr HelpScreen kAboutWindow = {7, 5, 18, 75, 216, kAboutPages};

// Shows the window page by page; it is closed again on return.
void ShowHelpScreen(Program& p, const HelpScreen& screen);

void ShowHotKeysHelp(Program& p);
void ShowMenuHelp(Program& p);
void ShowAboutScreen(Program& p);

}  // namespace lk::core
