/*
 * Feeds mouse reports to the headless host and checks what the toolkit's calls make of them: cells
 * or driver units, button values and cursor visibility. The press kept in tk.mouse.bar_press
 * outlives a single poll, so in the later tests the order of reports and polls decides the
 * outcome.
 */
#include "platform/toolkit/mouse.h"

#include <gtest/gtest.h>

#include "toolkit_fixture.h"

namespace lk::platform {
namespace {

using testing::ToolkitTest;

struct MouseTest : ToolkitTest {};

TEST_F(MouseTest, PollMouseGivesCellsAndDosBooleans) {
  host.Mouse(7, 12, true, false);
  int row = 0, col = 0, left = 0, right = 0;
  PollMouse(tk, row, col, left, right);
  EXPECT_EQ(std::make_tuple(row, col, left, right), std::make_tuple(7, 12, kYes, kNo));
  host.Mouse(7, 12, false, true);
  PollMouse(tk, row, col, left, right);
  EXPECT_EQ(std::make_tuple(left, right), std::make_tuple(kNo, kYes));
}

TEST_F(MouseTest, ReadMouseStateIsInDriverUnits) {
  host.Mouse(23, 79, true);
  int left = 0, right = 0, x = 0, y = 0;
  ReadMouseState(tk, left, right, x, y);
  // Driver units count from 0 in steps of 8, with x taken from the column: column 79 gives 78 * 8
  // = 624 and row 23 gives 22 * 8 = 176.
  EXPECT_EQ(std::make_tuple(left, right, x, y), std::make_tuple(kYes, kNo, 78 * 8, 22 * 8));
  // The viewer's conversion back gives the cell.
  EXPECT_EQ(y / 8 + 1, 23);
  EXPECT_EQ(x / 8 + 1, 79);
}

TEST_F(MouseTest, WithoutReportsBothButtonsReadReleased) {
  int row = 0, col = 0, left = 1, right = 1;
  PollMouse(tk, row, col, left, right);
  EXPECT_EQ(std::make_tuple(left, right), std::make_tuple(kNo, kNo));
  // Both started at 0, so these pass only if the poll stores a position even when nothing was
  // reported.
  EXPECT_GE(row, 1);
  EXPECT_GE(col, 1);
}

TEST_F(MouseTest, ShowHideAndResetAreBookkeeping) {
  ShowMouse(tk);
  EXPECT_TRUE(machine.MouseVisible());
  HideMouse(tk);
  EXPECT_FALSE(machine.MouseVisible());
  ShowMouse(tk);
  host.Mouse(1, 5, true);
  int row, col, left, right;
  PollMouse(tk, row, col, left, right);
  ASSERT_TRUE(tk.mouse.bar_press.has_value());
  ResetMouse(tk);
  EXPECT_FALSE(machine.MouseVisible());
  EXPECT_FALSE(tk.mouse.bar_press.has_value());
}

TEST_F(MouseTest, OnlyAFreshLeftPressOnRowOneIsKeptForTheBar) {
  int row, col, left, right;
  host.Mouse(1, 5, true);
  PollMouse(tk, row, col, left, right);
  host.Mouse(1, 5, false);
  PollMouse(tk, row, col, left, right);
  ASSERT_TRUE(tk.mouse.bar_press.has_value());  // kept past the release
  EXPECT_EQ(tk.mouse.bar_press->col, 5);
  host.Mouse(9, 9, true);
  PollMouse(tk, row, col, left, right);
  EXPECT_FALSE(tk.mouse.bar_press.has_value());  // a later press elsewhere wins
  // Without this polled release the next press would not be fresh, and its absence would prove
  // nothing about ReadMouse.
  host.Mouse(9, 9, false);
  PollMouse(tk, row, col, left, right);
  // The toolkit's own readings never count as presses for the bar.
  host.Mouse(1, 5, true);
  ReadMouse(tk);
  EXPECT_FALSE(tk.mouse.bar_press.has_value());
}

}  // namespace
}  // namespace lk::platform
