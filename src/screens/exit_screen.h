// The exit screen: the program's normal end. A blue top bar with the product
// name between text library lines 1 and 3, and below it five centred lines
// (16, 17, 8, 9, 18 on rows 3, 5, 7, 9, 12), shown for about half a second. The
// clock is switched off first, so nothing is left ticking on the screen, and
// the text area stays rows 2..25 with the cursor on row 23 for the shell that
// follows.
#pragma once

#include <array>

namespace lk::core {

struct Program;

struct ExitLine {
  int row;
  int text_line;
};
inline constexpr std::array<ExitLine, 5> kExitLines = {
    {{3, 16}, {5, 17}, {7, 8}, {9, 9}, {12, 18}}};
inline constexpr int kExitPauseTicks = 9;

// Ends the program with exit code 0.
[[noreturn]] void ShowExitScreen(Program& p);

}  // namespace lk::core
