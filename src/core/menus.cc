#include "core/menus.h"

#include "base/program.h"
#include "errors/error_trap.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {

namespace {

constexpr std::int16_t kBuildMenusLocation = 12;
constexpr int kMenuCount = 3;

// A menu's items, then its shortcut keys, menu after menu.
void DefineMenu(platform::Toolkit& tk, int menu) {
  for (const MenuEntry& e : kMenuTree) {
    if (e.menu == menu) platform::SetMenuItem(tk, e.menu, e.item, e.state, e.text, e.access_pos);
  }
  for (const ShortcutEntry& k : kShortcutKeys) {
    if (k.menu == menu) platform::SetShortcutKey(tk, k.menu, k.item, k.key);
  }
}

void Build(Program& p) {
  p.errors.ErrorLocation = kBuildMenusLocation;
  platform::Toolkit& tk = p.toolkit;
  for (int menu = 1; menu <= kMenuCount; ++menu) DefineMenu(tk, menu);
  const MenuColors& c = kMenuColors;
  platform::SetMenuColors(tk, {.fore = c.fore,
                               .back = c.back,
                               .highlight = c.highlight,
                               .disabled_fore = c.disabled,
                               .cursor_fore = c.cursor_fore,
                               .cursor_back = c.cursor_back,
                               .cursor_highlight = c.cursor_highlight});
  platform::LayoutMenuBar(tk);
}

}  // namespace

void BuildMenus(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { Build(p); });
}

}  // namespace lk::core
