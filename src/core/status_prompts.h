// The two waits that prompt on the status line (row 25).
//
// PressAnyKey counts 1 to 5 at the left of its prompt and returns after a key
// (which it takes), a change of either mouse button, or 5 x 9 x 2 = 90 clock
// ticks. A key typed during a count is noticed at the start of the next one.
//
// WaitForPageKey is the help windows' page prompt (text library line 215): Esc
// or a change of the right button leaves the help, any other key or a change of
// the left button turns the page. The prompt stays on the status line after it
// returns; the caller repaints it.
#pragma once

namespace lk::core {

struct Program;

inline constexpr int kPressAnyKeyCounts = 5;
inline constexpr int kPressAnyKeyPolls = 9;
inline constexpr int kPromptPollTicks = 2;
inline constexpr int kPagePromptLine = 215;

void PressAnyKey(Program& p);

// What the sysop asked for at a help page.
enum PageAnswer : int { kNextPage = 0, kLeaveHelp = -1 };
PageAnswer WaitForPageKey(Program& p);

}  // namespace lk::core
