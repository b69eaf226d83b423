#include "screens/status_prompts.h"

#include <climits>
#include <string>

#include "base/alert_beep.h"
#include "base/mouse_sample.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "files/text_library_open.h"
#include "platform/machine/keys.h"
#include "platform/machine/machine.h"

namespace lk::core {

namespace {

// The page waits for as long as the sysop reads.
constexpr int kEndlessSteps = INT_MAX;

}  // namespace

void PressAnyKey(Program& p) {
  AlertBeep(p);
  // Only a new press ends the wait: a button held from the click that opened
  // the screen is let go without effect. The first reading may already carry
  // a click that no one has seen.
  bool clicked = SampleMouse(p.toolkit).NewPress();
  ShowStatus(p, "Press a key to continue");
  platform::Screen& s = p.machine.screen();
  for (int count = 1; count <= kPressAnyKeyCounts; ++count) {
    const std::string key = p.machine.InKey();
    s.Locate(25, 1);
    s.Print(" " + std::to_string(count) + " ", false);
    // The mouse is looked at every two ticks; polls that no input reached
    // would find what the last one found, so the wait sleeps through them.
    for (int poll = 0; poll < kPressAnyKeyPolls;) {
      const int most = key.empty() ? kPressAnyKeyPolls - poll : 1;
      poll += p.machine.WaitStepsUntilInput(kPromptPollTicks, most);
      clicked = SampleMouse(p.toolkit).NewPress() || clicked;
      if (clicked || !key.empty()) break;
    }
    if (clicked || !key.empty()) break;
  }
  ClearStatusLine(p);
}

PageAnswer WaitForPageKey(Program& p) {
  AlertBeep(p);
  config::OpenTextLibrary(p);
  // The click that opened the help, or turned the last page, may still be
  // held: only a press after its release turns this page, so each click
  // turns exactly one.
  MouseSample sample = SampleMouse(p.toolkit);
  ShowStatus(p, GetTextLine(p, kPagePromptLine));
  for (;;) {
    const std::string key = p.machine.InKey();
    if (key.size() == 1 && key[0] == platform::keys::kEsc) return kLeaveHelp;
    if (key == std::string(1, platform::keys::kBackspace) ||
        key == platform::keys::Extended(platform::keys::kPgUp)) {
      return kPreviousPage;
    }
    if (sample.left_pressed || !key.empty()) return kNextPage;
    if (sample.right_pressed) return kLeaveHelp;
    p.machine.WaitStepsUntilInput(kPromptPollTicks, kEndlessSteps);
    sample = SampleMouse(p.toolkit);
  }
}

}  // namespace lk::core
