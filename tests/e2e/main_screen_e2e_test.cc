// The real program's main screen end to end: build/lantkit started in a
// pseudo-terminal on a prepared installation (drive C: on a temporary folder,
// the program home C:\LK\ with the built text library and a valid options
// file), driven by keys and mouse reports as a terminal sends them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

struct MainScreenE2eTest : ::testing::Test {
  MainScreenE2eTest() { MakeProgramHome(c, ClockOptions()); }
  PtyOptions Options() {
    return {{}, XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})};
  }
  static bool MainScreenShows(const PtySession& s) {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }

  testing::TempFolder c;
};

TEST_F(MainScreenE2eTest, MenuBarDateClockAndStatusLineThenEscLeaves) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  // The clock draws itself a moment after the first frame.
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(1).substr(71, 1) == ":"; }));
  const std::string bar = s.screen().RowText(1);
  EXPECT_EQ(bar.substr(0, 31), "  Applications  Utilities  Help");
  // "Month dd, yyyy" from column 45, the clock "hh:mm:ssxm" from column 70.
  EXPECT_NE(bar.substr(44, 20).find(", 20"), std::string::npos) << bar;
  const std::string clock = bar.substr(69, 10);
  EXPECT_EQ(clock[2], ':') << clock;
  EXPECT_EQ(clock[5], ':') << clock;
  EXPECT_TRUE(clock.ends_with("am") || clock.ends_with("pm")) << clock;
  EXPECT_EQ(s.screen().At(1, 73).fg, 11);  // yellow: bright ANSI 3
  const std::string status = s.screen().RowText(25);
  EXPECT_EQ(status.substr(9, 9), "[F1] Help");
  EXPECT_EQ(status.substr(29, 17), "[F2] HotKeys Help");
  EXPECT_EQ(status.substr(59, 10), "[ESC] Exit");
  EXPECT_EQ(status.substr(1, 2), "DS");
  EXPECT_TRUE(s.screen().Contains("Lanternkit  Package"));
  s.Send("\x1b");
  ExpectCleanExit(s);
  // The exit screen's words stay on the terminal's own screen afterwards.
  EXPECT_TRUE(s.screen().Contains("Lanternkit has ended.")) << s.output();
}

TEST_F(MainScreenE2eTest, F1OpensTheMenuHelpAndEscClosesIt) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("\x1bOP");  // F1
  ASSERT_TRUE(s.WaitForText("Menu Help")) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Menu Help") && MainScreenShows(s); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

TEST_F(MainScreenE2eTest, AClickOnF2OfTheStatusLineOpensTheHotKeysHelp) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.SendMouse(0, 25, 31, true);
  s.SendMouse(0, 25, 31, false);
  ASSERT_TRUE(s.WaitForText("Hot Keys")) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Hot Keys") && MainScreenShows(s); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

// A terminal larger than the screen: the blank cells below the status line
// are not the status line. A click under "[ESC] Exit" ends nothing, and the
// pointer resting under the bottom-left cell starts no saver (which would
// swallow the F5 that follows).
TEST_F(MainScreenE2eTest, ClicksAndRestsBelowTheScreenDoNothing) {
  PtyOptions o = Options();
  o.rows = 30;
  o.cols = 100;
  PtySession s(o);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.SendMouse(0, 28, 62, true);
  s.SendMouse(0, 28, 62, false);
  s.SendMouse(35, 30, 1);
  s.Send("\x1b[15~");  // F5
  ASSERT_TRUE(s.WaitForText("About Lanternkit")) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("About Lanternkit"); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

TEST_F(MainScreenE2eTest, AClickOnAMenuTitleOpensItAndAClickChoosesAnItem) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  const int help_col = static_cast<int>(s.screen().RowText(1).find("Help")) + 1;
  s.SendMouse(0, 1, help_col, true);
  s.SendMouse(0, 1, help_col, false);
  ASSERT_TRUE(s.WaitForText("HotKeys          F2")) << s.output();
  // The pull-down lists its items from row 3: item 2 is "HotKeys".
  int row = 0;
  for (int r = 2; r <= 10 && row == 0; ++r) {
    if (s.screen().RowText(r).find("HotKeys          F2") != std::string::npos) row = r;
  }
  ASSERT_GT(row, 0);
  const int col = static_cast<int>(s.screen().RowText(row).find("HotKeys")) + 1;
  s.SendMouse(0, row, col, true);
  s.SendMouse(0, row, col, false);
  ASSERT_TRUE(s.WaitForText("Hot Keys")) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

// The clock's digits move on while the program polls; waiting for them to
// change lets the program look at the mouse for a while (two changes: a
// second or more) without timing anything here.
void LetTheClockChange(PtySession& s, int times) {
  for (int i = 0; i < times; ++i) {
    const std::string clock = s.screen().RowText(1).substr(69, 10);
    ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(1).substr(69, 10) != clock; }));
  }
}

