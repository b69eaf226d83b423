/*
 * Runs an open menu as a modal loop that reads a key or, when there is none, the mouse and the
 * wheel, until a choice or a cancel closes it. Open saves the screen beneath the drop and Close
 * puts it back; SwitchTo pairs the two, so one drop is open at a time. The cursor is an item
 * number, while drop.items maps the rows of the drop to item numbers, with hidden items left out.
 * A choice is left waiting in tk.menus, and the returned bool only tells whether one was made. The
 * columns come from LayoutMenuBar, which must have run before.
 */
#include "platform/toolkit/pull_down.h"

#include <cctype>
#include <cstdlib>

#include "platform/machine/keys.h"
#include "platform/toolkit/box_drawing.h"
#include "platform/toolkit/saved_region.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

constexpr int kDropTopRow = 2;
constexpr std::uint8_t kCheckMark = 0xFB;  // √

// The open pull-down: which menu, which item the cursor is on, and the screen
// it covers.
struct PullDown {
  explicit PullDown(Toolkit& toolkit) : tk(toolkit) {}

  Toolkit& tk;
  int menu = 0;
  int cursor = 0;  // item number, 0 when no item can take the cursor
  DropLayout drop;
  // Filled only when the drop has items; Close makes the same test before restoring it.
  SavedRegion under;
  // The button as of the previous reading, from which OnMouse tells a fresh press or a release
  // from a held button.
  bool left_down = false;

  const Menu& M() const { return tk.menus.menu[menu]; }

