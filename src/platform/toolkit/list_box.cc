/*
 * Shows a list with a scroll bar, OK and Cancel in a window of its own and returns the number of
 * the chosen item, counted from 1, or 0 when it is cancelled, empty or without a terminal.
 * ShowListBox opens the window, places the selection and the buttons, then runs the wait, in which
 * OnKey and OnMouse answer -1 until there is a result. Keys, clicks, drags and the wheel move the
 * selection through Select, which keeps it in range and in view and redraws. The window must stay
 * open meanwhile, since drawing reads its position from the window table.
 */
#include "platform/toolkit/list_box.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/machine/keys.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialog.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

constexpr int kHandle = 1;
constexpr int kTopRow = 4;
constexpr int kBottomRow = 20;
constexpr int kCentreCol = 40;
// Inner layout: the box from row 1 to 14 with the items on rows 2..13, the
// buttons on row 16. Columns: two of margin, the box side, the items, the
// scroll bar in place of the box's right side, two of margin.
constexpr int kFirstItemRow = 2;
constexpr int kButtonRow = 16;
constexpr int kItemCol = 4;
constexpr int kMargins = 6;
// Held arrows step again after this many ticks, then every few.
constexpr std::uint32_t kRepeatDelayTicks = 6;
constexpr std::uint32_t kRepeatTicks = 2;

constexpr std::uint8_t kArrowUp = 0x1E;    // ▲
constexpr std::uint8_t kArrowDown = 0x1F;  // ▼
constexpr std::uint8_t kTrack = 0xB0;      // ░
constexpr std::uint8_t kThumb = 0xDB;      // █

enum Focus { kFocusList = 0, kFocusOk = 1, kFocusCancel = 2 };
// Where a held left button started.
enum class Grip { kNone, kUp, kDown, kTrackArea, kButton };

struct ListBox {
  ListBox(Toolkit& toolkit, const std::vector<std::string>& entries, int n, int w)
      : tk(toolkit), items(entries), count(n), width(w) {}

  Toolkit& tk;
  const std::vector<std::string>& items;
  int count;
  int width;
  int selected = 1;
  // The item on the first visible row, counted from 1; the selection stays within top and top +
  // kListVisibleRows - 1.
  int top = 1;
  int focus = kFocusList;
  Button ok;
  Button cancel;
  Grip grip = Grip::kNone;
  int armed = 0;  // the button (kFocusOk / kFocusCancel) a press armed
  std::uint32_t next_repeat = 0;
  bool left_down = false;

  const Window& W() const { return tk.windows.slot[kHandle]; }
  int BarCol() const { return kItemCol + width; }
  int TrackRows() const { return kListVisibleRows - 2; }

  void PutInner(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    tk.screen().Put(W().row1 - 1 + row, W().col1 - 1 + col, ch, attr);
  }

  int ThumbRow() const {
    // Scales the selection to the track. With 10 track rows and 28 items, item 10 gives 9 * 9 / 27
    // = 3, so row 6; the first and last items land on the track's two ends. A single item would
    // divide by zero, hence the test.
    const int offset = count > 1 ? (selected - 1) * (TrackRows() - 1) / (count - 1) : 0;
    return kFirstItemRow + 1 + offset;
  }