constexpr std::string_view kMenuHelpPage1 = "The top row holds three menus";
constexpr std::string_view kMenuHelpPage2 = "Then come the questions common to all nodes";

TEST_F(MainScreenE2eTest, AHeldClickOnF1LeavesTheMenuHelpOnItsFirstPage) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.SendMouse(0, 25, 11, true);  // pressed, and held
  ASSERT_TRUE(s.WaitForText(kMenuHelpPage1)) << s.output();
  LetTheClockChange(s, 2);
  EXPECT_TRUE(s.screen().Contains(kMenuHelpPage1));
  s.SendMouse(0, 25, 11, false);
  LetTheClockChange(s, 1);
  EXPECT_TRUE(s.screen().Contains(kMenuHelpPage1));
  // A click with press and release in one read turns one page.
  s.SendMouse(0, 12, 40, true);
  s.SendMouse(0, 12, 40, false);
  ASSERT_TRUE(s.WaitForText(kMenuHelpPage2)) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Menu Help") && MainScreenShows(s); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

TEST_F(MainScreenE2eTest, AHeldClickOnF2KeepsTheHotKeysHelpUntilTheNextClick) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.SendMouse(0, 25, 31, true);
  ASSERT_TRUE(s.WaitForText("Hot Keys")) << s.output();
  LetTheClockChange(s, 2);
  EXPECT_TRUE(s.screen().Contains("Hot Keys"));
  s.SendMouse(0, 25, 31, false);
  // Clicked again on the "F2": the help closes and does not open again.
  s.SendMouse(0, 25, 31, true);
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Hot Keys"); })) << s.output();
  LetTheClockChange(s, 2);
  s.SendMouse(0, 25, 31, false);
  EXPECT_FALSE(s.screen().Contains("Hot Keys"));
  EXPECT_TRUE(MainScreenShows(s));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

// A newcomer's first start: no options file yet, so the first-run alert comes
// up; "Continue" writes the new options file, the first-run dialogs follow
// (each left with Esc here, once it shows) and then the main screen.
TEST_F(MainScreenE2eTest, AFirstStartAsksFirstThenWritesTheOptionsFile) {
  std::filesystem::remove(c.path() / "LK/Lantkit.opt");
  PtySession s(Options());
  ASSERT_TRUE(s.WaitForText("Continue")) << s.output();
  EXPECT_TRUE(s.screen().Contains("Quit"));
  s.Send("\r");
  for (const char* dialog :
       {"Text editor program", "Text viewer program", "Idle Minutes", "Memory Display is OFF",
        "Sound is OFF", "Select Tone", "Super Shell is OFF", "Clock display is OFF",
        "24 Hour Clock is OFF", "Clock Seconds display is OFF", "ADD NEW nodes?",
        "PCBoard Node Directory", "Path to all BLTs"}) {
    ASSERT_TRUE(s.WaitForText(dialog)) << dialog << "\n" << s.output();
    s.Send("\x1b");
  }
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  const std::string options = c.Read("LK/LANTKIT.OPT");
  ASSERT_EQ(options.size(), 285u);
  EXPECT_EQ(options.substr(0, 5), "v1.0 ");
  s.Send("\x1b");
  ExpectCleanExit(s);
}

}  // namespace
}  // namespace lk::e2e
