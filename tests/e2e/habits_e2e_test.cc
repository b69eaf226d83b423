// A sysop's habits end to end, on the real program in a pseudo-terminal:
// lists open on the stored value, questions take the first letter of their
// buttons, help pages turn back, and the highlights (menu cursor, focused
// button, list selection, a proposal that stands selected) stand apart on
// every kind of terminal, read from the emulated terminal's cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/options_record.h"
#include "e2e/dialog_walk.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// The column (1-based) where ASCII text starts on a row, 0 when it is not
// there; cells, not bytes, so line-drawing glyphs count as one.
int ColumnOf(const VtermScreen& s, int row, std::string_view text) {
  for (int col = 1; col + static_cast<int>(text.size()) - 1 <= 80; ++col) {
    bool match = true;
    for (std::size_t k = 0; k < text.size() && match; ++k) {
      match = s.At(row, col + static_cast<int>(k)).ch == static_cast<char32_t>(text[k]);
    }
    if (match) return col;
  }
  return 0;
}

// The row and column where the text shows, {0, 0} when nowhere.
std::pair<int, int> Where(const VtermScreen& s, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (const int col = ColumnOf(s, row, text)) return {row, col};
  }
  return {0, 0};
}

// What tells cells apart: on a terminal without colours only bold and
// reverse video, which is all `mono` compares.
struct Look {
  bool bold, reverse;
  std::uint32_t fg, bg;
  bool mono = false;
  friend bool operator==(const Look& a, const Look& b) {
    return a.bold == b.bold && a.reverse == b.reverse &&
           (a.mono || b.mono || (a.fg == b.fg && a.bg == b.bg));
  }
};
std::ostream& operator<<(std::ostream& os, const Look& l) {
  os << (l.bold ? "bold " : "") << (l.reverse ? "reverse " : "");
  if (!l.mono) os << std::hex << l.fg << "/" << l.bg << std::dec;
  return os;
}
Look LookAt(const VtermScreen& s, std::pair<int, int> at, bool mono = false) {
  const TerminalCell c = s.At(at.first, at.second);
  return {c.bold, c.reverse, c.fg_rgb, c.bg_rgb, mono};
}

struct HabitsE2eTest : ::testing::Test {
  HabitsE2eTest() {
    config::OptionsRecord r = QuietOptions();
    r.SoundTone = 1000;  // sound is off: no bell however it is set
    r.SaverMinutes = 7;
    config::StoreText(r.ViewerProgram, "@INT");
    MakeProgramHome(c, r);
    for (const char* name : {"LK/A.TXT", "LK/B.TXT", "LK/C.TXT"}) c.Write(name, "text\r\n");
  }
  std::vector<std::string> Env(std::vector<std::string> extra = {}) {
    extra.push_back("LANTKIT_DRIVES=C=" + c.str());
    extra.push_back("LANTKIT=C:\\LK");
    return XtermEnvironment(std::move(extra));
  }
  static bool MainScreenShows(const PtySession& s) {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  config::OptionsRecord Stored() const { return config::DecodeOptions(c.Read("LK/Lantkit.opt")); }

  testing::TempFolder c;
};

TEST_F(HabitsE2eTest, ListsOpenOnTheStoredValueAndQuestionsTakeTheirLetters) {
  PtySession s({{}, Env()});
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  // The tone list opens on the stored 1000 Hz, shown selected: Enter keeps it.
  s.Send("n");
  ASSERT_TRUE(s.WaitForText("Select Tone")) << s.output();
  const auto tone = Where(s.screen(), "1000 ");
  const auto next_tone = Where(s.screen(), "1025 ");
  ASSERT_GT(tone.first, 0) << "1000 Hz is in view";
  ASSERT_GT(next_tone.first, 0);
  EXPECT_NE(LookAt(s.screen(), tone), LookAt(s.screen(), next_tone));
  s.Send(kEnter);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
  // The minutes list on the stored 7; "3" jumps past the blank to 30.
  s.Send("b");
  ASSERT_TRUE(s.WaitForText(" 7 Minute(s)")) << s.output();
  EXPECT_NE(LookAt(s.screen(), Where(s.screen(), " 7 Minute(s)")),
            LookAt(s.screen(), Where(s.screen(), " 8 Minute(s)")));
  s.Send("3");
  ASSERT_TRUE(s.WaitForText(" 30 Minute(s)"));
  s.Send(kEnter);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
  // y and n answer the memory display question.
  s.Send("m");
  ASSERT_TRUE(s.WaitForText("< Yes >")) << s.output();
  s.Send("n");
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("< Yes >") && MainScreenShows(s); }));
  s.Send("m");
  ASSERT_TRUE(s.WaitForText("< Yes >"));
  s.Send("y");
  ASSERT_TRUE(
      s.WaitFor([&] { return s.screen().Contains("Memory Display") && MainScreenShows(s); }));
  s.Send(kEsc);
  ExpectCleanExit(s);
  const config::OptionsRecord r = Stored();
  EXPECT_EQ(r.SoundTone, 1000);
  EXPECT_EQ(r.SaverMinutes, 30);
  EXPECT_TRUE(config::OptionFlagSet(r, config::kMemoryDisplay));
}