  void DrawItems() {
    const Window& w = W();
    const std::uint8_t plain = MakeAttributeByte(w.text_fore, w.text_back);
    const std::uint8_t bar =
        ApartAttribute(tk,
                       focus == kFocusList ? FocusAttribute(w.text_fore, w.text_back, w.highlight)
                                           : MakeAttributeByte(w.highlight, w.text_back),
                       plain);
    for (int r = 0; r < kListVisibleRows; ++r) {
      const int index = top + r;
      std::string text = index <= count ? items[static_cast<std::size_t>(index - 1)] : "";
      text.resize(static_cast<std::size_t>(width), ' ');
      for (int c = 0; c < width; ++c) {
        PutInner(kFirstItemRow + r, kItemCol + c,
                 static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]),
                 index == selected ? bar : plain);
      }
    }
  }

  void DrawScrollBar() {
    const Window& w = W();
    const std::uint8_t attr = MakeAttributeByte(w.text_fore, w.text_back);
    const int last = kFirstItemRow + kListVisibleRows - 1;
    PutInner(kFirstItemRow, BarCol(), kArrowUp, attr);
    for (int r = kFirstItemRow + 1; r < last; ++r) {
      PutInner(r, BarCol(), r == ThumbRow() ? kThumb : kTrack, attr);
    }
    PutInner(last, BarCol(), kArrowDown, attr);
  }

  void Draw() {
    DrawItems();
    DrawScrollBar();
    DrawLooseButton(tk, kHandle, ok, focus == kFocusOk);
    DrawLooseButton(tk, kHandle, cancel, focus == kFocusCancel);
  }

  void Select(int index) {
    selected = std::clamp(index, 1, count);
    if (selected < top) top = selected;
    // Scrolls just far enough: with 12 visible rows and top at 1, selecting item 15 makes top 4
    // and shows items 4 to 15.
    if (selected >= top + kListVisibleRows) top = selected - kListVisibleRows + 1;
    Draw();
  }

  // Opens on `index` with it near the middle of the visible rows, so the
  // entries around the current value show too.
  void OpenOn(int index) {
    selected = std::clamp(index, 1, count);
    // With 12 visible rows, item 20 of 50 puts top at 15. The inner max keeps the upper bound at 1
    // for a list shorter than the rows, since clamp needs its bounds in order.
    top = std::clamp(selected - (kListVisibleRows - 1) / 2, 1,
                     std::max(count - kListVisibleRows + 1, 1));
  }

  // The next item after the selection whose first non-blank character is the
  // letter (ignoring case), wrapping round: " 5 Minute(s)" answers to 5.
  void JumpToLetter(char letter) {
    const int wanted = std::tolower(static_cast<unsigned char>(letter));
    for (int k = 1; k <= count; ++k) {
      // Starts behind the selection and ends on it: from item 3 of 5 the order is 4, 5, 1, 2, 3,
      // so pressing the letter again moves to the next match.
      const int index = (selected - 1 + k) % count + 1;
      const std::string& text = items[static_cast<std::size_t>(index - 1)];
      const auto first = text.find_first_not_of(' ');
      if (first != std::string::npos &&
          std::tolower(static_cast<unsigned char>(text[first])) == wanted) {
        Select(index);
        return;
      }
    }
  }

  int Chosen() const { return focus == kFocusCancel ? 0 : selected; }

  // Returns the result, or -1 to go on waiting.
  int OnKey(const std::string& key) {
    switch (EventKindOfKey(key)) {
      case kEventEnter:
        return Chosen();
      case kEventSpace:
        return focus == kFocusList ? -1 : Chosen();
      case kEventEsc:
        return 0;
      case kEventTab:
        focus = (focus + 1) % 3;
        break;
      case kEventShiftTab:
        focus = (focus + 2) % 3;
        break;
      case kEventUp:
        Select(selected - 1);
        break;
      case kEventDown:
        Select(selected + 1);
        break;
      case kEventPgUp:
        Select(selected - kListVisibleRows);
        break;
      case kEventPgDn:
        Select(selected + kListVisibleRows);
        break;
      case kEventHome:
        Select(1);
        break;
      case kEventEnd:
        Select(count);
        break;
      default:
        if (key.size() == 1 && key[0] > ' ') JumpToLetter(key[0]);
        break;
    }
    Draw();
    return -1;
  }

  // The inner cell under the mouse.
  std::pair<int, int> Inner(const MouseState& m) const {
    return {m.row - W().row1 + 1, m.col - W().col1 + 1};
  }

  void StepArrow() {
    Select(selected + (grip == Grip::kUp ? -1 : 1));
    next_repeat = tk.machine.Ticks() + kRepeatTicks;
  }

  void DragTrack(int row) {
    // The reverse of ThumbRow: with 28 items, track offset 3 gives 1 + 3 * 27 / 9 = 10. Rows
    // beyond the track count as its nearest end, so a drag past it reaches the first or last item.
    const int offset = std::clamp(row - (kFirstItemRow + 1), 0, TrackRows() - 1);
    Select(1 + offset * (count - 1) / std::max(TrackRows() - 1, 1));
  }

  int OnPress(const MouseState& m) {
    const auto [row, col] = Inner(m);
    const int last = kFirstItemRow + kListVisibleRows - 1;
    if (col == BarCol() && row >= kFirstItemRow && row <= last) {
      grip = row == kFirstItemRow ? Grip::kUp : (row == last ? Grip::kDown : Grip::kTrackArea);
      if (grip == Grip::kTrackArea) {
        DragTrack(row);
      } else {
        StepArrow();
        // Set after StepArrow, which has just stored the short interval; the first repeat waits
        // longer so that a plain click moves one item.
        next_repeat = tk.machine.Ticks() + kRepeatDelayTicks;
      }
      return -1;
    }
    if (col >= kItemCol && col < BarCol() && row >= kFirstItemRow && row <= last) {
      const int index = top + row - kFirstItemRow;
      if (index > count) return -1;
      // A press on the item already selected chooses it, so a double click selects with the first
      // press and answers with the second; no time limit applies between them.
      if (index == selected) return selected;
      focus = kFocusList;
      Select(index);
      return -1;
    }
    armed = LooseButtonAt(tk, kHandle, ok, m.row, m.col)       ? kFocusOk
            : LooseButtonAt(tk, kHandle, cancel, m.row, m.col) ? kFocusCancel
                                                               : 0;
    if (armed != 0) grip = Grip::kButton;
    return -1;
  }

  int OnRelease(const MouseState& m) {
    // The grip is cleared before any return, and the armed button before the hit test, so a
    // release off the button leaves nothing behind for the next press.
    const Grip was = std::exchange(grip, Grip::kNone);
    if (was != Grip::kButton) return -1;
    const int pressed = std::exchange(armed, 0);
    const Button& b = pressed == kFocusOk ? ok : cancel;
    if (!LooseButtonAt(tk, kHandle, b, m.row, m.col)) return -1;
    return pressed == kFocusOk ? selected : 0;
  }

  void OnHeld(const MouseState& m) {
    // Only the row counts, so a drag goes on when the mouse leaves the bar's column.
    if (grip == Grip::kTrackArea) DragTrack(Inner(m).first);
    if ((grip == Grip::kUp || grip == Grip::kDown) && tk.machine.Ticks() >= next_repeat) {
      StepArrow();
    }
  }

  int OnMouse(const MouseState& m) {
    // The wheel moves the selection a notch an item, wherever the focus is.
    if (const int notches = ReadMouseWheel(tk); notches != 0) Select(selected + notches);
    const bool was_down = std::exchange(left_down, m.left);
    if (m.left && !was_down) return OnPress(m);
    if (!m.left && was_down) return OnRelease(m);
    if (m.left) OnHeld(m);
    return -1;
  }

  int Run() {
    left_down = tk.mouse.last.left;
    ReadMouseWheel(tk);  // turns made before the list opened are not for it
    Draw();
    return AwaitAnswer(tk, *this);
  }
};

}  // namespace

