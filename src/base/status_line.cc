/*
 * Centres a message and prints it on the bottom screen row; the other functions only choose
 * colours or an empty text and end in ShowStatusIn.
 */
#include "base/status_line.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/helpers.h"
#include "base/program.h"
#include "platform/machine/screen.h"

namespace lk::core {

void ShowStatusIn(Program& p, std::string text, platform::Colors colors) {
  std::string line = CenterText80(p, text);
  // CenterText80 returns an overlong text uncut, so a message of 90 characters loses its last 10
  // here.
  line.resize(std::min<std::size_t>(line.size(), platform::kScreenCols));
  platform::Screen& s = p.machine.screen();
  s.SetColor(colors.fore, colors.back);
  s.Locate(platform::kScreenRows, 1);
  s.Print(line, false);
}

void ShowStatus(Program& p, std::string text) {
  ShowStatusIn(p, std::move(text), {platform::kBrightWhite, platform::kBlue});
}

void ShowStatusError(Program& p, std::string text) {
  ShowStatusIn(p, std::move(text), {platform::kBrightWhite, platform::kRed});
}

void ClearStatusLine(Program& p) { ShowStatus(p, ""); }

}  // namespace lk::core
