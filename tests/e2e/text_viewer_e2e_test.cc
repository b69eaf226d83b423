// The built-in text viewer end to end in a pseudo-terminal on a prepared
// installation: the real program's File Maintenance and View paging a file by
// keys and by a click on the frame, and build/lk_view_file (the viewer alone,
// over the devices the program builds) showing a file full of terminal escape
// sequences without any effect on the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "platform/machine/cp437.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// Quiet, with the built-in viewer for File Maintenance's View.
config::OptionsRecord ViewerOptions() {
  config::OptionsRecord r = QuietOptions();
  config::StoreText(r.ViewerProgram, "@INT");
  return r;
}

struct TextViewerE2eTest : ::testing::Test {
  // Silent beeps: any bell in the output would be the file's.
  TextViewerE2eTest() { MakeProgramHome(c, ViewerOptions()); }
  // The whole program (no arguments), or with `dos_name` the viewer alone.
  PtyOptions Options(const std::string& dos_name, std::vector<std::string> env_extra = {}) {
    env_extra.emplace_back("LANTKIT_DRIVES=C=" + c.str());
    env_extra.emplace_back("LANTKIT=C:\\LK");
    if (dos_name.empty()) return {{}, XtermEnvironment(std::move(env_extra))};
    PtyOptions o{{dos_name}, XtermEnvironment(std::move(env_extra))};
    o.program = LK_BINARY_DIR "/lk_view_file";
    return o;
  }
  static bool RowHas(const PtySession& s, int row, std::string_view text) {
    return s.screen().RowText(row).find(text) != std::string::npos;
  }
  // The window's inside on a row: columns 2 to 78.
  static std::string Inside(const PtySession& s, int row) {
    std::string text;
    for (int col = 2; col <= 78; ++col) {
      const TerminalCell cell = s.screen().At(row, col);
      text += cell.ch == 0 ? std::string(" ") : cell.Utf8();
    }
    return text;
  }

  testing::TempFolder c;
};

std::string NumberedFile(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    text += "Line " + std::string(5 - number.size(), '0') + number + " of the file\n";
  }
  return text;
}

// The sysop's road: "f", the file's name typed over the offered "*.*", the
// one file of the list, and View (the second button) with the built-in viewer.
TEST_F(TextViewerE2eTest, PagesAFileByKeysAndByTheFrame) {
  c.Write("PAGES.TXT", NumberedFile(100));
  PtySession s(Options(""));
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 25, "[ESC] Exit"); })) << s.output();
  s.Send("f");
  ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
  s.Send("C:\\PAGES.TXT\r");
  ASSERT_TRUE(s.WaitForText("File List")) << s.output();
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText("Edit or View File:")) << s.output();
  s.Send("\t\r");
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 1 of 100 ═════"); })) << s.output();
  EXPECT_TRUE(RowHas(s, 3, " View File C:\\PAGES.TXT "));
  EXPECT_EQ(Inside(s, 4).substr(0, 22), "Line 00001 of the file");
  EXPECT_EQ(Inside(s, 22).substr(0, 10), "Line 00019");
  EXPECT_TRUE(RowHas(s, 25, "Control Keys - Arrows - PgUp PgDn - Home - End - Esc to Exit"));

  struct Step {
    const char* what;
    std::string bytes;
    int top;
  };
  const std::vector<Step> steps = {
      {"PgDn", "\x1b[6~", 20}, {"Down", "\x1b[B", 21}, {"End", "\x1b[F", 82},
      {"PgUp", "\x1b[5~", 63}, {"Home", "\x1b[H", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    s.Send(step.bytes);
    const std::string status = "Line " + std::to_string(step.top) + " of 100 ═════";
    ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, status); })) << s.screen().RowText(23);
    const std::string number = std::to_string(step.top);
    EXPECT_EQ(Inside(s, 4).substr(0, 10), "Line " + std::string(5 - number.size(), '0') + number);
  }
  // A left click on the bottom frame line pages down; on the right frame
  // line it scrolls four columns to the right.
  s.SendMouse(0, 23, 40, true);
  s.SendMouse(0, 23, 40, false);
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 20 of 100"); })) << s.output();
  s.SendMouse(0, 12, 79, true);
  s.SendMouse(0, 12, 79, false);
  ASSERT_TRUE(s.WaitFor([&] { return Inside(s, 4).substr(0, 18) == " 00020 of the file"; }))
      << s.screen().RowText(4);
  // Esc: the viewer closes and file maintenance starts again; Esc there and
  // on the main screen leave the program.
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] {
    return !s.screen().Contains("View File") && s.screen().Contains("Enter a file specification:");
  })) << s.output();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] {
    return !s.screen().Contains("Enter a file specification:") && RowHas(s, 25, "[ESC] Exit");
  })) << s.output();
  EXPECT_TRUE(s.screen().Contains("Lanternkit  Package"));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

