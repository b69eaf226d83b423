// The menu bar of the main screen: three pull-downs, "Applications",
// "Utilities" and "Help", whose every item also has a shortcut key that
// chooses it straight from the main screen. The tree is fixed data: the texts
// carry their inner blanks and the hint at their right end, which is only a
// reminder for the reader (item 11 of "Utilities" hints L but answers "r").
//
// BuildMenus gives the whole tree to the toolkit again before every repaint of
// the main screen. That is harmless: an item definition overwrites the earlier
// one and a shortcut key replaces the earlier binding of the same item, so the
// bindings never grow past the 19 keys below.
#pragma once

#include <array>
#include <string_view>

namespace lk::core {

struct Program;

// Item 0 of a menu is its title. State 1 is enabled, 2 enabled with a check
// mark; the access key is the letter at the 1-based position in the text.
struct MenuEntry {
  int menu;
  int item;
  int state;
  std::string_view text;
  int access_pos;
};

// A key as the keyboard delivers it: one character, or a zero byte and the
// scan code of an extended key.
struct ShortcutEntry {
  int menu;
  int item;
  std::string_view key;
};

namespace menu_keys {
inline constexpr std::string_view kEsc{"\x1b", 1};
inline constexpr std::string_view kF1{"\0\x3b", 2};
inline constexpr std::string_view kF2{"\0\x3c", 2};
inline constexpr std::string_view kF3{"\0\x3d", 2};
inline constexpr std::string_view kF5{"\0\x3f", 2};
inline constexpr std::string_view kF10{"\0\x44", 2};
}  // namespace menu_keys

inline constexpr std::array<MenuEntry, 23> kMenuTree = {{
    {1, 0, 1, "Applications", 1},
    {1, 1, 1, "Configure Lanternkit (Setup) 1", 1},
    {1, 2, 1, "-", 1},
    {1, 3, 1, "Exit Lanternkit            ESC", 2},
    {2, 0, 1, "Utilities", 1},
    {2, 1, 1, "File Maintenance   F", 1},
    {2, 2, 1, "Toggle Sound       T", 1},
    {2, 3, 1, "Memory Display     M", 1},
    {2, 4, 1, "Shell to DOS       S", 1},
    {2, 5, 1, "Text Editor        E", 6},
    {2, 6, 1, "Text Viewer        V", 6},
    {2, 7, 1, "Screen Burn Min    B", 8},
    {2, 8, 1, "Sound Tone         N", 9},
    {2, 9, 1, "Super Shell        U", 2},
    {2, 10, 1, "Turn On/Off Clock  O", 6},
    {2, 11, 1, "12/24 Hour Clock   L", 10},
    {2, 12, 1, "Clock Sec on/off   C", 1},
    {2, 13, 1, "Config Status    F10", 18},
    {3, 0, 1, "Help", 1},
    {3, 1, 2, "Menu             F1", 1},
    {3, 2, 1, "HotKeys          F2", 1},
    {3, 3, 1, "Command Line     F3", 1},
    {3, 4, 1, "About Lanternkit F5", 1},
}};

// In the order they are bound: each menu's keys follow its items.
inline constexpr std::array<ShortcutEntry, 19> kShortcutKeys = {{
    {1, 1, "1"},
    {1, 3, menu_keys::kEsc},
    {2, 1, "f"},
    {2, 2, "t"},
    {2, 3, "m"},
    {2, 4, "s"},
    {2, 5, "e"},
    {2, 6, "v"},
    {2, 7, "b"},
    {2, 8, "n"},
    {2, 9, "u"},
    {2, 10, "o"},
    {2, 11, "r"},
    {2, 12, "c"},
    {2, 13, menu_keys::kF10},
    {3, 1, menu_keys::kF1},
    {3, 2, menu_keys::kF2},
    {3, 3, menu_keys::kF3},
    {3, 4, menu_keys::kF5},
}};

// Foreground, background, access letters, disabled items, cursor foreground
// and background, cursor access letter.
struct MenuColors {
  int fore, back, highlight, disabled, cursor_fore, cursor_back, cursor_highlight;
};
inline constexpr MenuColors kMenuColors = {15, 1, 14, 8, 11, 4, 14};

// Defines the tree, its shortcut keys and colours and lays the bar out; the
// bar is drawn afterwards by the toolkit's ShowMenuBar.
void BuildMenus(Program& p);

}  // namespace lk::core
