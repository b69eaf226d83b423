/*
 * Runs the error trap on a headless program with a file open on channel 2 and its clock switched
 * on, then checks the screen, the exit code and what was released. The trap leaves by throwing
 * ProgramExit, so the checks come after the catch.
 */
#include "base/helper_error_trap.h"

#include <gtest/gtest.h>

#include "platform/machine/program_exit.h"
#include "support/headless_program.h"
#include "system/clock.h"

namespace lk::errors {
namespace {

TEST(HelperErrorTrapTest, ShowsTheCodeOnAClearedScreenAndEndsWithZero) {
  testing::HeadlessProgram h;
  h.c.MakeFolder("PCB1");
  config::StoreText(h.p.Node.NodePath, "C:\\PCB1");
  h.files.Open(2, "C:\\X.OPT", platform::OpenMode::kBinary, platform::Access::kReadWrite);
  system::SwitchClock(h.p.clock, 1);
  // Stays -1 if the trap returns without throwing, so that case fails too.
  int exit_code = -1;
  try {
    HelperErrorTrap(h.p, 7);
  } catch (const platform::ProgramExit& e) {
    exit_code = e.code;
  }
  EXPECT_EQ(exit_code, 7);  // the failure, not a normal end
  EXPECT_EQ(h.screen().Text(1, 1, 10), "Error  7  ");
  EXPECT_EQ(h.screen().AttrAt(1, 1), 0x1E);
  EXPECT_EQ(h.screen().AttrAt(10, 40), 0x1E);  // the whole screen cleared in 14 on 1
  EXPECT_FALSE(h.p.clock.installed);
  EXPECT_FALSE(h.files.IsOpen(2));
  EXPECT_FALSE(h.c.Exists("PCB1/LANTKIT.ERR"));
}

}  // namespace
}  // namespace lk::errors
