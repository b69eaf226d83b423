// Line-drawing frames in code page 437: the single and double window borders,
// dividers joined to a frame, and the single-line boxes drawn inside windows.
// The glyphs are fixed data; a divider across a double frame uses the mixed
// tee pieces so it meets the double sides cleanly.
#pragma once

#include <cstdint>

#include "platform/machine/screen.h"

namespace lk::platform {

struct BorderGlyphs {
  std::uint8_t top_left;
  std::uint8_t top_right;
  std::uint8_t bottom_left;
  std::uint8_t bottom_right;
  std::uint8_t horizontal;
  std::uint8_t vertical;
  std::uint8_t rule_left;   // where a single divider meets the left side
  std::uint8_t rule_right;  // and the right side
};

// ┌ ┐ └ ┘ ─ │ ├ ┤
inline constexpr BorderGlyphs kSingleBorder = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4};
// ╔ ╗ ╚ ╝ ═ ║ ╟ ╢
inline constexpr BorderGlyphs kDoubleBorder = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xC7, 0xB6};
// The single horizontal line a divider is made of.
inline constexpr std::uint8_t kRuleLine = 0xC4;

// Border style 2 is double; every other style draws a single line.
const BorderGlyphs& BorderForStyle(int style);

// The frame of the rectangle (its outer cells), leaving the inside alone.
void DrawFrame(Screen& screen, int row1, int col1, int row2, int col2, const BorderGlyphs& glyphs,
               std::uint8_t attr);

// A divider on `row` from col1 to col2, ends joined to the frame's sides.
void DrawRule(Screen& screen, int row, int col1, int col2, const BorderGlyphs& glyphs,
              std::uint8_t attr);

}  // namespace lk::platform
