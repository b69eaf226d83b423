#include "core/status_prompts.h"

#include <string>

#include "base/alert_beep.h"
#include "base/mouse_sample.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "config/text_library_open.h"
#include "platform/machine/keys.h"
#include "system/clock.h"

namespace lk::core {

void PressAnyKey(Program& p) {
  AlertBeep(p);
  const MouseSample reference = SampleMouse(p.toolkit);
  ShowStatus(p, "Press a key to continue");
  platform::Screen& s = p.machine.screen();
  for (int count = 1; count <= kPressAnyKeyCounts; ++count) {
    const std::string key = p.machine.InKey();
    s.Locate(25, 1);
    s.Print(" " + std::to_string(count) + " ", false);
    bool moved = false;
    for (int poll = 0; poll < kPressAnyKeyPolls; ++poll) {
      system::WaitTicks(p.clock, kPromptPollTicks);
      moved = SampleMouse(p.toolkit).ButtonsDiffer(reference);
      if (moved || !key.empty()) break;
    }
    if (moved || !key.empty()) break;
  }
  ClearStatusLine(p);
}

PageAnswer WaitForPageKey(Program& p) {
  AlertBeep(p);
  config::OpenTextLibrary(p);
  const MouseSample reference = SampleMouse(p.toolkit);
  // Compared against the first reading, so a button held down when the page
  // opens turns it at once: holding the left button flips through the pages.
  MouseSample current;
  ShowStatus(p, GetTextLine(p, kPagePromptLine));
  for (;;) {
    const std::string key = p.machine.InKey();
    if (key.size() == 1 && key[0] == platform::keys::kEsc) return kLeaveHelp;
    if (current.left != reference.left || !key.empty()) return kNextPage;
    if (current.right != reference.right) return kLeaveHelp;
    system::WaitTicks(p.clock, kPromptPollTicks);
    current = SampleMouse(p.toolkit);
  }
}

}  // namespace lk::core
