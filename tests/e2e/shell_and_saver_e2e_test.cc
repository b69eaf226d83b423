// The DOS shell and the screen saver end to end: build/lantkit in a
// pseudo-terminal on a prepared installation, with /bin/sh as the command
// interpreter, driven as a sysop drives it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

constexpr std::string_view kPrompt = "lk-shell$ ";

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct ShellAndSaverE2eTest : ::testing::Test {
  ShellAndSaverE2eTest() { MakeProgramHome(c, ClockOptions()); }
  PtyOptions Options() {
    return {{},
            XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK", "SHELL=/bin/sh",
                              "PS1=" + std::string(kPrompt)})};
  }
  static bool MainScreenShows(const PtySession& s) {
    return s.screen().alternate_screen() &&
           s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  // The sysop's own line discipline, as the terminal had it before the start.
  static void ExpectOwnModes(const PtySession& s) {
    const termios now = s.Modes();
    const tcflag_t kLineModes = ICANON | ECHO | ISIG;
    EXPECT_EQ(now.c_lflag & kLineModes, s.initial_modes().c_lflag & kLineModes);
    EXPECT_EQ(now.c_iflag & ICRNL, s.initial_modes().c_iflag & ICRNL);
    EXPECT_EQ(now.c_oflag & OPOST, s.initial_modes().c_oflag & OPOST);
  }
  static void ExpectCleanExitInOwnModes(PtySession& s) {
    ExpectCleanExit(s);
    ExpectOwnModes(s);
  }
  // Output that arrived since `from` holds the text (as the frame's bytes).
  static bool SentSince(const PtySession& s, std::size_t from, std::string_view text) {
    return s.output().find(text, from) != std::string::npos;
  }

  testing::TempFolder c;
};

TEST_F(ShellAndSaverE2eTest, TheShellRunsBelowItsBannerAndExitComesBack) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("s");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(6).starts_with(kPrompt); })) << s.output();
  EXPECT_TRUE(s.screen().RowText(1).starts_with("╒════"));
  const std::string bar = "│";
  EXPECT_EQ(s.screen().RowText(2), bar + Blanks(32) + "Lanternkit" + Blanks(34) + bar + Blanks(2));
  EXPECT_EQ(s.screen().RowText(3), bar + Blanks(32) + "DOS  Shell" + Blanks(34) + bar + Blanks(2));
  EXPECT_NE(s.screen().RowText(4).find("Type EXIT to return to Lanternkit!"), std::string::npos);
  EXPECT_TRUE(s.screen().RowText(5).starts_with("╘════"));
  EXPECT_EQ(s.screen().At(3, 34).fg, 11);  // the banner in yellow
  // The terminal as the sysop's shell expects it.
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_EQ(s.screen().mouse_mode(), 0);
  EXPECT_TRUE(s.screen().cursor_visible());
  ExpectOwnModes(s);

  s.Send("echo from-the-shell\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(7).starts_with("from-the-shell"); }))
      << s.output();
  s.Send("exit\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s) && s.screen().mouse_mode() != 0; }))
      << s.output();
  EXPECT_FALSE(s.screen().Contains("DOS  Shell"));
  // The clock comes back in the menu bar.
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(1).substr(71, 1) == ":"; }));
  s.Send("\x1b");
  ExpectCleanExitInOwnModes(s);
}

// A shell with job control that is killed never hands the terminal back to
// the program's process group; the program takes it back itself.
TEST_F(ShellAndSaverE2eTest, AKilledShellStillLeadsBackToTheMainScreen) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("s");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(6).starts_with(kPrompt); })) << s.output();
  s.Send("kill -KILL $$\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("\x1b");
  ExpectCleanExitInOwnModes(s);
}

// "s" and a command typed on at once arrive in one read: the command was for
// the shell and must not come back as main-screen keys ("e" would open the
// editor prompt and "vi" Enter would store VI as the editor).
TEST_F(ShellAndSaverE2eTest, KeysTypedOnAfterTheShellKeyAreNotTakenAfterTheShell) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("sevi\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(6).starts_with(kPrompt); })) << s.output();
  s.Send("exit\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s) && s.screen().mouse_mode() != 0; }))
      << s.output();
  s.Send("\x1b");
  ExpectCleanExit(s);
  const config::OptionsRecord r = config::DecodeOptions(c.Read("LK/Lantkit.opt"));
  EXPECT_EQ(config::RawText(r.EditorProgram), std::string(8, '\0'));
}

TEST_F(ShellAndSaverE2eTest, TheMouseOnTheBottomLeftCellStartsTheSaverAndAKeyEndsIt) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.SendMouse(35, 25, 1);  // moved there, no button
  ASSERT_TRUE(s.WaitForText("Lanternkit Package v1.0")) << s.output();
  EXPECT_FALSE(s.screen().Contains("[ESC] Exit"));
  const std::size_t before_key = s.output().size();
  s.Send("x");
  // The main screen comes back (and, with the mouse still resting there, the
  // saver a moment later): its status line is sent again.
  ASSERT_TRUE(s.WaitFor([&] { return SentSince(s, before_key, "] HotKeys Help"); })) << s.output();
  s.SendMouse(35, 12, 40);  // away from the corner
  ASSERT_TRUE(s.WaitFor([&] {
    return MainScreenShows(s) && !s.screen().Contains("Lanternkit Package v1.0");
  })) << s.output();
  // The key only woke the screen: nothing opened, the program runs on.
  EXPECT_FALSE(s.screen().Contains("Menu Help"));
  s.Send("\x1b");
  ExpectCleanExitInOwnModes(s);
}

}  // namespace
}  // namespace lk::e2e
