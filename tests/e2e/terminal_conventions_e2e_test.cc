// The real program's main screen on the terminals a sysop meets: what each
// TERM, locale and NO_COLOR gets (colours, glyphs, keys, mouse), resizing and
// Ctrl-Z, each read back through an emulated terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// What a terminal shows of the status line's bright red "F1" on blue.
enum class Colours { k16, k8, kNone };

struct Terminal {
  const char* term;
  const char* lang;
  const char* no_color;  // nullptr: NO_COLOR unset
  Colours colours;
  bool utf8;
  const char* f1;  // the terminal's F1 key
};

constexpr Terminal kXterm{"xterm-256color", "C.UTF-8", nullptr, Colours::k16, true, "\x1bOP"};

std::string Describe(const Terminal& t) {
  return std::string("TERM=") + t.term + " LANG=" + t.lang +
         (t.no_color ? std::string(" NO_COLOR=") + t.no_color : "");
}

// The parameters of every SGR sequence in the output.
std::vector<std::vector<int>> SgrParameters(const std::string& out) {
  std::vector<std::vector<int>> all;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 2)) {
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::vector<int> params;
    for (std::size_t p = at + 2; p < end;) {
      const std::size_t semi = std::min(out.find(';', p), end);
      params.push_back(semi > p ? std::atoi(out.substr(p, semi - p).c_str()) : 0);
      p = semi + 1;
    }
    all.push_back(std::move(params));
  }
  return all;
}

bool IsColourParameter(int p) { return (p >= 30 && p <= 49) || (p >= 90 && p <= 107); }

