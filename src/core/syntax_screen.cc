#include "core/syntax_screen.h"

#include "core/program.h"
#include "core/status_prompts.h"
#include "core/text_library.h"
#include "errors/error_trap.h"
#include "platform/toolkit.h"

namespace lk::core {

namespace {

constexpr std::int16_t kSyntaxScreenLocation = 8;
constexpr int kSyntaxWindow = 1;

void Show(Program& p) {
  p.errors.ErrorLocation = kSyntaxScreenLocation;
  OpenTextLibrary(p);
  platform::Toolkit& tk = p.toolkit;
  platform::OpenWindow(tk, kSyntaxWindow, 6, 5, 20, 75, 0, 7, 4, 7, 15, platform::kNo,
                       platform::kNo, platform::kNo, platform::kYes, 1, "");
  for (const SyntaxText& t : kSyntaxTexts) {
    platform::SetWindowColors(tk, t.fore, t.back);
    platform::SetWindowCursor(tk, t.row, t.col);
    platform::PrintInWindow(tk, t.mode, t.text);
  }
  PressAnyKey(p);
  platform::CloseWindow(tk, kSyntaxWindow);
  p.files.CloseAll();
}

}  // namespace

void ShowSyntaxScreen(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { Show(p); });
}

}  // namespace lk::core
