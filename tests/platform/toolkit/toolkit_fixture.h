// A toolkit over the headless platform, with a patterned backdrop so that a
// test can tell whether the screen under a window came back cell for cell.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/headless_host.h"
#include "platform/machine/keys.h"
#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"

namespace lk::platform::testing {

struct ToolkitTest : ::testing::Test {
  HeadlessHost host;
  Machine machine{host};
  Toolkit tk{machine};

  ToolkitTest() {
    // A dialog that waits on after its script ran out fails fast.
    host.SetIdleLimit(30);
  }

  Screen& screen() { return machine.screen(); }

  void PaintBackdrop() {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenCols; ++c) {
        screen().Put(r, c, static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                     static_cast<std::uint8_t>((r + c) % 128));
      }
    }
  }

  // The text of a screen row from a column, trailing blanks removed.
  std::string Trimmed(int row, int col = 1, int length = kScreenCols) {
    std::string t = screen().Text(row, col, length);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  void Press(int scan) { host.Key(keys::Extended(scan)); }
};

}  // namespace lk::platform::testing
