// The pull-down menu bar on screen row 1: up to 10 titles of up to 20 items,
// up to 25 shortcut keys that choose an item directly, and the waiting choice
// that the program takes with MenuChoice. The bar draws its titles from the
// left (" Title " slots from column 2) and touches no cell of row 1 past the
// last title, so the program's own texts further right stay as they are.
//
// Item states: -1 hidden, 0 disabled (shown, not choosable), 1 enabled, 2
// enabled with a check mark. The text "-" is a separator. The access key is
// the letter at the given 1-based position of the text: on a title it opens
// the menu as Alt+letter, in an open pull-down the letter chooses the item
// (or, shared by several items, moves to the next of them).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/toolkit_types.h"

namespace lk::platform {

enum MenuItemState : int {
  kItemHidden = -1,
  kItemDisabled = 0,
  kItemEnabled = 1,
  kItemChecked = 2,
};

struct MenuItem {
  bool defined = false;
  int state = kItemEnabled;
  std::string text;
  int access_pos = 0;  // 1-based; 0 or past the text: no access key

  bool Separator() const { return text == "-"; }
  bool Choosable() const {
    return defined && !Separator() && (state == kItemEnabled || state == kItemChecked);
  }
  // The access letter in lower case, 0 when none.
  char AccessLetter() const;
};

struct Menu {
  std::array<MenuItem, kMaxMenuItems + 1> item{};  // item 0 is the title
  // Placed by LayoutMenuBar: the title's slot on row 1 and the pull-down's
  // frame (left column and inner width).
  int title_col = 0;
  int title_width = 0;
  int drop_col = 0;
  int drop_width = 0;

  bool OnBar() const { return item[0].defined && item[0].state != kItemHidden; }
};

struct ShortcutKey {
  int menu = 0;
  int item = 0;
  std::string key;
};

struct MenuColors {
  int fore = kBlack;
  int back = kWhite;
  int highlight = kRed;
  int disabled_fore = kGrey;
  int cursor_fore = kWhite;
  int cursor_back = kBlack;
  int cursor_highlight = kBrightWhite;
};

struct MenuSystem {
  std::array<Menu, kMaxMenus + 1> menu{};  // slot 0 unused
  std::vector<ShortcutKey> shortcuts;
  MenuColors colors;
  bool active = true;
  bool waiting = false;  // a choice is waiting to be taken
  int choice_menu = 0;
  int choice_item = 0;
  int taken_item = 0;  // the item of the choice MenuChoice(0) took last
};

// Clears all menus, shortcut keys, colours and the waiting choice; menus on.
void InitMenus(Toolkit& tk);
// Defines (or redefines) an item; item 0 is the title. Menus 1..10, items
// 0..20; others ignored.
void SetMenuItem(Toolkit& tk, int menu, int item, int state, std::string_view text,
                 int access_key_pos);
// Binds a one-character key, or a two-character extended code (character 0
// and the scan code), to an item, replacing that item's earlier binding. A
// 26th binding and malformed keys are ignored.
void SetShortcutKey(Toolkit& tk, int menu, int item, std::string_view key);
void SetMenuColors(Toolkit& tk, const MenuColors& colors);
// Places the titles and pull-downs. Titles that do not fit in 80 columns end
// the program with the toolkit's fatal message.
void LayoutMenuBar(Toolkit& tk);
// Draws the titles on row 1.
void ShowMenuBar(Toolkit& tk);
// Reads one key without waiting. While the menus are active, a shortcut key
// makes its item the waiting choice, and Alt+title letter or a left press on a
// title (read through PollMouse) opens that menu, which then runs until the
// user chooses or cancels. Returns "menu" when a choice is waiting, else the
// key read ("" when none, or when an opened menu consumed it).
std::string PollMenu(Toolkit& tk);
// op 2: -1 when a choice is waiting, else 0, without taking it; op 0 takes it
// and returns its menu (0 when none waits); op 1 then its item. Others 0.
int MenuChoice(Toolkit& tk, int op);
// Menus and shortcut keys inert, or active again. A waiting choice stays.
void MenusOff(Toolkit& tk);
void MenusOn(Toolkit& tk);

// Shared with the dialog loop: offers a key to the menus (shortcut keys and
// Alt+title letters); returns whether it was theirs.
bool OfferKeyToMenus(Toolkit& tk, const std::string& key);
// Opens the menu under a left press on row 1, when there is one; returns
// whether it did.
bool OfferBarPressToMenus(Toolkit& tk, int col);
// Draws a title on the bar, in the cursor colours while its menu is open.
void DrawMenuTitle(Toolkit& tk, int menu, bool open);

}  // namespace lk::platform
