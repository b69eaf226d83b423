/*
 * Shows a modal message box and returns the number of the button chosen. ShowAlert checks the
 * area, measures and places the buttons, opens a window, prints the text and starts an AlertWait,
 * which hands itself to AwaitAnswer; without a terminal the text is printed and answered at once
 * instead. The buttons are loose ones held by the AlertWait, not slots in tk.controls. Inside the
 * wait a button is known by its index, while the answer is its caption's place in the call, so the
 * two must not be mixed.
 */
#include "platform/toolkit/alert.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/keys.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialog.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

struct AlertButton {
  int number;  // 1..3, the caption's place in the call
  Button face;
};

// Keeps empty pieces, so "a||b" gives three lines with a blank one between, and an empty text
// gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    lines.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return lines;
    start = bar + 1;
  }
}

// Ignores spaces around the caption, so " Cancel " counts; a caption of spaces alone does not.
bool IsCancel(std::string_view caption) {
  const auto first = caption.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  caption = caption.substr(first, caption.find_last_not_of(' ') - first + 1);
  constexpr std::string_view kCancel = "cancel";
  // The form of std::equal with both ends also compares lengths, so "Cancel all" is no match.
  return std::equal(
      caption.begin(), caption.end(), kCancel.begin(), kCancel.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The numbers keep the places in the call: "Yes", "", "No" gives 1 and 3. An empty first caption
// drops the other two as well. The views point into the caller's strings.
std::vector<std::pair<int, std::string_view>> Captions(std::string_view b1, std::string_view b2,
                                                       std::string_view b3) {
  if (b1.empty()) return {{1, "OK"}};
  std::vector<std::pair<int, std::string_view>> captions;
  const std::string_view all[] = {b1, b2, b3};
  for (int i = 0; i < 3; ++i) {
    if (!all[i].empty()) captions.emplace_back(i + 1, all[i]);
  }
  return captions;
}

// Two inner rows are the least that hold a line of text above the button row.
bool InsideFits(int row1, int col1, int row2, int col2) {
  return row1 >= kWindowTopRow && row2 <= kWindowBottomRow && col1 >= kWindowLeftCol &&
         col2 <= kWindowRightCol && row2 - row1 + 1 >= 2 && col1 <= col2;
}

// With no terminal (cron, a pipe) nobody can answer: the message goes out as
// plain lines, so it reaches the log, and the answer is what Esc would give.
int AnswerWithoutTerminal(Toolkit& tk, std::string_view text, std::string_view b1,
                          std::string_view b2, std::string_view b3) {
  for (const std::string& line : SplitLines(text)) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos) tk.screen().Print(line.substr(first), true);
  }
  for (const auto& [number, caption] : Captions(b1, b2, b3)) {
    if (IsCancel(caption)) return number;
  }
  return 0;
}

// The modal wait of an open alert.
struct AlertWait {
  AlertWait(Toolkit& toolkit, int w, std::vector<AlertButton> b)
      : tk(toolkit), window(w), buttons(std::move(b)) {}

  Toolkit& tk;
  int window;
  std::vector<AlertButton> buttons;
  int focus = 0;  // index into buttons
  // Index of the button the mouse went down on, -1 for none.
  int armed = -1;
  // The button state at the previous event; OnMouse finds presses and releases by comparing with
  // it.
  bool left_down = false;

