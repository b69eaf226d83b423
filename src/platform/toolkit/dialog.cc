/*
 * Waits for one event in the current window, from the keyboard or the mouse, and records it for
 * later queries. Each round takes a key if there is one and reads the mouse only when there is
 * none; the handlers return true once tk.event is filled, which ends the wait. The focus and the
 * armed button last for one wait, while button states, edit texts and the event live in the
 * toolkit and outlast it.
 */
#include "platform/toolkit/dialog.h"

#include "platform/machine/keys.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

// One wait of RunWindowDialog: the window, the focus, and the push button a
// left press armed (it fires when released over the same button).
struct DialogWait {
  DialogWait(Toolkit& toolkit, int w, int b, int f) : tk(toolkit), window(w), button(b), field(f) {}

  Toolkit& tk;
  int window;
  int button;
  int field;
  int armed = 0;
  bool left_down = false;

  Button& ButtonRef(int h) { return tk.controls.button[h]; }

  void End(int kind, int chosen_button, int clicked_field, int concerned_window) {
    tk.event = {kind, chosen_button, clicked_field, concerned_window};
  }
  void End(int kind) { End(kind, button, field, window); }

  // Check boxes flip, option buttons take the mark from the others of the
  // window.
  void Activate(int h) {
    Button& b = ButtonRef(h);
    if (b.kind == kCheckBox) b.state = b.state == 2 ? 1 : 2;
    if (b.kind == kOptionButton) {
      for (int o = 1; o <= kMaxButtons; ++o) {
        Button& other = ButtonRef(o);
        if (other.used && other.window == window && other.kind == kOptionButton && o != h) {
          other.state = 1;
          DrawButton(tk, o, o == button);
        }
      }
      b.state = 2;
    }
    DrawButton(tk, h, h == button);
  }

  void StepScrollBar(int h, int row, int col) {
    Button& b = ButtonRef(h);
    const Window& w = tk.windows.slot[window];
    const bool vertical = b.kind == kVerticalScrollBar;
    // Counts cells along the bar, 0 being its first arrow and last its other one. With the
    // window's row1 at 5 and a bar on rows 3 to 12, a press on screen row 10 gives 10 - 5 + 1 - 3
    // = 3, so the thumb jumps to position 3; screen row 16 gives 9, the lower arrow, and steps by
    // one, at most to 8.
    const int at = vertical ? row - w.row1 + 1 - b.row1 : col - w.col1 + 1 - b.col1;
    const int last = vertical ? b.row2 - b.row1 : b.col2 - b.col1;
    const int track = last - 1;
    int state = at;
    if (at == 0) state = b.state - 1;
    if (at == last) state = b.state + 1;
    b.state = state < 1 ? 1 : (state > track ? track : state);
    DrawButton(tk, h, h == button);
  }

  bool OnKey(const std::string& key) {
    // The edit field is asked first, so a key it uses reaches neither the menus nor the event
    // table.
    if (field > 0) {
      EditField& f = tk.controls.field[field];
      if (ApplyEditKey(f.line, key, f.visible_length)) {
        DrawEditField(tk, field, true);
        return false;
      }
    }
    // A key the menus took ends the wait only if a choice is waiting; otherwise the wait goes on
    // and the key does not become an event.
    if (tk.menus.active && OfferKeyToMenus(tk, key)) return MenuChosen();
    const int kind = EventKindOfKey(key);
    if (kind == kEventNone) return false;
    if (kind == kEventSpace && button > 0) Activate(button);
    End(kind);
    return true;
  }

  bool MenuChosen() {
    if (!tk.menus.waiting) return false;
    End(kEventMenu);
    return true;
  }

  bool OnPress(const MouseState& m) {
    if (m.row == 1 && tk.menus.active && OfferBarPressToMenus(tk, m.col)) return MenuChosen();
    const Window& w = tk.windows.slot[window];
    if (OnCloseBox(w, m.row, m.col)) {
      End(kEventCloseBox, button, field, window);
      return true;
    }
    if (const int f = EditFieldAt(tk, window, m.row, m.col)) {
      EditField& ef = tk.controls.field[f];
      // Turns the screen column into a text index. With col1 at 10, the field at column 3 and
      // scroll at 4, the field starts on screen column 12, and a click on column 15 puts the caret
      // at 4 + 15 - 12 = 7; SetCaret limits a click beyond the text.
      SetCaret(ef.line, ef.line.scroll + m.col - (w.col1 - 1 + ef.col), ef.visible_length);
      ef.line.proposal = false;
      End(kEventEditField, button, f, window);
      return true;
    }
    if (const int h = ButtonAt(tk, window, m.row, m.col)) return PressButton(h, m);
    const int other = WindowAt(tk, m.row, m.col);
    if (other != window && other != 0 && !w.modal) {
      End(kEventOtherWindow, button, field, other);
      return true;
    }
    return false;
  }

