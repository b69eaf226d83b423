/*
 * Feeds the fixed item table to the toolkit under the error trap: items and shortcut keys menu by
 * menu, then the colours, then the layout.
 */
#include "core/menus.h"

#include "base/program.h"
#include "errors/error_trap.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {

namespace {

constexpr std::int16_t kBuildMenusLocation = 12;
// Must match the highest menu number in kMenuItems: rows of a menu 4 would be skipped silently.
constexpr int kMenuCount = 3;

// A menu's items, then its shortcut keys, menu after menu.
void DefineMenu(platform::Toolkit& tk, int menu) {
  for (const MenuItem& e : kMenuItems) {
    if (e.menu == menu) platform::SetMenuItem(tk, e.menu, e.item, e.state, e.text, e.access_pos);
  }
  // The separator, item 2 of menu 1, has an empty key and so gets no binding.
  for (const MenuItem& e : kMenuItems) {
    if (e.menu == menu && !e.key.empty()) platform::SetShortcutKey(tk, e.menu, e.item, e.key);
  }
}

void Build(Program& p) {
  p.errors.ErrorLocation = kBuildMenusLocation;
  platform::Toolkit& tk = p.toolkit;
  for (int menu = 1; menu <= kMenuCount; ++menu) DefineMenu(tk, menu);
  platform::SetMenuColors(tk, kMenuColors);
  platform::LayoutMenuBar(tk);
}

}  // namespace

void BuildMenus(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { Build(p); });
}

}  // namespace lk::core
