// The shared vocabulary of the text window, dialog and menu toolkit: its
// limits, the -1/0 booleans of its interface, and the forward declaration of
// the Toolkit state that every operation takes. The toolkit keeps the DOS
// interface the program was written against: numbered handles, window-relative
// cells, yes/no flags as 16-bit -1/0 values (any value other than 0 counts as
// yes on input).
#pragma once

#include <array>
#include <string_view>

#include "platform/machine/colors.h"

namespace lk::platform {

struct Toolkit;

// Cells from row1, col1 to row2, col2, both corners included.
struct Rect {
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
};

inline constexpr int kYes = -1;
inline constexpr int kNo = 0;

// Window borders.
inline constexpr int kSingleLine = 1;
inline constexpr int kDoubleLine = 2;

inline constexpr int kMaxWindows = 10;
inline constexpr int kMaxButtons = 50;
inline constexpr int kMaxEditFields = 20;
inline constexpr int kMaxCaptionLength = 30;
inline constexpr int kMaxEditLength = 255;
inline constexpr int kMaxMenus = 10;
inline constexpr int kMaxMenuItems = 20;
inline constexpr int kMaxShortcutKeys = 25;

// The exit code of the toolkit's own fatal stops (a caller broke a rule of the
// interface). Not one of the program's failure codes, and not 0, so that such
// an end never reads as a normal one.
inline constexpr int kToolkitFatalExitCode = 1;

// The cells the inside of a window may use: row 1 belongs to the menu bar and
// the frame needs one cell all round.
inline constexpr int kWindowTopRow = 3;
inline constexpr int kWindowBottomRow = 24;
inline constexpr int kWindowLeftCol = 2;
inline constexpr int kWindowRightCol = 79;

}  // namespace lk::platform
