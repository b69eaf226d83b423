// The controls placed in windows: buttons (push buttons, check boxes, option
// buttons, invisible mouse areas, scroll bars) and one-line edit fields. Each
// has a global handle (buttons 1..50, edit fields 1..20) and belongs to the
// window that was current when it was added; closing that window removes it.
// Adding a handle that is in use replaces the old control.
//
// Looks: a push button is "< caption >", its brackets in the window's
// highlight colour when it is the default; the focused control shows in
// reverse colours; a pressed push button is reversed whole. Check boxes are
// "[X] caption", option buttons "(•) caption". A vertical scroll bar is ▲,
// a ░ track with a █ thumb, and ▼; a horizontal one ◄ ░ █ ►. A scroll bar's
// state is its thumb position, 1 at the top or left.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/edit_line.h"
#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

enum ButtonKind : int {
  kPushButton = 1,
  kCheckBox = 2,
  kOptionButton = 3,
  kMouseArea = 4,
  kVerticalScrollBar = 6,
  kHorizontalScrollBar = 7,
};

// Push button states; check boxes and option buttons use 1 off, 2 on.
enum ButtonState : int { kButtonNormal = 1, kButtonDefault = 2, kButtonPressed = 3 };

struct Button {
  bool used = false;
  int window = 0;
  int kind = kPushButton;
  int state = kButtonNormal;
  std::string caption;
  // Window-relative cells the button covers (computed for captioned kinds).
  int row1 = 0;
  int col1 = 0;
  int row2 = 0;
  int col2 = 0;
};

struct EditField {
  bool used = false;
  int window = 0;
  EditLine line;
  int row = 0;  // window-relative
  int col = 0;
  int fore = 0;
  int back = 0;
  int visible_length = 1;
};

struct ControlTable {
  std::array<Button, kMaxButtons + 1> button{};       // slot 0 unused
  std::array<EditField, kMaxEditFields + 1> field{};  // slot 0 unused
};

// Adds a button to the current window. Kind 1..7 (5 is accepted and makes
// nothing); state 1..3 for push buttons, 1..2 for check boxes and option
// buttons. A kind or state outside those ends the program with the toolkit's
// fatal message. row2/col2 of 0 let a captioned button take its own size.
// Nothing happens without a current window or for a handle outside 1..50.
struct ButtonSpec {
  int handle = 1;
  int state = kButtonNormal;
  std::string_view caption;
  Rect area;  // window-relative
  int kind = kPushButton;
};
void AddButton(Toolkit& tk, const ButtonSpec& spec);
// Adds a one-line edit field to the current window: `text` cut to
// `max_length` (1..255), shown `visible_length` wide (cut at the inside's right
// edge); fore = back = 0 take the window's text colours. On a sizable window
// it prints the toolkit's message and adds nothing.
struct EditFieldSpec {
  int handle = 1;
  std::string_view text;
  int row = 1;  // window-relative
  int col = 1;
  Colors colors = {0, 0};  // 0 on 0: the window's text colours
  int visible_length = 1;
  int max_length = kMaxEditLength;
};
void AddEditField(Toolkit& tk, const EditFieldSpec& spec);
// The field's current text, "" for an unknown handle.
std::string ReadEditField(const Toolkit& tk, int handle);
// A button's state (check box on/off, scroll bar position), 0 when unknown.
int ButtonStateOf(const Toolkit& tk, int handle);

// Drawing and hit tests, used by the dialog loop.
void DrawControls(Toolkit& tk, int window, int focus_button, int focus_field);
void DrawButton(Toolkit& tk, int handle, bool focused);
void DrawEditField(Toolkit& tk, int handle, bool focused);
// The button or edit field of `window` under a screen cell, 0 when none.
int ButtonAt(const Toolkit& tk, int window, int row, int col);
int EditFieldAt(const Toolkit& tk, int window, int row, int col);
// Removes every control that belongs to the window.
void RemoveControls(Toolkit& tk, int window);

// A push button that is no control of the table (the alert's and the list
// box's own), drawn in `window`; its columns follow from the caption.
Button LoosePushButton(std::string_view caption, int state, int row, int col);
void DrawLooseButton(Toolkit& tk, int window, const Button& button, bool focused);
bool LooseButtonAt(const Toolkit& tk, int window, const Button& button, int row, int col);
// Left columns for push buttons of the given widths spread over a row of
// `width` inner columns with equal gaps; empty when they do not fit with at
// least one blank between them.
std::vector<int> ButtonRowColumns(const std::vector<int>& widths, int width);

// The colours that show the focus against text colours fore on back: back on
// the first of highlight, fore, 7, 0 that differs from back (as a background).
std::uint8_t FocusAttribute(int fore, int back, int highlight);
// The attribute of a highlight (a menu cursor, a focused button, a list
// selection, a selected proposal) drawn among cells of `plain`: `colour`
// where the terminal shows colours. Without colours a terminal shows only
// brightness (bold) and a coloured background (reverse), in which most
// colour pairs look alike; there the highlight takes the reverse video the
// plain cells lack (or lacks the one they have), keeping its brightness.
std::uint8_t ApartAttribute(const Toolkit& tk, std::uint8_t colour, std::uint8_t plain);

}  // namespace lk::platform
