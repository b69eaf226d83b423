/*
 * Applies editing keys to an EditLine and keeps caret and scroll consistent with the text.
 * ApplyEditKey sorts the key and lets a small helper change the text, the caret or the insert
 * mode; SetCaret then adjusts the scroll. VisibleText cuts out the part to draw, starting at that
 * scroll.
 */
#include "platform/toolkit/edit_line.h"

#include <algorithm>

#include "platform/machine/keys.h"

namespace lk::platform {

namespace {

int Length(const EditLine& line) { return static_cast<int>(line.text.size()); }

// The conversion to unsigned char makes codes 128..255 typable; as negative chars they would fail
// the test against 32.
bool Typable(const std::string& key) {
  if (key.size() != 1) return false;
  const auto ch = static_cast<unsigned char>(key[0]);
  return ch >= 32 && ch != 127;
}

void Type(EditLine& line, char ch) {
  const auto at = static_cast<std::size_t>(line.caret);
  // At the end there is nothing to overwrite, so overwrite mode appends there too. The length
  // limit applies to growth alone: a full line can still be overwritten, while an insertion is
  // dropped and the caret stays.
  if (line.insert || line.caret == Length(line)) {
    if (Length(line) >= line.max_length) return;
    line.text.insert(at, 1, ch);
  } else {
    line.text[at] = ch;
  }
  ++line.caret;
}

void Backspace(EditLine& line) {
  if (line.caret == 0) return;
  --line.caret;
  line.text.erase(static_cast<std::size_t>(line.caret), 1);
}

void Delete(EditLine& line) {
  if (line.caret < Length(line)) line.text.erase(static_cast<std::size_t>(line.caret), 1);
}

bool ApplyExtended(EditLine& line, int scan) {
  switch (scan) {
    case keys::kLeft:
      line.caret = std::max(line.caret - 1, 0);
      return true;
    case keys::kRight:
      line.caret = std::min(line.caret + 1, Length(line));
      return true;
    case keys::kHome:
      line.caret = 0;
      return true;
    case keys::kEnd:
      line.caret = Length(line);
      return true;
    case keys::kDel:
      Delete(line);
      return true;
    case keys::kIns:
      line.insert = !line.insert;
      return true;
    default:
      return false;
  }
}

bool RemovesText(const std::string& key) {
  return (key.size() == 1 && key[0] == keys::kBackspace) ||
         (keys::IsExtended(key) && static_cast<unsigned char>(key[1]) == keys::kDel);
}

}  // namespace

bool ApplyEditKey(EditLine& line, const std::string& key, int visible_length) {
  bool edited = true;
  // Tested before the ordinary branches, because Backspace at caret 0 or Del would not remove the
  // whole text there.
  if (line.proposal && (Typable(key) || RemovesText(key))) {
    // The selected proposal goes; a typed character then takes its place.
    line.text.clear();
    line.caret = 0;
    if (Typable(key)) Type(line, key[0]);
  } else if (keys::IsExtended(key)) {
    edited = ApplyExtended(line, static_cast<unsigned char>(key[1]));
  } else if (key.size() == 1 && key[0] == keys::kBackspace) {
    Backspace(line);
  } else if (Typable(key)) {
    Type(line, key[0]);
  } else {
    edited = false;
  }
  // Keys without effect, such as Left at caret 0, count as edited too, so they do not end the
  // dialog's wait.
  if (edited) {
    line.proposal = false;
    SetCaret(line, line.caret, visible_length);
  }
  return edited;
}

void SetCaret(EditLine& line, int caret, int visible_length) {
  visible_length = std::max(visible_length, 1);
  line.caret = std::clamp(caret, 0, Length(line));
  // The caret cell after the last character counts as part of the text when
  // the field can still grow, so typing at the end never hides the caret.
  if (line.caret < line.scroll) line.scroll = line.caret;
  // With 10 characters, 5 visible cells and the caret at 10, scroll becomes 6: characters 6..9
  // show, followed by the blank caret cell.
  if (line.caret >= line.scroll + visible_length) line.scroll = line.caret - visible_length + 1;
  // Pulls the scroll back after deletions. If 7 characters remain in those 5 cells, it is at most
  // 3.
  line.scroll = std::clamp(line.scroll, 0, std::max(Length(line) - visible_length + 1, 0));
  if (line.caret < line.scroll) line.scroll = line.caret;
}

std::string VisibleText(const EditLine& line, int visible_length) {
  visible_length = std::max(visible_length, 0);
  // substr throws when its start lies beyond the text, hence the limit on scroll.
  std::string out =
      line.text.substr(std::min(static_cast<std::size_t>(line.scroll), line.text.size()),
                       static_cast<std::size_t>(visible_length));
  out.resize(static_cast<std::size_t>(visible_length), ' ');
  return out;
}

}  // namespace lk::platform
