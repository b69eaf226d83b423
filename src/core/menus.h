// The menu bar of the main screen: three pull-downs, "Applications",
// "Utilities" and "Help", whose every item also has a shortcut key that
// chooses it straight from the main screen. The tree is fixed data: the texts
// carry their inner blanks and the hint at their right end, which is only a
// reminder for the reader (item 11 of "Utilities" hints L but answers "r").
//
// BuildMenus gives the whole tree to the toolkit again before every repaint of
// the main screen. That is harmless: an item definition overwrites the earlier
// one and a shortcut key replaces the earlier binding of the same item, so the
// bindings never grow past the 19 keys of the table.
#pragma once

#include <array>
#include <string_view>

#include "platform/toolkit/menu.h"

namespace lk::core {

struct Program;

// What choosing an item runs; `argument` is the toggle number or prompt kind.
enum class MenuAction {
  kNone,  // titles and separators
  kNodeSetup,
  kExit,
  kFileMaintenance,
  kSettingToggle,
  kValuePrompt,
  kDosShell,
  kConfigStatus,
  kMenuHelp,
  kHotKeysHelp,
  kSyntaxScreen,
  kAboutScreen,
};

namespace menu_keys {
inline constexpr std::string_view kEsc{"\x1b", 1};
inline constexpr std::string_view kF1{"\0\x3b", 2};
inline constexpr std::string_view kF2{"\0\x3c", 2};
inline constexpr std::string_view kF3{"\0\x3d", 2};
inline constexpr std::string_view kF5{"\0\x3f", 2};
inline constexpr std::string_view kF10{"\0\x44", 2};
}  // namespace menu_keys

// One row per entry of the bar: the menu bar, the shortcut keys and the
// dispatch are all built from it. Item 0 of a menu is its title. State 1 is
// enabled, 2 enabled with a check mark; the access key is the letter at the
// 1-based position in the text. A key is one character, or a zero byte and
// the scan code of an extended key; titles and separators have none.
struct MenuItem {
  int menu;
  int item;
  int state;
  std::string_view text;
  int access_pos;
  std::string_view key = {};
  MenuAction action = MenuAction::kNone;
  int argument = 0;
};

inline constexpr std::array<MenuItem, 23> kMenuItems = {{
    {1, 0, 1, "Applications", 1},
    {1, 1, 1, "Configure Lanternkit (Setup) 1", 1, "1", MenuAction::kNodeSetup},
    {1, 2, 1, "-", 1},
    {1, 3, 1, "Exit Lanternkit            ESC", 2, menu_keys::kEsc, MenuAction::kExit},
    {2, 0, 1, "Utilities", 1},
    {2, 1, 1, "File Maintenance   F", 1, "f", MenuAction::kFileMaintenance},
    {2, 2, 1, "Toggle Sound       T", 1, "t", MenuAction::kSettingToggle, 2},
    {2, 3, 1, "Memory Display     M", 1, "m", MenuAction::kSettingToggle, 1},
    {2, 4, 1, "Shell to DOS       S", 1, "s", MenuAction::kDosShell},
    {2, 5, 1, "Text Editor        E", 6, "e", MenuAction::kValuePrompt, 1},
    {2, 6, 1, "Text Viewer        V", 6, "v", MenuAction::kValuePrompt, 4},
    {2, 7, 1, "Screen Burn Min    B", 8, "b", MenuAction::kValuePrompt, 3},
    {2, 8, 1, "Sound Tone         N", 9, "n", MenuAction::kSettingToggle, 3},
    {2, 9, 1, "Super Shell        U", 2, "u", MenuAction::kSettingToggle, 4},
    {2, 10, 1, "Turn On/Off Clock  O", 6, "o", MenuAction::kSettingToggle, 9},
    {2, 11, 1, "12/24 Hour Clock   L", 10, "r", MenuAction::kSettingToggle, 10},
    {2, 12, 1, "Clock Sec on/off   C", 1, "c", MenuAction::kSettingToggle, 11},
    {2, 13, 1, "Config Status    F10", 18, menu_keys::kF10, MenuAction::kConfigStatus},
    {3, 0, 1, "Help", 1},
    {3, 1, 2, "Menu             F1", 1, menu_keys::kF1, MenuAction::kMenuHelp},
    {3, 2, 1, "HotKeys          F2", 1, menu_keys::kF2, MenuAction::kHotKeysHelp},
    {3, 3, 1, "Command Line     F3", 1, menu_keys::kF3, MenuAction::kSyntaxScreen},
    {3, 4, 1, "About Lanternkit F5", 1, menu_keys::kF5, MenuAction::kAboutScreen},
}};

// The row of an item, nullptr for one the bar does not have.
constexpr const MenuItem* FindMenuItem(int menu, int item) {
  for (const MenuItem& e : kMenuItems) {
    if (e.menu == menu && e.item == item) return &e;
  }
  return nullptr;
}

// Foreground, background, access letters, disabled items, cursor foreground
// and background, cursor access letter.
inline constexpr platform::MenuColors kMenuColors = {
    .fore = platform::kBrightWhite,
    .back = platform::kBlue,
    .highlight = platform::kYellow,
    .disabled_fore = platform::kGrey,
    .cursor_fore = platform::kLightCyan,
    .cursor_back = platform::kRed,
    .cursor_highlight = platform::kYellow,
};

// Defines the tree, its shortcut keys and colours and lays the bar out; the
// bar is drawn afterwards by the toolkit's ShowMenuBar.
void BuildMenus(Program& p);

}  // namespace lk::core