// Search and the wheel as a terminal sends them: "/" and a text on row 25,
// the match at the top and marked, n and N, a text that is nowhere, and the
// wheel's SGR buttons 65 (down) and 64 (up), three lines a notch.
TEST_F(TextViewerE2eTest, SearchesAndScrollsByTheWheel) {
  std::string text = NumberedFile(100);
  const auto mark = [&](int line, std::string_view tail) {
    const std::string end = " of the file\n";
    const std::string number = std::to_string(line);
    const std::string head = "Line " + std::string(5 - number.size(), '0') + number + end;
    text.replace(text.find(head), head.size(),
                 head.substr(0, head.size() - 1) + std::string(tail) + "\n");
  };
  mark(30, " a Needle here");
  mark(60, " another NEEDLE");
  c.Write("FIND.TXT", text);
  PtySession s(Options("C:\\FIND.TXT"));
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 1 of 100 ═════"); })) << s.output();
  s.Send("/");
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(25).rfind("/", 0) == 0; }))
      << s.screen().RowText(25);
  s.Send("needle\r");
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 30 of 100 "); })) << s.output();
  EXPECT_EQ(Inside(s, 4),
            std::string("Line 00030 of the file a Needle here") + std::string(41, ' '));
  // The match stands out from the text around it.
  const int at = 2 + static_cast<int>(std::string("Line 00030 of the file a ").size());
  const TerminalCell before = s.screen().At(4, at - 1);
  for (int col = at; col < at + 6; ++col) {
    const TerminalCell cell = s.screen().At(4, col);
    EXPECT_TRUE(cell.bg_rgb != before.bg_rgb || cell.reverse != before.reverse) << col;
  }
  EXPECT_TRUE(RowHas(s, 25, "Control Keys"));
  s.Send("n");
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 60 of 100 "); })) << s.output();
  s.Send("N");
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 30 of 100 "); })) << s.output();
  s.Send("/haystack\r");
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 25, "Pattern not found"); })) << s.output();
  EXPECT_TRUE(RowHas(s, 23, "Line 30 of 100 "));
  // The wheel: the next key or notch brings the key help back.
  s.SendMouse(65, 12, 40);
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 33 of 100 "); })) << s.output();
  EXPECT_TRUE(RowHas(s, 25, "Control Keys"));
  s.SendMouse(65, 12, 40);
  s.SendMouse(65, 12, 40);
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 39 of 100 "); })) << s.output();
  s.SendMouse(64, 12, 40);
  ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 36 of 100 "); })) << s.output();
  EXPECT_EQ(Inside(s, 4).substr(0, 10), "Line 00036");
  s.Send("q");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("View File"); })) << s.output();
  s.Send("x");
  ExpectCleanExit(s);
}

// Every sequence here would change the terminal if it reached it: clear it,
// leave the alternate screen, retitle it, ring it, ask it to answer (its reply
// would arrive as keys), reset it, switch its character set, hide the cursor,
// turn mouse reporting off; 0x9B is the 8-bit CSI.
const std::vector<std::string> kHostileLines = {
    "\x1b[2J\x1b[H\x1b[?1049l",
    "\x1b]0;owned\x07\x1b]2;owned\x1b\\",
    "\x1b[6n\x1b[c\x1b[>c\x1b[?25l\x1b[?1000l\x1b[?1006l",
    "\033c\x0e\x1b(0lqqk\x0f\x1b[31;5m\2332J\x7f",
};

TEST_F(TextViewerE2eTest, AFileOfEscapeSequencesNeverReachesTheTerminal) {
  struct Locale {
    const char* what;
    std::vector<std::string> env;
  };
  const std::vector<Locale> locales = {{"UTF-8", {}}, {"plain", {"LANG=C"}}};
  for (const Locale& locale : locales) {
    SCOPED_TRACE(locale.what);
    std::string text;
    for (const std::string& line : kHostileLines) text += line + "\r\n";
    c.Write("ANSI.TXT", text);
    PtySession s(Options("C:\\ANSI.TXT", locale.env));
    ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 1 of 4"); })) << s.output();
    const int mouse = s.screen().mouse_mode();
    const bool cursor = s.screen().cursor_visible();
    EXPECT_NE(mouse, 0);
    // Scroll sideways and back, so the lines are drawn more than once.
    s.Send("\x1b[C");
    s.Send("\x1b[D");
    s.Send("\x1b[6~");  // a page down that stays, as the file fits
    ASSERT_TRUE(s.WaitFor([&] { return RowHas(s, 23, "Line 1 of 4"); }));
    const std::string shown = s.output();

    // What the terminal shows: the program's screen, still there, with each
    // byte as its glyph in its own cell.
    EXPECT_TRUE(s.screen().alternate_screen());
    EXPECT_EQ(s.screen().mouse_mode(), mouse);
    EXPECT_EQ(s.screen().cursor_visible(), cursor);
    EXPECT_EQ(s.screen().bells(), 0);
    EXPECT_TRUE(RowHas(s, 3, " View File C:\\ANSI.TXT "));
    EXPECT_TRUE(RowHas(s, 25, "Control Keys"));
    for (std::size_t i = 0; i < kHostileLines.size(); ++i) {
      SCOPED_TRACE(i);
      const std::string& line = kHostileLines[i];
      const int row = 4 + static_cast<int>(i);
      for (std::size_t k = 0; k < line.size(); ++k) {
        const auto byte = static_cast<unsigned char>(line[k]);
        char32_t cell = s.screen().At(row, 2 + static_cast<int>(k)).ch;
        if (cell == 0) cell = U' ';
        if (locale.env.empty()) {
          EXPECT_EQ(cell, platform::kCp437Glyphs[byte]) << "byte " << k;
        } else if (byte >= 0x20 && byte < 0x7F) {
          EXPECT_EQ(cell, byte) << "byte " << k;
        } else {
          EXPECT_TRUE(cell >= 0x20 && (cell < 0x7F || cell > 0x9F))
              << "byte " << k << ": " << static_cast<std::uint32_t>(cell);
        }
      }
    }
    // What went out: none of the file's requests.
    for (std::string_view request :
         {"\x1b]", "\x1b[6n", "\x1b[c", "\x1b[>c", "\033c", "\x0e", "\x07"}) {
      EXPECT_EQ(shown.find(request), std::string::npos)
          << "sent " << ::testing::PrintToString(std::string(request));
    }
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("View File"); })) << s.output();
    s.Send("q");
    ExpectCleanExit(s);
  }
}

}  // namespace
}  // namespace lk::e2e
