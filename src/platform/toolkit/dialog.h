// The dialog loop of a window: RunWindowDialog waits for one event in the
// current window and QueryDialog tells what it was. With an edit field in
// focus, typing and the editing keys (Left, Right, Home, End, Backspace, Del,
// Ins, Space) change the field and are not events; every other key of the
// table below ends the wait. The mouse chooses buttons (on release over the
// button it was pressed on), focuses edit fields, clicks the close box, and
// clicks other windows unless the current one is modal. While the menus are
// active, their shortcut keys, Alt+title letters and clicks on row 1 work
// during the wait too, and a choice made there ends it as event 20.
#pragma once

#include <string>

#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

// Event kinds, numbered as the program knows them.
enum DialogEventKind : int {
  kEventNone = 0,
  kEventButton = 1,
  kEventEditField = 2,
  kEventOtherWindow = 3,
  kEventCloseBox = 4,
  kEventEnter = 6,
  kEventTab = 7,
  kEventShiftTab = 8,
  kEventEsc = 9,
  kEventUp = 10,
  kEventDown = 11,
  kEventLeft = 12,
  kEventRight = 13,
  kEventSpace = 14,
  kEventHome = 16,
  kEventEnd = 17,
  kEventPgUp = 18,
  kEventPgDn = 19,
  kEventMenu = 20,
};

struct DialogEvent {
  int kind = kEventNone;
  int button = 0;  // the chosen button, or the focused one for a key
  int field = 0;   // the clicked edit field, or the focused one for a key
  int window = 0;  // the window concerned
};

// Waits for one event in the current window, showing the focus on `button`
// (0: none) or the caret in `edit_field` (0: none; it takes the keyboard).
// Without an open window it returns at once with no event.
void RunWindowDialog(Toolkit& tk, int button, int edit_field);
// op 0 the last event's kind, 1 its button, 2 its edit field, 3 its window;
// any other op 0. The event is kept until the next one.
int QueryDialog(const Toolkit& tk, int op);

// The event kind of a key outside an edit field, 0 when the key is none.
int EventKindOfKey(const std::string& key);

}  // namespace lk::platform
