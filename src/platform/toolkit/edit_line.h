// The text of one edit field and its editing: a caret, insert or overwrite
// mode, and the horizontal scroll that keeps the caret inside the visible part
// of the field. Pure logic over the text, so each editing key is a table test;
// drawing and the dialog loop live in the controls and the dialog.
#pragma once

#include <string>

namespace lk::platform {

struct EditLine {
  std::string text;
  int max_length = 255;
  int caret = 0;   // 0..text length; the character the next key acts on
  int scroll = 0;  // index of the first character shown
  bool insert = true;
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