Rect ListBoxInside(int width) {
  const int inner = std::clamp(width, kListMinWidth, kListMaxWidth) + kMargins;
  // Centres the box: 26 inner columns run from 28 to 53, and an odd 27 from 27 to 53.
  const int col1 = kCentreCol + 1 - (inner + 1) / 2;
  return {kTopRow, col1, kBottomRow, col1 + inner - 1};
}

int ShowListBox(Toolkit& tk, const ListBoxSpec& list) {
  const std::vector<std::string>& items = list.items;
  const std::string_view title = list.title;
  // The count never exceeds the vector's size, since the items are indexed by it without a further
  // check.
  const int count = std::min(list.count, static_cast<int>(items.size()));
  if (count <= 0 || !tk.machine.host().Interactive()) return 0;  // no terminal: as Cancel
  const int width = std::clamp(list.width, kListMinWidth, kListMaxWidth);
  const Rect inside = ListBoxInside(width);
  const int inner = inside.col2 - inside.col1 + 1;
  const std::string framed_title = title.empty() ? std::string() : " " + std::string(title) + " ";
  OpenWindow(tk, {.handle = kHandle,
                  .inner = inside,
                  .text = list.colors,
                  .frame = list.colors,
                  .highlight = list.highlight,
                  .title = framed_title});
  // Drawn before the items, because the scroll bar is put over the box's right side.
  DrawWindowBox(tk, 1, kItemCol - 1, kFirstItemRow + kListVisibleRows, kItemCol + width);
  ListBox box{tk, items, count, width};
  box.OpenOn(list.selected);
  // The widths of "< OK >" and "< Cancel >". The result is empty if both and a blank between them
  // do not fit, so cols[0] and cols[1] rely on the minimum list width leaving at least 17 inner
  // columns.
  const std::vector<int> cols = ButtonRowColumns({6, 10}, inner);
  box.ok = LoosePushButton("OK", kButtonDefault, kButtonRow, cols[0]);
  box.cancel = LoosePushButton("Cancel", kButtonNormal, kButtonRow, cols[1]);
  const bool cursor = tk.screen().CursorVisible();
  tk.screen().SetCursorVisible(false);
  const int chosen = box.Run();
  CloseWindow(tk, kHandle);
  tk.screen().SetCursorVisible(cursor);
  tk.mouse.bar_press.reset();
  return chosen;
}

}  // namespace lk::platform