struct TerminalConventionsE2eTest : ::testing::Test {
  TerminalConventionsE2eTest() { MakeProgramHome(c, QuietOptions()); }
  PtyOptions Options(const Terminal& t, int rows = 25, int cols = 80) {
    std::vector<std::string> env = {
        std::string("TERM=") + t.term,
        std::string("LANG=") + t.lang,
        "HOME=/tmp",
        std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "LANTKIT_DRIVES=C=" + c.str(),
        "LANTKIT=C:\\LK"};
    if (t.no_color) env.push_back(std::string("NO_COLOR=") + t.no_color);
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      env.push_back(std::string("ASAN_OPTIONS=") + asan);
    return {{}, std::move(env), rows, cols};
  }
  static bool MainScreenShows(const PtySession& s, int status_row = 25) {
    return s.screen().RowText(status_row).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  // Esc leaves; the cursor shows again besides.
  static void ExpectEscLeavesCleanly(PtySession& s) {
    s.Send("\x1b");
    ExpectCleanExit(s);
    EXPECT_TRUE(s.screen().cursor_visible());
  }

  testing::TempFolder c;
};

// Each terminal in its own test, so that ctest runs them side by side.
struct EachTerminalE2eTest : TerminalConventionsE2eTest, ::testing::WithParamInterface<Terminal> {};

void PrintTo(const Terminal& t, std::ostream* os) { *os << Describe(t); }

TEST_P(EachTerminalE2eTest, GetsItsColoursGlyphsAndKeys) {
  const Terminal& t = GetParam();
  PtySession s(Options(t));
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  // The status line's "F1" is light red on blue, its "[" grey on blue.
  const TerminalCell f1 = s.screen().At(25, 11);
  const TerminalCell bracket = s.screen().At(25, 10);
  ASSERT_EQ(f1.ch, U'F');
  switch (t.colours) {
    case Colours::k16:
      EXPECT_EQ(f1.fg, 9);
      EXPECT_EQ(f1.bg, 4);
      EXPECT_FALSE(f1.bold);
      break;
    case Colours::k8:
      EXPECT_EQ(f1.fg, 1);
      EXPECT_EQ(f1.bg, 4);
      EXPECT_TRUE(f1.bold);
      break;
    case Colours::kNone:
      // Bold for the bright key, reverse video for the bar, and not one
      // colour escape in the whole output.
      EXPECT_TRUE(f1.bold);
      EXPECT_TRUE(f1.reverse);
      EXPECT_FALSE(bracket.bold);
      EXPECT_TRUE(bracket.reverse);
      for (const std::vector<int>& sgr : SgrParameters(s.output())) {
        for (int p : sgr) ASSERT_FALSE(IsColourParameter(p)) << "SGR parameter " << p;
      }
      break;
  }
  // The banner's block frame: its own glyph in UTF-8, else the terminal's
  // line-drawing block or an ASCII stand-in, and then no byte beyond ASCII
  // reaches the terminal.
  if (t.utf8) {
    EXPECT_EQ(s.screen().At(11, 20).ch, U'█');
  } else {
    EXPECT_LT(s.screen().At(11, 20).ch, 0x80u);
  }
  // F1 as this terminal sends it opens the menu help, whose frame comes
  // from the line-drawing set where there is no UTF-8.
  s.Send(t.f1);
  ASSERT_TRUE(s.WaitForText("Menu Help")) << s.screen().RowText(4);
  EXPECT_EQ(s.screen().At(3, 2).ch, U'┌');
  EXPECT_EQ(s.screen().At(3, 5).ch, U'─');
  if (!t.utf8) {
    for (char ch : s.output()) ASSERT_LT(static_cast<unsigned char>(ch), 0x80);
  }
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Menu Help"); }));
  ExpectEscLeavesCleanly(s);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalConventions, EachTerminalE2eTest,
    ::testing::Values(kXterm,
                      Terminal{"xterm-256color", "C", nullptr, Colours::k16, false, "\x1bOP"},
                      Terminal{"tmux", "C.UTF-8", nullptr, Colours::k8, true, "\x1bOP"},
                      Terminal{"tmux-256color", "en_US.UTF-8", nullptr, Colours::k16, true,
                               "\x1bOP"},
                      Terminal{"screen", "C.UTF-8", nullptr, Colours::k8, true, "\x1bOP"},
                      Terminal{"screen-256color", "C", nullptr, Colours::k16, false, "\x1bOP"},
                      Terminal{"linux", "C.UTF-8", nullptr, Colours::k8, true, "\x1b[[A"},
                      Terminal{"linux", "C", nullptr, Colours::k8, false, "\x1b[[A"},
                      Terminal{"vt100", "C", nullptr, Colours::kNone, false, "\x1bOP"},
                      Terminal{"xterm-256color", "C.UTF-8", "1", Colours::kNone, true, "\x1bOP"},
                      Terminal{"screen", "C", "yes", Colours::kNone, false, "\x1bOP"},
                      // An empty NO_COLOR asks for nothing.
                      Terminal{"xterm-256color", "C.UTF-8", "", Colours::k16, true, "\x1bOP"}),
    [](const ::testing::TestParamInfo<Terminal>& param) {
      std::string name;
      for (char ch : Describe(param.param)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name + "_" + std::to_string(param.index);
    });

TEST_F(TerminalConventionsE2eTest, TheMouseWorksInXtermAndTmux) {
  for (const char* term : {"xterm-256color", "tmux", "tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    Terminal t = kXterm;
    t.term = term;
    PtySession s(Options(t));
    ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
    EXPECT_NE(s.screen().mouse_mode(), 0);
    // Pressing the status line's "F2" opens the hot-keys help; letting go of
    // that click leaves it open, and the next click turns its only page,
    // which closes it. (The page prompt shows once the help has taken its
    // own look at the button.)
    s.SendMouse(0, 25, 31, true);
    ASSERT_TRUE(s.WaitForText("Hot Keys")) << s.output();
    ASSERT_TRUE(
        s.WaitFor([&] { return s.screen().RowText(25).find("left click") != std::string::npos; }));
    s.SendMouse(0, 25, 31, false);
    s.SendMouse(0, 12, 40, true);
    s.SendMouse(0, 12, 40, false);
    ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Hot Keys"); }));
    ExpectEscLeavesCleanly(s);
  }
}

TEST_F(TerminalConventionsE2eTest, ResizingShowsTheNoticeAndRepaintsTheMainScreen) {
  PtySession s(Options(kXterm));
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Resize(20, 60);
  ASSERT_TRUE(s.WaitForText("Terminal too small: 80 x 25 needed"));
  EXPECT_FALSE(s.screen().Contains("Applications"));
  s.Resize(24, 80);  // the usual default: row 25 shows on the last row
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s, 24); }));
  EXPECT_FALSE(s.screen().Contains("Terminal too small"));
  s.Resize(30, 100);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
  EXPECT_TRUE(s.screen().Contains("Lanternkit  Package"));
  ExpectEscLeavesCleanly(s);
}

// Ctrl-Z from a shell with job control, as a sysop presses it: the program
// gives the terminal back and stops, the shell reports the stopped job, and
// "fg" brings the program back with its whole screen repainted.
TEST_F(TerminalConventionsE2eTest, CtrlZStopsUnderAShellAndFgRepaints) {
  PtyOptions o = Options(kXterm);
  o.env.push_back("PS1=sysop$ ");
  o.program = "/bin/bash";
  o.args = {"--norc", "--noprofile", "-i"};
  PtySession s(o);
  ASSERT_TRUE(s.WaitForText("sysop$")) << s.output();
  s.Send(std::string("'") + LK_BINARY_DIR + "/lantkit'\r");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("\x1a");
  ASSERT_TRUE(s.WaitForText("Stopped")) << s.output();
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_EQ(s.screen().mouse_mode(), 0);
  EXPECT_TRUE(s.screen().cursor_visible());
  const std::size_t before = s.output().size();
  s.Send("fg\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().alternate_screen() && MainScreenShows(s); }));
  // The whole screen went out again, not just what changed.
  EXPECT_NE(s.output().find("Lanternkit  Package", before), std::string::npos);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().alternate_screen(); })) << s.output();
  ASSERT_TRUE(s.WaitForText("sysop$"));
  EXPECT_EQ(s.screen().mouse_mode(), 0);
  s.Send("exit\r");
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
}

}  // namespace
}  // namespace lk::e2e
