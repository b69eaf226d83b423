// Children that stop or leave the terminal's modes set, end to end: the real
// program in a pseudo-terminal, under a sysop's bash with job control or
// alone as the terminal's session leader (no job control), with /bin/sh as
// the DOS shell and stand-in editors that stop or garble the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

constexpr std::string_view kSysopPrompt = "sysop$ ";
constexpr std::string_view kDosPrompt = "lk-shell$ ";
// Insert mode, origin mode, a scroll region of rows 3 to 12, autowrap off,
// keypad and cursor-key modes, bracketed paste, mouse reports, the line-drawing
// set shifted in and the cursor hidden.
constexpr std::string_view kGarble =
    "\\033[4h\\033[?6h\\033[3;12r\\033[?7l\\033[?1h\\033=\\033[?2004h\\033[?1000h\\033)0\\016"
    "\\033[?25l";

struct StoppedChildrenE2eTest : ::testing::Test {
  StoppedChildrenE2eTest() {
    config::OptionsRecord options = QuietOptions();
    config::StoreText(options.EditorProgram, "EDITOR");
    config::StoreText(options.ViewerProgram, "@INT");
    MakeProgramHome(c, options);
    c.Write("DOCS/A.TXT", "text");
  }
  // The stand-in editor on the PATH, outside the mapped drive.
  void Editor(const std::string& script) {
    bin.Write("editor", "#!/bin/sh\n" + script);
    chmod(bin.PathOf("editor").c_str(), 0755);
  }
  std::vector<std::string> Environment() {
    std::vector<std::string> env =
        XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK", "SHELL=/bin/sh",
                          "PS1=" + std::string(kDosPrompt), "MARK=" + bin.PathOf("mark")});
    for (std::string& e : env) {
      if (e.starts_with("PATH=")) e = "PATH=" + bin.str() + ":" + e.substr(5);
    }
    return env;
  }
  // The program alone on the terminal: it leads the terminal's session and
  // nobody above it does job control.
  PtyOptions Alone() { return {{}, Environment()}; }
  // The program started from the sysop's bash with job control.
  PtyOptions UnderBash() {
    PtyOptions o{{"--norc", "--noprofile", "-i"}, Environment()};
    o.env.push_back("PS1=" + std::string(kSysopPrompt));
    o.program = "/bin/bash";
    return o;
  }
  static void StartFromBash(PtySession& s) {
    ASSERT_TRUE(s.WaitForText(kSysopPrompt)) << s.output();
    s.Send("PS1='" + std::string(kDosPrompt) + "' '" LK_BINARY_DIR "/lantkit'\r");
  }

  static bool MainScreenShows(const PtySession& s) {
    return s.screen().alternate_screen() &&
           s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).starts_with("  Applications  Utilities  Help");
  }
  static bool LastRowStarts(const PtySession& s, std::string_view text) {
    for (int row = 25; row >= 1; --row) {
      const std::string line = s.screen().RowText(row);
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      return line.starts_with(text);
    }
    return false;
  }
  // The terminal as the sysop's own shell expects it (whose line editor
  // has the line modes its own way while it reads).
  static void ExpectSysopsTerminal(const PtySession& s) {
    EXPECT_FALSE(s.screen().alternate_screen());
    EXPECT_EQ(s.screen().mouse_mode(), 0);
    EXPECT_TRUE(s.screen().cursor_visible());
  }
  static std::string Rows(const PtySession& s) {
    std::string out;
    for (int row = 1; row <= 25; ++row) out += s.screen().RowText(row) + "|\n";
    return out;
  }
  // From the main screen to the editor on C:\DOCS\A.TXT.
  static void OpenTheEditor(PtySession& s) {
    s.Send("f");
    ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
    s.Send("C:\\DOCS\\*.TXT\r");
    ASSERT_TRUE(s.WaitForText("File List")) << s.output();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText("Edit or View File:")) << s.output();
    s.Send("\r");
  }
  static bool BackInFileMaintenance(const PtySession& s) {
    return s.screen().alternate_screen() && s.screen().Contains("Enter a file specification:") &&
           !s.screen().Contains("File List");
  }

  testing::TempFolder c;
  testing::TempFolder bin;
};

// The DOS shell stopped under a job-control shell: the sysop's prompt comes
// back in a sane terminal, and `fg` gives the DOS shell the terminal again.
TEST_F(StoppedChildrenE2eTest, AStoppedDosShellGivesTheSysopHisShellAndFgGoesOn) {
  PtySession s(UnderBash());
  StartFromBash(s);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("s");
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kDosPrompt); })) << s.output();
  s.Send("kill -STOP $$\r");
  ASSERT_TRUE(s.WaitFor([&] {
    return s.screen().Contains("Stopped") && LastRowStarts(s, kSysopPrompt);
  })) << s.output();
  ExpectSysopsTerminal(s);

  s.Send("fg\r");
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kDosPrompt); })) << s.output();
  s.Send("echo dos-shell-$((40 + 2))\r");
  ASSERT_TRUE(s.WaitForText("dos-shell-42")) << s.output();
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kDosPrompt); })) << s.output();
  s.Send("exit\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s) && s.screen().mouse_mode() != 0; }))
      << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kSysopPrompt); })) << Rows(s);
  ExpectSysopsTerminal(s);
  s.Send("exit\r");
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
}

