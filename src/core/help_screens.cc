#include "core/help_screens.h"

#include <string>

#include "base/memory_panel.h"
#include "base/program.h"
#include "base/text_library.h"
#include "errors/error_trap.h"
#include "files/text_library_open.h"
#include "platform/toolkit/toolkit.h"
#include "screens/status_prompts.h"

namespace lk::core {

namespace {

constexpr int kHelpWindow = 1;

void OpenHelpWindow(Program& p, const HelpScreen& screen) {
  platform::Toolkit& tk = p.toolkit;
  const platform::Rect inside = {screen.row1, screen.col1, screen.row2, screen.col2};
  ClearMemoryPanelBeside(p, inside);
  platform::OpenWindow(tk, {.handle = kHelpWindow,
                            .inner = inside,
                            .text = {platform::kBlack, platform::kWhite},
                            .frame = {platform::kRed, platform::kWhite},
                            .highlight = platform::kBrightWhite});
  platform::SetWindowCursor(tk, 0, 1);
  platform::SetWindowColors(tk, platform::kRed, platform::kWhite);
  platform::PrintInWindow(tk, platform::kPrintCentred, GetTextLine(p, screen.title_line) + " ");
}

void PrintPage(Program& p, const HelpPage& page) {
  platform::Toolkit& tk = p.toolkit;
  // Page 1 of the menu help fills inner rows 2 to 17 with its 16 lines, so page 2, which follows
  // on, starts at row 18.
  if (!page.follows_on) platform::SetWindowCursor(tk, 2, 1);
  platform::SetWindowColors(tk, platform::kBlack, platform::kWhite);
  for (int line = page.first_line; line <= page.last_line; ++line) {
    platform::PrintInWindow(tk, platform::kPrintCut, GetTextLine(p, line));
  }
}

// Blanks the inside for the next page but keeps the print position, because a
// page that follows on starts where the previous one ended.
void ClearKeepingCursor(platform::Toolkit& tk) {
  // A reference to the live slot, so row and column are copied out before the window is cleared.
  const platform::Window& w = tk.windows.slot[kHelpWindow];
  const int row = w.cursor_row;
  const int col = w.cursor_col;
  platform::ClearWindow(tk);
  platform::SetWindowCursor(tk, row, col);
}

// Page i exactly as reached by turning forward: a page that follows on needs
// the print position its predecessors left, so they are printed again first,
// from the last page that starts afresh (nothing reaches the terminal before
// the prompt waits).
void ShowPage(Program& p, const HelpScreen& screen, std::size_t i) {
  std::size_t from = i;
  while (from > 0 && screen.pages[from].follows_on) --from;
  platform::ClearWindow(p.toolkit);
  for (std::size_t k = from; k < i; ++k) {
    PrintPage(p, screen.pages[k]);
    ClearKeepingCursor(p.toolkit);
  }
  PrintPage(p, screen.pages[i]);
}

// "2/7" on the bottom frame, right-aligned, in the frame's colours.
void ShowPageNumber(Program& p, const HelpScreen& screen, std::size_t i) {
  platform::Toolkit& tk = p.toolkit;
  const std::string number =
      " " + std::to_string(i + 1) + "/" + std::to_string(screen.pages.size()) + " ";
  const int width = screen.col2 - screen.col1 + 1;
  tk.screen().PutText(screen.row2 + 1, screen.col1 + width - 1 - static_cast<int>(number.size()),
                      number, platform::MakeAttributeByte(platform::kRed, platform::kWhite));
}

}  // namespace

void ShowHelpScreen(Program& p, const HelpScreen& screen) {
  config::OpenTextLibrary(p);
  OpenHelpWindow(p, screen);
  std::size_t i = 0;
  PrintPage(p, screen.pages[0]);
  for (;;) {
    ShowPageNumber(p, screen, i);
    const PageAnswer answer = WaitForPageKey(p);
    if (answer == kLeaveHelp) break;
    if (answer == kPreviousPage) {
      if (i == 0) continue;  // already on the first: nothing to turn back to
      ShowPage(p, screen, --i);
      continue;
    }
    if (i + 1 == screen.pages.size()) break;
    ClearKeepingCursor(p.toolkit);
    PrintPage(p, screen.pages[++i]);
  }
  platform::CloseWindow(p.toolkit, kHelpWindow);
}

void ShowHotKeysHelp(Program& p) { ShowHelpScreen(p, kHotKeysWindow); }

void ShowMenuHelp(Program& p) { ShowHelpScreen(p, kMenuHelpWindow); }

void ShowAboutScreen(Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&] { ShowHelpScreen(p, kAboutWindow); });
}

}  // namespace lk::core
