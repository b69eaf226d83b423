#include "utilities/dos_shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/options_record.h"
#include "core/core_session.h"
#include "platform/dos/dos_error.h"
#include "platform/machine/colors.h"
#include "platform/machine/cp437.h"
#include "platform/machine/program_exit.h"

namespace lk::utilities {
namespace {

using platform::MakeAttributeByte;
using platform::operator""_cp437;

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The five banner lines, built from their parts as a reader of the banner
// would count them.
std::vector<std::string> Banner(std::string_view middle, int before, int after) {
  const std::string bar(1, '\xB3');  // │
  return {
      std::string("\xD5") + Repeat("\xCD", 76) + "\xB8",  // ╒ ═ ╕
      bar + Blanks(32) + "Lanternkit" + Blanks(34) + bar,
      bar + Blanks(before) + std::string(middle) + Blanks(after) + bar,
      bar + Blanks(21) + "Type EXIT to return to Lanternkit!" + Blanks(21) + bar,
      std::string("\xD4") + Repeat("\xCD", 76) + "\xBE",  // ╘ ═ ╛
  };
}

// What the screen and the program were like while the interpreter ran.
struct SeenDuringTheRun {
  std::vector<std::string> rows;
  std::uint8_t banner_attr = 0;
  std::uint8_t output_attr = 0;
  int cursor_row = 0;
  int cursor_col = 0;
  bool clock_installed = true;
  bool mouse_visible = true;
  int kept_rows = 0;
};

struct ShellSession : testing::CoreSession {
  explicit ShellSession(bool super_shell) {
    config::OptionsRecord r = config::DecodeOptions(c.Read("LK/Lantkit.opt"));
    config::SetOptionFlag(r, config::kSuperShell, super_shell);
    c.Write("LK/Lantkit.opt", config::EncodeOptions(r));
    children.on_run = [this](const platform::ChildRun&) {
      platform::Screen& sc = screen();
      for (int row = 1; row <= 6; ++row) seen.rows.push_back(sc.Text(row, 1, 78));
      seen.banner_attr = sc.AttrAt(3, 40);
      seen.output_attr = sc.Attribute();
      seen.cursor_row = sc.CursorRow();
      seen.cursor_col = sc.CursorCol();
      seen.clock_installed = p.clock.installed;
      seen.mouse_visible = machine.MouseVisible();
      seen.kept_rows = host.kept_rows();
    };
  }
  SeenDuringTheRun seen;
};

TEST(DosShellTest, TheBannerAboveTheInterpreter) {
  struct Case {
    const char* what;
    bool super_shell;
    std::string command;
    std::vector<std::string> banner;
  };
  const std::vector<Case> cases = {
      {"ordinary", false, "", Banner("DOS  Shell", 32, 34)},
      {"super", true, "", Banner("Super  Shell", 31, 33)},
      {"a command takes the ordinary shell", true, "dir /w", Banner("DOS  Shell", 32, 34)},
  };
  for (const Case& c : cases) {
    ShellSession s(c.super_shell);
    s.machine.ShowMouse();
    DosShell(s.p, c.command);
    ASSERT_EQ(s.children.runs().size(), 1u) << c.what;
    EXPECT_EQ(s.children.runs()[0], (platform::ChildRun{true, "", c.command})) << c.what;
    ASSERT_EQ(s.seen.rows.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
      ASSERT_EQ(c.banner[i].size(), 78u);
      EXPECT_EQ(s.seen.rows[i], c.banner[i]) << c.what << " line " << i + 1;
    }
    EXPECT_EQ(s.seen.rows[5], Blanks(78)) << c.what;
    EXPECT_EQ(s.seen.banner_attr, MakeAttributeByte(platform::kYellow, platform::kBlack)) << c.what;
    EXPECT_EQ(s.seen.output_attr, MakeAttributeByte(platform::kBrightWhite, platform::kBlack))
        << c.what;
    EXPECT_EQ(s.seen.cursor_row, 6) << c.what;
    EXPECT_EQ(s.seen.cursor_col, 1) << c.what;
    EXPECT_FALSE(s.seen.clock_installed) << c.what;
    EXPECT_FALSE(s.seen.mouse_visible) << c.what;
    EXPECT_EQ(s.seen.kept_rows, 5) << c.what << ": the banner stays above the output";
    // Back: the terminal taken back once, the banner still up, clock and
    // mouse cursor left for the caller.
    EXPECT_EQ(s.host.releases(), 1) << c.what;
    EXPECT_EQ(s.host.reclaims(), 1) << c.what;
    EXPECT_EQ(s.screen().Text(3, 1, 78), c.banner[2]) << c.what;
    EXPECT_FALSE(s.p.clock.installed) << c.what;
    EXPECT_FALSE(s.machine.MouseVisible()) << c.what;
    EXPECT_FALSE(s.host.tones().empty()) << c.what << ": the beep";
  }
}

// A stopped interpreter is handed on to the platform while the terminal is
// still away; the shell goes on afterwards as before.
TEST(DosShellTest, AStoppedInterpreterGoesToThePlatformWhileItHasTheTerminal) {
  ShellSession s(false);
  s.children.stops = 1;
  DosShell(s.p, "");
  EXPECT_EQ(s.host.suspends(), 1);
  EXPECT_EQ(s.host.releases(), 1);
  EXPECT_EQ(s.host.reclaims(), 1);
}

TEST(DosShellTest, TheSettingIsReadFromTheFileAtEveryShell) {
  ShellSession s(false);
  DosShell(s.p, "");
  EXPECT_EQ(s.seen.rows[2], Banner("DOS  Shell", 32, 34)[2]);
  config::OptionsRecord r = config::DecodeOptions(s.c.Read("LK/Lantkit.opt"));
  config::SetOptionFlag(r, config::kSuperShell, true);  // another program switched it
  s.c.Write("LK/Lantkit.opt", config::EncodeOptions(r));
  s.seen = {};
  DosShell(s.p, "");
  EXPECT_EQ(s.seen.rows[2], Banner("Super  Shell", 31, 33)[2]);
}

TEST(DosShellTest, AnInterpreterThatCannotStartIsReportedLoggedAndTheSysopStays) {
  struct Case {
    int code;
    const char* logged;  // the trap's line 1
  } cases[] = {
      {platform::dos_code::kFileNotFound, "File not found:"},
      {platform::dos_code::kOutOfMemory, "Out of memory"},
      {platform::dos_code::kPermissionDenied, "  Permission denied opening file :"},
  };
  for (const Case& c : cases) {
    const int code = c.code;
    ShellSession s(false);
    s.c.Write("LANTKIT.ERR", "earlier\r\n");
    s.children.fail_with = code;
    std::string alert;
    s.machine.SetTickHandler([&] {
      if (auto at = s.screen().Find("did not start")) alert = s.screen().RowText(at->first);
    });
    s.host.KeyAt(5, "\r");
    DosShell(s.p, "");
    EXPECT_NE(alert.find("The command interpreter did not start."), std::string::npos) << code;
    EXPECT_GE(s.host.Elapsed(), 5) << "waits for the sysop's answer";
    EXPECT_EQ(s.host.reclaims(), 1);
    EXPECT_EQ(s.screen().Text(2, 34, 10), "Lanternkit");  // the alert is gone again
    // Appended, header and all, in the root of drive C: (no node directory
    // held); the code line names where the program was, the beep before it.
    const std::string want = "earlier\r\n" + std::string(63, '*') +
                             "\r\n12-22-26 (10:00) Lanternkit v1.0\r\n" + c.logged +
                             "\r\n  Error Code 0:5\r\n";
    EXPECT_EQ(s.c.Read("LANTKIT.ERR"), want) << code;
    EXPECT_FALSE(s.files.IsOpen(5)) << "the log is closed again";
  }
}

TEST(DosShellTest, ALogThatCannotBeWrittenStillLeavesTheSysopInTheProgram) {
  ShellSession s(false);
  config::StoreText(s.p.Node.NodePath, "C:\\NOWHERE");
  s.children.fail_with = platform::dos_code::kFileNotFound;
  s.host.KeyAt(5, "\r");
  DosShell(s.p, "");  // returns: no plain report, no end
  EXPECT_EQ(s.host.reclaims(), 1);
  EXPECT_FALSE(s.c.Exists("NOWHERE"));
  EXPECT_FALSE(s.files.IsOpen(5));
}

// The main loop's road: "s", the interpreter, and back to the repainted main
// screen with the clock on whatever the setting says.
TEST(DosShellTest, BackOnTheMainScreenWithTheClock) {
  for (const bool clock_on : {true, false}) {
    testing::CoreSession s({.clock_on = clock_on});
    s.p.actions.dos_shell = DosShell;
    bool banner_while_running = false;
    s.children.on_run = [&](const platform::ChildRun&) {
      banner_while_running = s.screen().Find("DOS  Shell").has_value();
    };
    // What the sysop sees when he next leaves, two seconds after the shell.
    std::string menu_bar, status_line;
    bool clock_running = false, banner_left = true;
    s.p.actions.show_exit_screen = [&](core::Program& p) {
      menu_bar = s.screen().RowText(1);
      status_line = s.screen().RowText(25);
      clock_running = p.clock.installed;
      banner_left = s.screen().Find("DOS  Shell").has_value();
      platform::EndProgram(0);
    };
    s.host.Key("s");
    s.ExitByStatusLineAt(2);  // leaves the status line as it stands
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(banner_while_running) << clock_on;
    EXPECT_EQ(s.children.runs().size(), 1u);
    EXPECT_EQ(s.host.releases(), 1);
    EXPECT_EQ(s.host.reclaims(), 1);
    EXPECT_TRUE(menu_bar.starts_with("  Applications  Utilities  Help")) << menu_bar;
    EXPECT_EQ(status_line.substr(9, 9), "[F1] Help");
    EXPECT_FALSE(banner_left);
    EXPECT_TRUE(clock_running) << "the clock is on after the shell, even when set off";
    EXPECT_EQ(menu_bar.substr(71, 1), ":") << menu_bar;
  }
}

// Keys typed right after "s", all read in one go, were meant for the
// interpreter: they must not come back as main-screen keys afterwards ("e"
// would open the editor prompt and the rest would become its answer).
TEST(DosShellTest, KeysTypedAheadOfTheInterpreterAreNotTakenAfterIt) {
  testing::CoreSession s;
  s.p.actions.dos_shell = DosShell;
  for (const char* key : {"s", "e", "d", "\r"}) s.host.KeyAt(1, key);
  s.host.KeyAt(3, "\x1b");
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.children.runs().size(), 1u);
  EXPECT_EQ(s.Actions(), (std::vector<std::string>{"exit screen"}));
}

}  // namespace
}  // namespace lk::utilities