// Nobody could continue a stopped program here, so the DOS shell is continued.
TEST_F(StoppedChildrenE2eTest, WithoutJobControlTheStoppedDosShellIsContinued) {
  PtySession s(Alone());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("s");
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kDosPrompt); })) << s.output();
  s.Send("kill -STOP $$\r");
  ASSERT_TRUE(s.WaitFor([&] {
    return LastRowStarts(s, kDosPrompt) && s.screen().Contains("STOP");
  })) << s.output();
  s.Send("echo dos-shell-$((40 + 2))\r");
  ASSERT_TRUE(s.WaitForText("dos-shell-42")) << s.output();
  s.Send("exit\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s) && s.screen().mouse_mode() != 0; }))
      << s.output();
  s.Send("\x1b");
  ExpectCleanExit(s);
}

// The editor of file maintenance stops itself (as one does on Ctrl-Z, or
// when something sends it SIGSTOP): the same, and once continued it finishes
// its work and file maintenance comes back.
TEST_F(StoppedChildrenE2eTest, AStoppedEditorGivesTheSysopHisShellAndFgFinishesIt) {
  Editor("kill -STOP $$\necho \"$1\" > \"$MARK\"\n");
  PtySession s(UnderBash());
  StartFromBash(s);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  OpenTheEditor(s);
  ASSERT_TRUE(s.WaitFor([&] {
    return s.screen().Contains("Stopped") && LastRowStarts(s, kSysopPrompt);
  })) << s.output();
  ExpectSysopsTerminal(s);
  EXPECT_FALSE(std::filesystem::exists(bin.PathOf("mark")));
  s.Send("fg\r");
  ASSERT_TRUE(s.WaitFor([&] { return BackInFileMaintenance(s); })) << s.output();
  EXPECT_EQ(bin.Read("mark"), c.PathOf("DOCS/A.TXT") + "\n");
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kSysopPrompt); })) << Rows(s);
  s.Send("exit\r");
  ASSERT_TRUE(s.WaitExit());
}

// What a child leaves set does not outlive it: the main screen comes back
// whole, and after the program the sysop's own shell writes as it should.
// The probe, typed at the sysop's prompt, shows each mode by where its text
// lands: insert mode would keep "A" ("XAB"), origin mode and the scroll
// region would move row 2, autowrap off would lose the 5 zeros past column 80,
// and a region of rows 3-12 would not scroll the whole screen at row 25.
TEST_F(StoppedChildrenE2eTest, ModesAChildLeavesSetAreResetOnReturnAndAtTheEnd) {
  struct Road {
    const char* what;
    bool editor;
  } roads[] = {{"the DOS shell", false}, {"a killed editor", true}};
  // Each road on its own: a failed wait in one ends only that one.
  const auto take = [&](const Road& road) {
    SCOPED_TRACE(road.what);
    Editor("printf '" + std::string(kGarble) + "'\nkill -KILL $$\n");
    PtySession s(UnderBash());
    StartFromBash(s);
    ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
    if (road.editor) {
      OpenTheEditor(s);
      ASSERT_TRUE(s.WaitFor([&] { return BackInFileMaintenance(s); })) << s.output();
      EXPECT_TRUE(s.screen().RowText(1).starts_with("  Applications  Utilities  Help"));
      s.Send("\x1b");
    } else {
      s.Send("s");
      ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kDosPrompt); })) << s.output();
      s.Send("printf '" + std::string(kGarble) + "'; exit\r");
    }
    ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s) && s.screen().mouse_mode() != 0; }))
        << s.output();
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitFor([&] { return LastRowStarts(s, kSysopPrompt); })) << s.output();
    EXPECT_EQ(s.screen().mouse_mode(), 0);
    EXPECT_TRUE(s.screen().cursor_visible());
    s.Send(
        "printf '\\033[2J\\033[2;1HAB\\033[2;1HX\\033[5;1H%085d\\033[25;1H\\nZ' 0; read "
        "-r\r");
    ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(25).starts_with("Z "); })) << s.output();
    EXPECT_EQ(s.screen().RowText(1), "XB" + std::string(78, ' '));
    EXPECT_EQ(s.screen().RowText(4), std::string(80, '0'));
    EXPECT_EQ(s.screen().RowText(5), "00000" + std::string(75, ' '));
    s.Send("\rexit\r");
    ASSERT_TRUE(s.WaitExit());
  };
  for (const Road& road : roads) take(road);
}

}  // namespace
}  // namespace lk::e2e