TEST_F(HabitsE2eTest, TheFileListOpensOnTheFileViewedLast) {
  PtySession s({{}, Env()});
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("f");
  ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
  s.Send("C:\\LK\\*.TXT\r");
  ASSERT_TRUE(s.WaitForText("File List")) << s.output();
  s.Send(kDown);
  s.Send(kEnter);  // B.TXT
  ASSERT_TRUE(s.WaitForText("Edit or View File:")) << s.output();
  s.Send("v");  // the built-in viewer
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Edit or View File:"); }));
  s.Send(kEsc);
  ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
  s.Send("C:\\LK\\*.TXT\r");
  ASSERT_TRUE(s.WaitForText("File List"));
  s.Send(kEnter);
  ASSERT_TRUE(s.WaitForText("Edit or View File:"));
  EXPECT_TRUE(s.screen().Contains("C:\\LK\\B.TXT")) << s.output();
  s.Send(kEsc);
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
  s.Send(kEsc);
  ExpectCleanExit(s);
}

TEST_F(HabitsE2eTest, HelpPagesTurnBackAndSayWhichPageShows) {
  PtySession s({{}, Env()});
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
  s.Send("\x1bOP");  // F1
  ASSERT_TRUE(s.WaitForText(" 1/7 ")) << s.output();
  const std::string first = s.screen().RowText(5);
  s.Send(kPgDn);
  ASSERT_TRUE(s.WaitForText(" 2/7 "));
  EXPECT_NE(s.screen().RowText(5), first);
  s.Send(kPgUp);
  ASSERT_TRUE(s.WaitForText(" 1/7 "));
  EXPECT_EQ(s.screen().RowText(5), first);
  s.Send(" ");
  ASSERT_TRUE(s.WaitForText(" 2/7 "));
  s.Send(kBackspace);
  ASSERT_TRUE(s.WaitForText(" 1/7 "));
  EXPECT_EQ(s.screen().RowText(5), first);
  s.Send(kEsc);
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains(" 1/7 ") && MainScreenShows(s); }));
  s.Send(kEsc);
  ExpectCleanExit(s);
}

// The menu cursor, a focused button, a list's selection and a proposal that
// stands selected differ from their neighbours on a terminal of each colour
// kind; without colours, in bold or reverse video alone.
TEST_F(HabitsE2eTest, HighlightsStandApartOnEveryKindOfTerminal) {
  struct Terminal {
    const char* term;
    const char* lang;
    const char* no_color;  // nullptr: NO_COLOR unset
    bool mono;
  };
  const Terminal kTerminals[] = {
      {"vt100", "C", nullptr, true},  {"xterm-256color", "C.UTF-8", "1", true},
      {"screen", "C", "yes", true},   {"screen", "C", nullptr, false},  // 8 colours, bright as bold
      {"linux", "C", nullptr, false}, {"xterm-256color", "C.UTF-8", nullptr, false},
  };
  for (const Terminal& t : kTerminals) {
    SCOPED_TRACE(std::string(t.term) + (t.no_color ? " NO_COLOR" : ""));
    std::vector<std::string> env = Env();
    for (std::string& e : env) {
      if (e.rfind("TERM=", 0) == 0) e = std::string("TERM=") + t.term;
      if (e.rfind("LANG=", 0) == 0) e = std::string("LANG=") + t.lang;
    }
    if (t.no_color) env.push_back(std::string("NO_COLOR=") + t.no_color);
    PtySession s({{}, env});
    ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();
    const auto look = [&](std::pair<int, int> at) { return LookAt(s.screen(), at, t.mono); };
    // The Utilities pull-down (Alt-U) opens with its cursor on the first item.
    s.Send("\x1bu");
    ASSERT_TRUE(s.WaitForText("Toggle Sound")) << s.output();
    const auto title = Where(s.screen(), "Utilities");
    const auto other_title = Where(s.screen(), "Help");
    ASSERT_GT(title.first, 0);
    ASSERT_GT(other_title.first, 0);
    EXPECT_NE(look(Where(s.screen(), "File Maintenance")), look(Where(s.screen(), "Toggle Sound")))
        << "menu cursor";
    EXPECT_NE(look({1, title.second + 1}), look({1, other_title.second + 1})) << "open title";
    s.Send(kEsc);
    ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("Toggle Sound"); }));
    // A question's focused button.
    s.Send("m");
    ASSERT_TRUE(s.WaitForText("< Yes >")) << s.output();
    auto yes = Where(s.screen(), "< Yes >");
    auto no = Where(s.screen(), "< No >");
    yes.second += 2;
    no.second += 2;
    EXPECT_NE(look(yes), look(no)) << "focused button";
    s.Send("n");
    ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains("< Yes >"); }));
    // The tone list's selection.
    s.Send("n");
    ASSERT_TRUE(s.WaitForText("Select Tone")) << s.output();
    EXPECT_NE(look(Where(s.screen(), "1000 ")), look(Where(s.screen(), "1025 ")))
        << "list selection";
    s.Send(kEsc);
    ASSERT_TRUE(
        s.WaitFor([&] { return MainScreenShows(s) && !s.screen().Contains("Select Tone"); }));
    // The file pattern stands selected (the first key replaces it) until a
    // cursor move keeps it; then it looks as the rest of the field.
    s.Send("f");
    ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
    const auto pattern = Where(s.screen(), "*.*");
    ASSERT_GT(pattern.first, 0) << s.output();
    const std::pair<int, int> blank = {pattern.first, pattern.second + 3};
    EXPECT_NE(look(pattern), look(blank)) << "selected proposal";
    s.Send("\x1b[D");  // Left
    ASSERT_TRUE(s.WaitFor([&] { return look(pattern) == look(blank); }))
        << "a cursor move ends the selection: " << look(pattern) << " vs " << look(blank);
    s.Send(kEsc);
    ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); }));
    s.Send(kEsc);
    ExpectCleanExit(s);
  }
}

}  // namespace
}  // namespace lk::e2e