  void DrawItem(int index) {
    const int item = drop.items[static_cast<std::size_t>(index)];
    const MenuItem& entry = M().item[item];
    const MenuColors& c = tk.menus.colors;
    Screen& screen = tk.screen();
    const int row = drop.row1 + 1 + index;
    if (entry.Separator()) {
      DrawRule(screen, row, drop.col1, drop.col2, kSingleBorder, MakeAttributeByte(c.fore, c.back));
      return;
    }
    const bool on_cursor = item == cursor;
    const int back = on_cursor ? c.cursor_back : c.back;
    const int fore = on_cursor ? c.cursor_fore : (entry.Choosable() ? c.fore : c.disabled_fore);
    const int accent = on_cursor ? c.cursor_highlight : c.highlight;
    std::string line(static_cast<std::size_t>(drop.col2 - drop.col1 - 1), ' ');
    if (entry.state == kItemChecked) line[0] = static_cast<char>(kCheckMark);
    // The text starts at index 1, after the mark's column, so access_pos is again the letter's
    // index in the line.
    line.replace(1, entry.text.size(), entry.text);
    const std::uint8_t plain = MakeAttributeByte(c.fore, c.back);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const bool access = entry.Choosable() && static_cast<int>(i) == entry.access_pos;
      const std::uint8_t attr = MakeAttributeByte(access ? accent : fore, back);
      screen.Put(row, drop.col1 + 1 + static_cast<int>(i), static_cast<std::uint8_t>(line[i]),
                 on_cursor ? ApartAttribute(tk, attr, plain) : attr);
    }
  }

  void DrawItems() {
    for (std::size_t i = 0; i < drop.items.size(); ++i) DrawItem(static_cast<int>(i));
  }

  void Open(int m) {
    menu = m;
    drop = LayoutOfDrop(tk, m);
    // Needs the new drop.items, and must be set before DrawItems picks the row to highlight.
    cursor = EndItem(false);
    DrawMenuTitle(tk, menu, true);
    if (drop.items.empty()) return;
    Screen& screen = tk.screen();
    const CellRect shadowed = WithShadow({drop.row1, drop.col1, drop.row2, drop.col2});
    // Taken before the frame is drawn, and wide enough for the shadow, so that Close leaves no
    // trace of either.
    under = SaveRegion(screen, shadowed.row1, shadowed.col1, shadowed.row2, shadowed.col2);
    const MenuColors& c = tk.menus.colors;
    DrawFrame(screen, drop.row1, drop.col1, drop.row2, drop.col2, kSingleBorder,
              MakeAttributeByte(c.fore, c.back));
    DrawItems();
    CastShadow(screen, drop.row1, drop.col1, drop.row2, drop.col2);
  }

  void Close() {
    if (!drop.items.empty()) RestoreRegion(tk.screen(), under);
    DrawMenuTitle(tk, menu, false);
  }

  void SwitchTo(int m) {
    // OnMouse calls this at each reading while the button is held on a title; without the test the
    // open menu would be redrawn and its cursor reset every time.
    if (m == menu || m == 0) return;
    Close();
    Open(m);
  }

  bool Choose(int item) {
    // A refusal leaves the menu open: the callers pass this false on as "the loop goes on".
    if (item == 0 || !M().item[item].Choosable()) return false;
    Close();
    tk.menus.waiting = true;
    tk.menus.choice_menu = menu;
    tk.menus.choice_item = item;
    return true;
  }

  void MoveCursorTo(int item) {
    if (item == 0 || item == cursor) return;
    cursor = item;
    // Both the row left and the row entered change colour, so the items are drawn again together.
    DrawItems();
  }

  // The next choosable item after (step 1) or before (step -1) the cursor,
  // wrapping round; 0 when there is none.
  int Neighbour(int step) const {
    const int n = static_cast<int>(drop.items.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
      if (drop.items[static_cast<std::size_t>(i)] == cursor) at = i;
    }
    for (int k = 1; k <= n; ++k) {
      // Adding n before the second remainder keeps the index from going negative: with 5 rows, at
      // 0 and step -1, it is (-1 + 5) % 5 = 4. At k = n the search is back at the cursor, so a
      // lone choosable item finds itself.
      const int item = drop.items[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
      if (M().item[item].Choosable()) return item;
    }
    return 0;
  }

  // The first (or last) choosable item, 0 when there is none.
  int EndItem(bool last) const {
    int found = 0;
    for (int item : drop.items) {
      if (!M().item[item].Choosable()) continue;
      found = item;
      if (!last) break;
    }
    return found;
  }

  int NeighbourMenu(int step) const {
    for (int k = 1; k <= kMaxMenus; ++k) {
      // Menu numbers start at 1, so the wrap is done on menu - 1: from menu 1 a step of -1 gives
      // 9, which is menu 10. The last k comes back to the open menu itself.
      const int m = ((menu - 1 + step * k) % kMaxMenus + kMaxMenus) % kMaxMenus + 1;
      const Menu& other = tk.menus.menu[m];
      if (other.title_col > 0 && other.item[0].Choosable()) return m;
    }
    return menu;
  }

  int MenuOfAltKey(const std::string& key) const {
    const char letter = keys::LetterOfAlt(key);
    for (int m = 1; letter != 0 && m <= kMaxMenus; ++m) {
      const Menu& other = tk.menus.menu[m];
      if (other.title_col > 0 && other.item[0].Choosable() &&
          other.item[0].AccessLetter() == letter) {
        return m;
      }
    }
    return 0;
  }

  // An access letter chooses its item; a letter shared by several items
  // moves the cursor to the next of them instead.
  bool OnLetter(char letter) {
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::vector<int> matches;
    for (int item : drop.items) {
      const MenuItem& entry = M().item[item];
      if (entry.Choosable() && entry.AccessLetter() == letter) matches.push_back(item);
    }
    if (matches.size() == 1) return Choose(matches[0]);
    // The matches are in ascending order, so the first one above the cursor is the next. With
    // items 2, 5 and 7 sharing a letter and the cursor on 5, the letter moves to 7 and then round
    // to 2.
    for (int item : matches) {
      if (item > cursor) {
        MoveCursorTo(item);
        return false;
      }
    }
    if (!matches.empty()) MoveCursorTo(matches[0]);
    return false;
  }

  // Returns true when the loop is over (chosen or cancelled).
  bool OnExtended(int scan) {
    switch (scan) {
      case keys::kUp:
        MoveCursorTo(Neighbour(-1));
        return false;
      case keys::kDown:
        MoveCursorTo(Neighbour(1));
        return false;
      case keys::kHome:
      case keys::kPgUp:
        MoveCursorTo(EndItem(false));
        return false;
      case keys::kEnd:
      case keys::kPgDn:
        MoveCursorTo(EndItem(true));
        return false;
      case keys::kLeft:
        SwitchTo(NeighbourMenu(-1));
        return false;
      case keys::kRight:
        SwitchTo(NeighbourMenu(1));
        return false;
      default:
        return false;
    }
  }

  // The return value says whether the loop is over, chosen whether an item was taken; Esc
  // therefore returns true and leaves chosen false.
  bool OnKey(const std::string& key, bool& chosen) {
    if (key.size() == 1 && key[0] == keys::kEsc) {
      Close();
      return true;
    }
    if (key.size() == 1 && key[0] == keys::kEnter) return chosen = Choose(cursor);
    if (const int m = MenuOfAltKey(key)) {
      SwitchTo(m);
      return false;
    }
    if (keys::IsExtended(key)) return OnExtended(static_cast<unsigned char>(key[1]));
    if (key.size() == 1 && key[0] > ' ') return chosen = OnLetter(key[0]);
    return false;
  }

  int TitleAt(int col) const {
    for (int m = 1; m <= kMaxMenus; ++m) {
      const Menu& other = tk.menus.menu[m];
      if (other.title_col > 0 && other.item[0].Choosable() && col >= other.title_col &&
          col < other.title_col + other.title_width) {
        return m;
      }
    }
    return 0;
  }

  int ItemAt(int row, int col) const {
    // The frame columns are excluded here but count as inside in InsideDrop, so a press on the
    // frame neither chooses nor closes.
    if (drop.items.empty() || col <= drop.col1 || col >= drop.col2) return 0;
    const int index = row - drop.row1 - 1;
    if (index < 0 || index >= static_cast<int>(drop.items.size())) return 0;
    return drop.items[static_cast<std::size_t>(index)];
  }

  bool InsideDrop(int row, int col) const {
    return !drop.items.empty() && row >= drop.row1 && row <= drop.row2 && col >= drop.col1 &&
           col <= drop.col2;
  }

  bool OnMouse(const MouseState& m, bool& chosen) {
    // Both edges compare with the previous reading, so they must be worked out before left_down is
    // overwritten.
    const bool pressed = m.left && !left_down;
    const bool released = !m.left && left_down;
    left_down = m.left;
    if (m.right) {
      Close();
      return true;
    }
    const int title = m.row == 1 ? TitleAt(m.col) : 0;
    const int item = ItemAt(m.row, m.col);
    if (m.left && title != 0) SwitchTo(title);
    if (m.left && item != 0 && M().item[item].Choosable()) MoveCursorTo(item);
    // Only a fresh press outside cancels; dragging out of the drop with the button held leaves the
    // menu open.
    if (pressed && title == 0 && !InsideDrop(m.row, m.col)) {
      Close();
      return true;
    }
    // Choosing on release lets the user press a title, drag down to an item and let go there. A
    // release on a separator or disabled item keeps the menu open.
    if (released && item != 0) return chosen = Choose(item);
    return false;
  }

  // The wheel moves the cursor a notch a choosable item, and stops at the
  // first and the last instead of going round as Up and Down do.
  void OnWheel(int notches) {
    const int n = static_cast<int>(drop.items.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
      if (drop.items[static_cast<std::size_t>(i)] == cursor) at = i;
    }
    if (at < 0 || notches == 0) return;
    const int step = notches < 0 ? -1 : 1;
    // Rows that cannot be chosen are stepped over without using up a notch. Three notches down
    // with two choosable items below move the cursor twice and end at the last.
    for (int left = std::abs(notches), i = at + step; left > 0 && i >= 0 && i < n; i += step) {
      const int item = drop.items[static_cast<std::size_t>(i)];
      if (!M().item[item].Choosable()) continue;
      MoveCursorTo(item);
      --left;
    }
  }

  bool Run(int first_menu) {
    // The press that opened the menu may still be held; starting from the last reading keeps it
    // from counting as a new one, while its release is still noticed.
    left_down = tk.mouse.last.left;
    ReadMouseWheel(tk);  // turns made before the menu opened are not for it
    Open(first_menu);
    bool chosen = false;
    while (true) {
      const std::string key = tk.machine.InKey();
      if (!key.empty()) {
        if (OnKey(key, chosen)) return chosen;
        // Waiting keys are used up before the mouse is read, since that reading may sleep.
        continue;
      }
      if (OnMouse(ReadMouseAtRest(tk), chosen)) return chosen;
      OnWheel(ReadMouseWheel(tk));
    }
  }
};

}  // namespace

DropLayout LayoutOfDrop(const Toolkit& tk, int menu) {
  DropLayout drop;
  const Menu& m = tk.menus.menu[menu];
  for (int i = 1; i <= kMaxMenuItems; ++i) {
    if (m.item[i].defined && m.item[i].state != kItemHidden) drop.items.push_back(i);
  }
  drop.row1 = kDropTopRow;
  // Three items give rows 2 to 6: the frame on 2 and 6, the items on 3 to 5.
  drop.row2 = kDropTopRow + static_cast<int>(drop.items.size()) + 1;
  drop.col1 = m.drop_col;
  drop.col2 = m.drop_col + m.drop_width + 1;
  return drop;
}

bool RunPullDown(Toolkit& tk, int menu) {
  if (menu < 1 || menu > kMaxMenus || tk.menus.menu[menu].title_col == 0) return false;
  const bool chosen = PullDown{tk}.Run(menu);
  // The loop's own mouse readings never set bar_press, so one still here is older than the menu
  // and would open a menu again at the next poll.
  tk.mouse.bar_press.reset();
  return chosen;
}

}  // namespace lk::platform