  void Draw() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      DrawLooseButton(tk, window, buttons[i].face, static_cast<int>(i) == focus);
    }
  }

  void MoveFocus(int step) {
    const int n = static_cast<int>(buttons.size());
    // The remainder of a negative number is negative in C++, hence the second step: from focus 0
    // back by one among three buttons, -1 becomes 2.
    focus = ((focus + step) % n + n) % n;
    Draw();
  }

  int CancelNumber() const {
    for (const AlertButton& b : buttons) {
      if (IsCancel(b.face.caption)) return b.number;
    }
    return 0;
  }

  // The button whose caption's first letter (any case) is the key's, when no
  // other button's caption starts with the same letter; -1 otherwise.
  int ByFirstLetter(const std::string& key) const {
    // Keys with longer names than one character are not letters to match.
    if (key.size() != 1 || std::isalnum(static_cast<unsigned char>(key[0])) == 0) return -1;
    const int wanted = std::tolower(static_cast<unsigned char>(key[0]));
    int found = -1;
    for (const AlertButton& b : buttons) {
      const std::string& caption = b.face.caption;
      const auto first = caption.find_first_not_of(' ');
      if (first == std::string::npos ||
          std::tolower(static_cast<unsigned char>(caption[first])) != wanted) {
        continue;
      }
      if (found >= 0) return -1;
      found = b.number;
    }
    return found;
  }

  int At(const MouseState& m) const {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (LooseButtonAt(tk, window, buttons[i].face, m.row, m.col)) return static_cast<int>(i);
    }
    return -1;
  }

  // Returns the chosen number, or -1 to go on waiting.
  int OnKey(const std::string& key) {
    switch (EventKindOfKey(key)) {
      case kEventEnter:
      case kEventSpace:
        return buttons[static_cast<std::size_t>(focus)].number;
      case kEventEsc:
        // Without a Cancel button this is 0, which ends the wait; only -1 continues it.
        return CancelNumber();
      case kEventTab:
      case kEventUp:
      case kEventRight:
        MoveFocus(1);
        return -1;
      case kEventShiftTab:
      case kEventDown:
      case kEventLeft:
        MoveFocus(-1);
        return -1;
      default:
        return ByFirstLetter(key);
    }
  }

  // A press arms the button under it, and only a release over the same button chooses it. Dragging
  // off before letting go therefore takes the press back.
  int OnMouse(const MouseState& m) {
    const bool pressed = m.left && !left_down;
    const bool released = !m.left && left_down;
    left_down = m.left;
    if (pressed) {
      armed = At(m);
      if (armed < 0) return -1;
      // The pressed look goes on a copy, so the stored state stays as it was and Draw can restore
      // the button on release.
      Button face = buttons[static_cast<std::size_t>(armed)].face;
      face.state = kButtonPressed;
      DrawLooseButton(tk, window, face, false);
      return -1;
    }
    if (!released || armed < 0) return -1;
    // Disarmed before the comparison, so a release elsewhere leaves nothing armed for the next
    // one. `was` is at least 0 here and cannot equal the -1 that At gives off the buttons.
    const int was = std::exchange(armed, -1);
    Draw();
    return At(m) == was ? buttons[static_cast<std::size_t>(was)].number : -1;
  }

  int Run() {
    // A mouse button already held when the box opens must not count as a press; its release finds
    // nothing armed and is ignored.
    left_down = tk.mouse.last.left;
    Draw();
    return AwaitAnswer(tk, *this);
  }
};

}  // namespace

int ShowAlert(Toolkit& tk, const AlertSpec& alert) {
  const auto [row1, col1, row2, col2] = alert.inner;
  const auto [button1, button2, button3] = alert.buttons;
  const std::string_view text = alert.text;
  // Comes before the terminal check, so an area that does not fit gives 0 without printing the
  // text even when there is no terminal.
  if (!InsideFits(row1, col1, row2, col2)) return 0;
  if (!tk.machine.host().Interactive())
    return AnswerWithoutTerminal(tk, text, button1, button2, button3);
  const int height = row2 - row1 + 1;
  std::vector<AlertButton> buttons;
  std::vector<int> widths;
  for (const auto& [number, caption] : Captions(button1, button2, button3)) {
    const int state = buttons.empty() ? kButtonDefault : kButtonNormal;
    // Column 1 is provisional: the button is built here only to learn its width, and built again
    // once the row has been laid out. Its row is the last inner one, equal to the height.
    buttons.push_back({number, LoosePushButton(caption, state, height, 1)});
    widths.push_back(buttons.back().face.col2 - buttons.back().face.col1 + 1);
  }
  const std::vector<int> cols = ButtonRowColumns(widths, col2 - col1 + 1);
  const int handle = NextFreeWindow(tk);
  // Both failures are caught before the window opens, so there is nothing to undo.
  if (cols.empty() || handle == 0) return 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i].face =
        LoosePushButton(buttons[i].face.caption, buttons[i].face.state, height, cols[i]);
  }
  OpenWindow(tk, {.handle = handle,
                  .inner = alert.inner,
                  .text = alert.colors,
                  .frame = alert.colors,
                  .highlight = alert.highlight,
                  .border = kDoubleLine});
  const int print_mode = alert.mode >= 1 && alert.mode <= 4 ? alert.mode : kPrintCentred;
  for (const std::string& line : SplitLines(text)) {
    // The last inner row belongs to the buttons: with a height of 4, printing stops once the
    // window's cursor has reached row 4.
    if (tk.windows.slot[handle].cursor_row >= height) break;
    PrintInWindow(tk, print_mode, line);
  }
  // The cursor is hidden while the box waits and gets back the visibility it had before, not
  // simply switched on.
  const bool cursor = tk.screen().CursorVisible();
  tk.screen().SetCursorVisible(false);
  const int chosen = AlertWait{tk, handle, std::move(buttons)}.Run();
  CloseWindow(tk, handle);
  tk.screen().SetCursorVisible(cursor);
  tk.mouse.bar_press.reset();
  return chosen;
}

}  // namespace lk::platform
