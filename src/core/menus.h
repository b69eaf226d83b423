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

#include "config/settings.h"
#include "config/value_prompt.h"
#include "core/menu_handlers.h"
#include "platform/toolkit/menu.h"

namespace lk::core {

struct Program;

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
// the scan code of an extended key; titles and separators have neither key
// nor handler.
struct MenuItem {
  int menu;
  int item;
  int state;
  std::string_view text;
  int access_pos;
  std::string_view key = {};
  MenuHandler run = nullptr;
  int argument = 0;
};

namespace menu_rows {
using config::kClockSecondsToggle;
using config::kEditorPrompt, config::kViewerPrompt, config::kSaverMinutesPrompt;
using config::kMemoryDisplayToggle, config::kSoundToggle, config::kToneToggle;
using config::kSuperShellToggle, config::kClockToggle, config::kClock24HourToggle;
using namespace menu_keys;
using A = Actions;

inline constexpr auto kMenuItems = std::to_array<MenuItem>({
    {1, 0, 1, "Applications", 1},
    {1, 1, 1, "Configure Lanternkit (Setup) 1", 1, "1", Open<&A::node_setup>},
    {1, 2, 1, "-", 1},
    {1, 3, 1, "Exit Lanternkit            ESC", 2, kEsc, ExitLanternkit},
    {2, 0, 1, "Utilities", 1},
    {2, 1, 1, "File Maintenance   F", 1, "f", Open<&A::file_maintenance>},
    {2, 2, 1, "Toggle Sound       T", 1, "t", OpenWith<&A::setting_toggle>, kSoundToggle},
    {2, 3, 1, "Memory Display     M", 1, "m", OpenWith<&A::setting_toggle>, kMemoryDisplayToggle},
    {2, 4, 1, "Shell to DOS       S", 1, "s", ShellToDos},
    {2, 5, 1, "Text Editor        E", 6, "e", OpenWith<&A::value_prompt>, kEditorPrompt},
    {2, 6, 1, "Text Viewer        V", 6, "v", OpenWith<&A::value_prompt>, kViewerPrompt},
    {2, 7, 1, "Screen Burn Min    B", 8, "b", OpenWith<&A::value_prompt>, kSaverMinutesPrompt},
    {2, 8, 1, "Sound Tone         N", 9, "n", OpenWith<&A::setting_toggle>, kToneToggle},
    {2, 9, 1, "Super Shell        U", 2, "u", OpenWith<&A::setting_toggle>, kSuperShellToggle},
    {2, 10, 1, "Turn On/Off Clock  O", 6, "o", OpenWith<&A::setting_toggle>, kClockToggle},
    {2, 11, 1, "12/24 Hour Clock   L", 10, "r", OpenWith<&A::setting_toggle>, kClock24HourToggle},
    {2, 12, 1, "Clock Sec on/off   C", 1, "c", OpenWith<&A::setting_toggle>, kClockSecondsToggle},
    {2, 13, 1, "Config Status    F10", 18, kF10, ConfigStatusThenPause},
    {3, 0, 1, "Help", 1},
    {3, 1, 2, "Menu             F1", 1, kF1, Open<&A::show_menu_help>},
    {3, 2, 1, "HotKeys          F2", 1, kF2, Open<&A::show_hot_keys_help>},
    {3, 3, 1, "Command Line     F3", 1, kF3, Open<&A::show_syntax_screen>},
    {3, 4, 1, "About Lanternkit F5", 1, kF5, Open<&A::show_about_screen>},
});

}  // namespace menu_rows

using menu_rows::kMenuItems;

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