  bool PressButton(int h, const MouseState& m) {
    Button& b = ButtonRef(h);
    if (b.kind == kVerticalScrollBar || b.kind == kHorizontalScrollBar) {
      StepScrollBar(h, m.row, m.col);
      End(kEventButton, h, field, window);
      return true;
    }
    armed = h;
    if (b.kind == kPushButton) {
      // The pressed look is only drawn: the state goes back at once, so the redraw on release
      // shows the button normal or default again.
      const int state = b.state;
      b.state = kButtonPressed;
      DrawButton(tk, h, h == button);
      b.state = state;
    }
    return false;
  }

  bool OnRelease(const MouseState& m) {
    const int h = armed;
    armed = 0;
    if (h == 0) return false;
    // Redrawn before the hit test, so a push button also loses its pressed look when the mouse is
    // released elsewhere and nothing fires.
    DrawButton(tk, h, h == button);
    if (ButtonAt(tk, window, m.row, m.col) != h) return false;
    Activate(h);
    End(kEventButton, h, field, window);
    return true;
  }

  bool OnMouse(const MouseState& m) {
    const bool was_down = left_down;
    left_down = m.left;
    if (m.left && !was_down) return OnPress(m);
    if (!m.left && was_down) return OnRelease(m);
    return false;
  }

  void Run() {
    // A mouse button still held from before the wait counts as already down, so it makes no new
    // press, and its release finds nothing armed.
    left_down = tk.mouse.last.left;
    while (true) {
      if (MenuChosen()) return;
      const std::string key = tk.machine.InKey();
      if (!key.empty()) {
        if (OnKey(key)) return;
        continue;
      }
      if (OnMouse(ReadMouseAtRest(tk))) return;
    }
  }
};

bool Owned(const Toolkit& tk, int window, int handle, bool is_button) {
  if (is_button) {
    return handle >= 1 && handle <= kMaxButtons && tk.controls.button[handle].used &&
           tk.controls.button[handle].window == window;
  }
  return handle >= 1 && handle <= kMaxEditFields && tk.controls.field[handle].used &&
         tk.controls.field[handle].window == window;
}

}  // namespace

int EventKindOfKey(const std::string& key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case keys::kEnter:
        return kEventEnter;
      case keys::kTab:
        return kEventTab;
      case keys::kEsc:
        return kEventEsc;
      case ' ':
        return kEventSpace;
      default:
        return kEventNone;
    }
  }
  if (!keys::IsExtended(key)) return kEventNone;
  switch (static_cast<unsigned char>(key[1])) {
    case keys::kShiftTab:
      return kEventShiftTab;
    case keys::kUp:
      return kEventUp;
    case keys::kDown:
      return kEventDown;
    case keys::kLeft:
      return kEventLeft;
    case keys::kRight:
      return kEventRight;
    case keys::kHome:
      return kEventHome;
    case keys::kEnd:
      return kEventEnd;
    case keys::kPgUp:
      return kEventPgUp;
    case keys::kPgDn:
      return kEventPgDn;
    default:
      return kEventNone;
  }
}

void RunWindowDialog(Toolkit& tk, int button, int edit_field) {
  // Cleared before the window check, so a call without a window does not leave the previous event
  // to be read.
  tk.event = DialogEvent{};
  const int window = CurrentWindow(tk);
  if (window == 0) return;
  // A handle that is out of range, unused or of another window becomes 0, no focus, so DialogWait
  // can index the table by a focus above 0.
  if (!Owned(tk, window, button, true)) button = 0;
  if (!Owned(tk, window, edit_field, false)) edit_field = 0;
  if (!tk.machine.host().Interactive()) {
    // Nobody can answer without a terminal: the dialog ends as Esc ends it.
    tk.event = DialogEvent{kEventEsc, 0, 0, window};
    return;
  }
  Screen& screen = tk.screen();
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  const bool visible = screen.CursorVisible();
  screen.SetCursorVisible(false);
  DrawControls(tk, window, button, edit_field);
  DialogWait{tk, window, button, edit_field}.Run();
  // The caret belonged to the field; the program's own print position and
  // cursor come back as they were.
  screen.Locate(row, col);
  screen.SetCursorVisible(visible);
  tk.mouse.bar_press.reset();
}

int QueryDialog(const Toolkit& tk, int op) {
  switch (op) {
    case 0:
      return tk.event.kind;
    case 1:
      return tk.event.button;
    case 2:
      return tk.event.field;
    case 3:
      return tk.event.window;
    default:
      return 0;
  }
}

}  // namespace lk::platform
