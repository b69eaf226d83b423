#include "core/syntax_screen.h"

#include "base/helpers.h"
#include "base/memory_panel.h"
#include "base/program.h"
#include "base/text_library.h"
#include "errors/error_trap.h"
#include "files/text_library_open.h"
#include "platform/toolkit/toolkit.h"
#include "screens/status_prompts.h"

namespace lk::core {

namespace {

constexpr std::int16_t kSyntaxScreenLocation = 8;
constexpr int kSyntaxWindow = 1;
constexpr platform::Rect kSyntaxInside = {6, 5, 20, 75};

void ShowInWindow(Program& p) {
  platform::Toolkit& tk = p.toolkit;
  ClearMemoryPanelBeside(p, kSyntaxInside);
  platform::OpenWindow(tk, {.handle = kSyntaxWindow,
                            .inner = kSyntaxInside,
                            .text = {platform::kBlack, platform::kWhite},
                            .frame = {platform::kRed, platform::kWhite},
                            .highlight = platform::kBrightWhite});
  for (const SyntaxText& t : kSyntaxTexts) {
    platform::SetWindowColors(tk, t.fore, t.back);
    platform::SetWindowCursor(tk, t.row, t.col);
    platform::PrintInWindow(tk, t.mode, t.text);
  }
}

// Without a terminal a window's cells reach nobody; the same texts go out as
// lines, with an empty line where the window leaves a row free.
void ShowAsLines(Program& p) {
  platform::Screen& s = p.machine.screen();
  // Starting from the first text's own row keeps an empty line from preceding it. Row 2 after row
  // 0 then gives one, since 2 > 1, and row 3 after row 2 gives none; a wider gap still gives just
  // one.
  int last_row = kSyntaxTexts.front().row;
  for (const SyntaxText& t : kSyntaxTexts) {
    if (t.row > last_row + 1) s.Print("", true);
    s.Print(TrimBlanks(t.text), true);
    last_row = t.row;
  }
}

void Show(Program& p) {
  p.errors.ErrorLocation = kSyntaxScreenLocation;
  config::OpenTextLibrary(p);
  if (p.machine.host().Interactive()) {
    ShowInWindow(p);
  } else {
    ShowAsLines(p);
  }
  PressAnyKey(p);
  platform::CloseWindow(p.toolkit, kSyntaxWindow);
  // This closes the text library too, so whoever reads it next must open it again first, as
  // WaitForPageKey does.
  p.files.CloseAll();
}

}  // namespace

void ShowSyntaxScreen(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { Show(p); });
}

}  // namespace lk::core
