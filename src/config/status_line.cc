/*
 * Prints one message over the bottom row for the configuration dialogs. All three public functions
 * end in the same Print and differ only in text and background colour.
 */
#include "config/status_line.h"

#include "base/helpers.h"
#include "base/program.h"
#include "platform/machine/colors.h"
#include "platform/machine/screen.h"

namespace lk::config {

namespace {

constexpr int kStatusRow = 25;

void Print(core::Program& p, std::string text, int fore, int back) {
  std::string line = core::CenterText80(p, text);
  // A 95-character line becomes 80; a shorter one keeps its length, as growing it would add NUL
  // characters.
  line.resize(std::min<std::size_t>(line.size(), platform::kScreenCols));
  platform::Screen& s = p.machine.screen();
  s.SetColor(fore, back);
  s.Locate(kStatusRow, 1);
  s.Print(line, false);
}

}  // namespace

void ShowStatus(core::Program& p, std::string text) {
  Print(p, std::move(text), platform::kBrightWhite, platform::kBlue);
}

void ShowStatusError(core::Program& p, std::string text) {
  Print(p, std::move(text), platform::kBrightWhite, platform::kRed);
}

void ClearStatusLine(core::Program& p) { ShowStatus(p, ""); }

}  // namespace lk::config
