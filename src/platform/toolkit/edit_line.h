// The text of one edit field and its editing: a caret, insert or overwrite
// mode, and the horizontal scroll that keeps the caret inside the visible part
// of the field. Pure logic over the text, so each editing key is a table test;
// drawing and the dialog loop live in the controls and the dialog.
//
// A field that opens with a proposal (a stored value, "*.*") holds it as
// selected text, as other dialogs do: the first character typed replaces it
// and Backspace or Del removes it whole, so a typed answer never ends up
// joined to the old one. A key that moves the caret, or a click that places
// it, keeps the proposal for editing.
#pragma once

#include <string>

namespace lk::platform {

struct EditLine {
  std::string text;
  int max_length = 255;
  int caret = 0;   // 0..text length; the character the next key acts on
  int scroll = 0;  // index of the first character shown
  bool insert = true;
  bool proposal = false;  // the given text, untouched: it stands selected
};

// Applies one key (typing, Left, Right, Home, End, Backspace, Del, Ins).
// Returns false for any other key, which the caller treats as an event.
bool ApplyEditKey(EditLine& line, const std::string& key, int visible_length);
// Moves the caret (clamped to the text) and keeps it visible.
void SetCaret(EditLine& line, int caret, int visible_length);
// The visible part: `visible_length` characters from the scroll position,
// blank-padded.
std::string VisibleText(const EditLine& line, int visible_length);

}  // namespace lk::platform
