// The two waits that prompt on the status line (row 25).
//
// PressAnyKey counts 1 to 5 at the left of its prompt and returns after a key
// (which it takes), a new press of either mouse button, or 5 x 9 x 2 = 90
// clock ticks. A key typed during a count is noticed at the start of the next
// one.
//
// WaitForPageKey is the help windows' page prompt (text library line 215): Esc
// or a press of the right button leaves the help, PgUp or Backspace go back a
// page, any other key or a press of the left button turns the page. The prompt
// stays on the status line after it returns; the caller repaints it.
//
// A press here is a new one (base/mouse_sample.h): the button that opened the
// screen, still held when the prompt starts, does nothing until it has been
// let go and pressed again, so one click is one page however long it is held.
#pragma once

namespace lk::core {

struct Program;

inline constexpr int kPressAnyKeyCounts = 5;
inline constexpr int kPressAnyKeyPolls = 9;
inline constexpr int kPromptPollTicks = 2;
inline constexpr int kPagePromptLine = 215;

void PressAnyKey(Program& p);

// What the sysop asked for at a help page.
enum PageAnswer : int { kNextPage = 0, kLeaveHelp = -1, kPreviousPage = 1 };
PageAnswer WaitForPageKey(Program& p);

}  // namespace lk::core
