/*
 * Keeps the menu tables, the bar on row 1 and the single waiting choice in tk.menus, and turns
 * keys and bar presses into that choice. LayoutMenuBar has to run after the tables are filled,
 * because ShowMenuBar, the Alt letters and bar presses pass over a menu whose title_col is 0.
 * PollMenu offers a key first and a remembered press second; a shortcut records its choice here,
 * while a title hands control to RunPullDown. The choice then waits until MenuChoice takes it, op
 * 0 before op 1.
 */
#include "platform/toolkit/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/machine/keys.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/pull_down.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform {

namespace {

constexpr std::string_view kBarTooLongMessage = "Menu bar longer than screen!  Cannot function!";
// The first title slot starts here; column 1 stays a blank of the bar.
constexpr int kFirstTitleCol = 2;
// Texts longer than this could not be framed on the screen.
constexpr std::size_t kMaxMenuTextLength = kScreenCols - 4;
// The plain beep of a fatal stop.
constexpr int kFatalBeepHertz = 800;
constexpr double kFatalBeepTicks = 4;

bool ValidMenu(int menu) { return menu >= 1 && menu <= kMaxMenus; }
bool ValidKey(std::string_view key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

// Must not return: LayoutMenuBar calls it in mid-loop and has no exit of its own after the call.
[[noreturn]] void BarTooLong(Toolkit& tk) {
  Screen& screen = tk.screen();
  tk.machine.Tone(kFatalBeepHertz, kFatalBeepTicks);
  screen.SetTextArea(1, kScreenRows);
  screen.Clear();
  ToolkitFatal(tk, kBarTooLongMessage);
}

// Inner width of a pull-down: a column for the check mark, the longest text,
// a blank.
int DropWidth(const Menu& m) {
  std::size_t longest = 0;
  for (int i = 1; i <= kMaxMenuItems; ++i) {
    const MenuItem& item = m.item[i];
    if (item.defined && item.state != kItemHidden && !item.Separator()) {
      longest = std::max(longest, item.text.size());
    }
  }
  // With a longest text of 10 this gives 12: the mark in the first column, the text in the next
  // ten, a blank in the last. An item lengthened or unhidden later needs LayoutMenuBar again to be
  // measured.
  return static_cast<int>(longest) + 2;
}

void DrawTitle(Toolkit& tk, int menu, bool open) {
  const Menu& m = tk.menus.menu[menu];
  const MenuColors& c = tk.menus.colors;
  const MenuItem& title = m.item[0];
  const int fore = open ? c.cursor_fore : (title.state == kItemDisabled ? c.disabled_fore : c.fore);
  const int back = open ? c.cursor_back : c.back;
  const int accent = open ? c.cursor_highlight : c.highlight;
  Screen& screen = tk.screen();
  const std::string slot = " " + title.text + " ";
  for (std::size_t i = 0; i < slot.size(); ++i) {
    // The leading blank is index 0 of the slot, so the 1-based access_pos serves as index
    // unchanged: position 1 of "File" is slot[1], the F.
    const bool access = title.state != kItemDisabled && title.access_pos >= 1 &&
                        static_cast<int>(i) == title.access_pos;
    const std::uint8_t attr = MakeAttributeByte(access ? accent : fore, back);
    screen.Put(1, m.title_col + static_cast<int>(i), static_cast<std::uint8_t>(slot[i]),
               open ? ApartAttribute(tk, attr, MakeAttributeByte(c.fore, c.back)) : attr);
  }
}

// Returns the binding's index plus one, so that 0 can mean no match. A binding whose item is not
// choosable is passed over, so of two items sharing a key the first choosable one gets it.
int ShortcutMatch(const Toolkit& tk, const std::string& key) {
  const auto& shortcuts = tk.menus.shortcuts;
  for (std::size_t i = 0; i < shortcuts.size(); ++i) {
    const ShortcutKey& s = shortcuts[i];
    if (s.key == key && tk.menus.menu[s.menu].item[s.item].Choosable()) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace

char MenuItem::AccessLetter() const {
  if (access_pos < 1 || access_pos > static_cast<int>(text.size())) return 0;
  return static_cast<char>(
      std::tolower(static_cast<unsigned char>(text[static_cast<std::size_t>(access_pos - 1)])));
}

void InitMenus(Toolkit& tk) {
  tk.menus = MenuSystem{};
  // A press remembered for the old bar must not open a menu of the new one.
  tk.mouse.bar_press.reset();
}

void SetMenuItem(Toolkit& tk, int menu, int item, int state, std::string_view text,
                 int access_key_pos) {
  if (!ValidMenu(menu) || item < 0 || item > kMaxMenuItems) return;
  MenuItem& entry = tk.menus.menu[menu].item[item];
  entry.defined = true;
  entry.state = state;
  // The cut at 76 characters makes the widest pull-down 78 inside and 80 with its frame, exactly
  // the screen.
  entry.text = std::string(text.substr(0, kMaxMenuTextLength));
  entry.access_pos = access_key_pos;
}

void SetShortcutKey(Toolkit& tk, int menu, int item, std::string_view key) {
  if (!ValidMenu(menu) || item < 1 || item > kMaxMenuItems || !ValidKey(key)) return;
  auto& shortcuts = tk.menus.shortcuts;
  for (ShortcutKey& s : shortcuts) {
    // The search goes by item, not by key, so a rebinding succeeds even when the list is full, and
    // two items may hold the same key.
    if (s.menu == menu && s.item == item) {
      s.key = std::string(key);
      return;
    }
  }
  if (shortcuts.size() < static_cast<std::size_t>(kMaxShortcutKeys)) {
    shortcuts.push_back({menu, item, std::string(key)});
  }
}

void SetMenuColors(Toolkit& tk, const MenuColors& colors) { tk.menus.colors = colors; }

void LayoutMenuBar(Toolkit& tk) {
  int col = kFirstTitleCol;
  for (int i = 1; i <= kMaxMenus; ++i) {
    Menu& m = tk.menus.menu[i];
    // Menus off the bar keep these zeros; title_col 0 is the mark the other functions test.
    m.title_col = m.title_width = m.drop_col = m.drop_width = 0;
    if (!m.OnBar()) continue;
    m.title_col = col;
    m.title_width = static_cast<int>(m.item[0].text.size()) + 2;
    col += m.title_width;
    // col is the next free column: "File" fills 2 to 7 and leaves col at 8, so a title may end
    // exactly in the last column.
    if (col - 1 > kScreenCols) BarTooLong(tk);
    m.drop_width = DropWidth(m);
    // The frame adds a column on each side; keep it on the screen.
    m.drop_col = std::clamp(m.title_col, 1, std::max(kScreenCols - m.drop_width - 1, 1));
  }
}

void ShowMenuBar(Toolkit& tk) {
  const MenuColors& c = tk.menus.colors;
  bool any = false;
  for (int i = 1; i <= kMaxMenus; ++i) {
    if (tk.menus.menu[i].title_col == 0) continue;
    DrawTitle(tk, i, false);
    any = true;
  }
  // Column 1 is painted only along with a title, so an empty bar leaves row 1 untouched.
  if (any) tk.screen().Put(1, 1, ' ', MakeAttributeByte(c.fore, c.back));
}

void DrawMenuTitle(Toolkit& tk, int menu, bool open) { DrawTitle(tk, menu, open); }

// Shortcuts come first, so one bound to an Alt letter wins over the title with that letter. The
// result is true even if the opened menu is cancelled, since the key has been used up.
bool OfferKeyToMenus(Toolkit& tk, const std::string& key) {
  if (const int s = ShortcutMatch(tk, key)) {
    const ShortcutKey& shortcut = tk.menus.shortcuts[static_cast<std::size_t>(s - 1)];
    tk.menus.waiting = true;
    tk.menus.choice_menu = shortcut.menu;
    tk.menus.choice_item = shortcut.item;
    return true;
  }
  const char letter = keys::LetterOfAlt(key);
  if (letter == 0) return false;
  for (int i = 1; i <= kMaxMenus; ++i) {
    const Menu& m = tk.menus.menu[i];
    if (m.title_col > 0 && m.item[0].Choosable() && m.item[0].AccessLetter() == letter) {
      RunPullDown(tk, i);
      return true;
    }
  }
  return false;
}

bool OfferBarPressToMenus(Toolkit& tk, int col) {
  for (int i = 1; i <= kMaxMenus; ++i) {
    const Menu& m = tk.menus.menu[i];
    if (m.title_col > 0 && m.item[0].Choosable() && col >= m.title_col &&
        col < m.title_col + m.title_width) {
      RunPullDown(tk, i);
      return true;
    }
  }
  return false;
}

std::string PollMenu(Toolkit& tk) {
  std::string key = tk.machine.InKey();
  if (!tk.menus.active) {
    tk.mouse.bar_press.reset();
    return key;
  }
  if (!key.empty() && OfferKeyToMenus(tk, key)) key.clear();
  if (key.empty() && tk.mouse.bar_press) {
    const int col = tk.mouse.bar_press->col;
    // Cleared before the menu opens, so that one press is offered once only.
    tk.mouse.bar_press.reset();
    OfferBarPressToMenus(tk, col);
  }
  // The waiting flag outranks the key: while the menus are active, polls keep answering "menu"
  // until MenuChoice(0) clears it.
  return tk.menus.waiting ? std::string("menu") : key;
}

int MenuChoice(Toolkit& tk, int op) {
  MenuSystem& menus = tk.menus;
  switch (op) {
    case 2:
      return menus.waiting ? kYes : kNo;
    case 0:
      if (!menus.waiting) {
        menus.taken_item = 0;
        return 0;
      }
      menus.waiting = false;
      // Copied so that op 1 still names the taken item when a newer choice has already replaced
      // choice_item.
      menus.taken_item = menus.choice_item;
      return menus.choice_menu;
    case 1:
      return menus.taken_item;
    default:
      return 0;
  }
}

void MenusOff(Toolkit& tk) {
  tk.menus.active = false;
  tk.mouse.bar_press.reset();
}

void MenusOn(Toolkit& tk) {
  tk.menus.active = true;
  tk.mouse.bar_press.reset();
}

}  // namespace lk::platform
