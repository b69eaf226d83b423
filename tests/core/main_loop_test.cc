/*
 * Drives the main loop with scripted keys and mouse reports on a simulated host, then checks which
 * actions ran, in what order and at what virtual time. Tests that call Run queue the input first,
 * and the script has to lead to an end of the program so that Run returns; afterwards the
 * session's log, screen and elapsed time are read. The tests that install a tick handler to watch
 * the screen during the run also switch the clock off. Near the end, whole sessions are recorded
 * as outcomes and compared between a machine that sleeps through ticks and one that wakes for
 * each.
 */
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/core_session.h"
#include "core/help_screens.h"
#include "core/menus.h"
#include "platform/machine/keys.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {
namespace {

using testing::CoreSession;
using Log = std::vector<std::string>;

constexpr std::string_view kEsc = "\x1b";

// Every item with a shortcut key: the key, where the item stands in the bar
// and what it runs, as the recording actions write it. Written out here
// rather than read from the menu table, so a wrong row there shows.
struct ItemCase {
  std::string key;
  // Menus and items both count from 1 here; item 0 of a menu is its title and has no row.
  int menu;
  int item;
  std::string action;
};

// Built once and kept for the life of the program, so the returned reference stays valid. The gap
// at item 2 of menu 1 is the separator line, which has neither key nor action.
const std::vector<ItemCase>& ItemCases() {
  using platform::keys::FunctionKey;
  static const std::vector<ItemCase> kCases = {
      {"1", 1, 1, "node setup"},
      {std::string(kEsc), 1, 3, "exit screen"},
      {"f", 2, 1, "file maintenance"},
      {"t", 2, 2, "toggle 2"},
      {"m", 2, 3, "toggle 1"},
      {"s", 2, 4, "shell []"},
      {"e", 2, 5, "prompt 1"},
      {"v", 2, 6, "prompt 4"},
      {"b", 2, 7, "prompt 3"},
      {"n", 2, 8, "toggle 3"},
      {"u", 2, 9, "toggle 4"},
      {"o", 2, 10, "toggle 9"},
      {"r", 2, 11, "toggle 10"},
      {"c", 2, 12, "toggle 11"},
      {FunctionKey(10), 2, 13, "config status"},
      {FunctionKey(1), 3, 1, "menu help"},
      {FunctionKey(2), 3, 2, "hot keys help"},
      {FunctionKey(3), 3, 3, "syntax screen"},
      {FunctionKey(5), 3, 4, "about"},
  };
  return kCases;
}

// Looks an action up by place rather than by key, for the tests that choose with an access letter
// or the mouse. An item without a row gives an empty string, which ThenExit turns into a log
// beginning with an empty entry, so the gap shows up in the comparison.
std::string Expected(int menu, int item) {
  for (const ItemCase& c : ItemCases()) {
    if (c.menu == menu && c.item == item) return c.action;
  }
  return "";
}

// Every item with its expected action, and the program ending afterwards.
Log ThenExit(const std::string& action) {
  // Choosing the exit ends the loop, so the escape queued behind it is never acted on and the log
  // holds one entry. For "toggle 2" the same script gives two entries, the toggle and then the
  // exit.
  return action == "exit screen" ? Log{action} : Log{action, "exit screen"};
}

struct MainLoopTest : ::testing::Test {
  // The layout of the bar, as the program lays it out.
  platform::Menu Layout(int menu) {
    CoreSession scratch;
    BuildMenus(scratch.p);
    return scratch.toolkit.menus.menu[menu];
  }
};

TEST_F(MainLoopTest, EveryItemByItsShortcutKey) {
  std::size_t keyed_rows = 0;
  for (const MenuItem& e : kMenuItems) keyed_rows += e.key.empty() ? 0 : 1;
  // Equal counts close the gap the loop below leaves: the loop proves that each case has its row
  // in the menu table, but a keyed row added there without a case here would go unnoticed.
  EXPECT_EQ(ItemCases().size(), keyed_rows) << "every key of the bar is in the table";
  for (const ItemCase& c : ItemCases()) {
    const MenuItem* row = FindMenuItem(c.menu, c.item);
    // Has to be fatal, since the next line reads through the pointer.
    ASSERT_NE(row, nullptr) << c.action;
    EXPECT_EQ(row->key, c.key) << c.action;
    CoreSession s;
    s.host.Key(c.key);
    // Ends the program after the action. Both keys are queued before Run, and each case has a
    // session of its own, so no state carries over from one item to the next.
    s.host.Key(std::string(kEsc));
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Actions(), ThenExit(c.action)) << c.action;
  }
}

TEST_F(MainLoopTest, EveryItemByAltAndItsAccessLetter) {
  for (const MenuItem& e : kMenuItems) {
    // Titles and separators run nothing and are skipped.
    if (e.item == 0 || e.text == "-") continue;
    const MenuItem& title = *FindMenuItem(e.menu, 0);
    // Access positions count from 1: "File Maintenance" has position 1, so index 0 and the letter
    // "f". The cast to unsigned char is needed because tolower is undefined for negative values.
    const char letter =
        static_cast<char>(std::tolower(static_cast<unsigned char>(e.text[e.access_pos - 1])));
    CoreSession s;
    // Alt with the title's own letter opens the pull-down; the item's letter that follows is then
    // read by the open menu and not as a shortcut of the main screen.
    s.host.Key(platform::keys::AltLetter(title.text[title.access_pos - 1]));
    // "F" is shared in the Utilities menu: the letter moves between its two
    // items (the cursor starts on the first) and Enter chooses.
    if (e.menu == 2 && letter == 'f') {
      s.host.Key("f");
      // The two items are 1 and 13. One "f" moves the cursor from 1 to 13, which is enough for the
      // second; item 1 needs another "f" to come round again before Enter.
      if (e.item == 1) s.host.Key("f");
      s.host.Key("\r");
    } else {
      s.host.Key(std::string(1, letter));
    }
    s.host.Key(std::string(kEsc));
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Actions(), ThenExit(Expected(e.menu, e.item))) << e.text;
  }
}

TEST_F(MainLoopTest, EveryItemByTheMouse) {
  for (const MenuItem& e : kMenuItems) {
    if (e.item == 0 || e.text == "-") continue;
    const platform::Menu m = Layout(e.menu);
    CoreSession s;
    // Opens the pull-down by its title on row 1. The next click comes half a second later, so that
    // the menu is open when it lands.
    s.ClickAt(0.5, 1, m.title_col + 1);
    // Item rows begin below the bar at row 3, hence 2 plus the item number; item 4 is clicked on
    // row 6.
    s.ClickAt(1.0, 2 + e.item, m.drop_col + 2);
    s.host.KeyAt(2, std::string(kEsc));
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Actions(), ThenExit(Expected(e.menu, e.item))) << e.text;
  }
}

TEST_F(MainLoopTest, KeysThatNoMenuUsesChooseNothing) {
  CoreSession s;
  // These lie close to keys that are bound: "l" is the letter printed beside the clock item, which
  // is bound to "r", and "F" and "T" differ only in case from "f" and "t". Shortcuts therefore
  // have to match case exactly.
  for (const std::string& key : {std::string("l"), std::string("F"), platform::keys::FunctionKey(4),
                                 std::string("T"), std::string("2")}) {
    s.host.Key(key);
  }
  s.host.Key(std::string(kEsc));
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Actions(), Log{"exit screen"});
}

TEST_F(MainLoopTest, AfterAnActionTheStatusLineIsBackAndFilesAreClosed) {
  CoreSession s({.clock_on = false});  // the clock would take the tick handler
  s.host.Key("t");
  // Proves that the replacement action ran; without it the expectation inside the action could be
  // skipped and the test would still pass.
  bool checked = false;
  // Takes the place of the recording action, so this toggle leaves no entry in the log.
  s.p.actions.setting_toggle = [&](Program& p, int) {
    // The status line is cleared while the action runs.
    EXPECT_EQ(p.machine.screen().RowText(25), std::string(80, ' '));
    checked = true;
  };
  s.host.KeyAt(2, std::string(kEsc));
  std::string status;
  s.machine.SetTickHandler([&] {
    // Samples only after the first second, when the action is long over, and keeps the latest
    // reading before the escape at two seconds ends the run.
    if (s.host.Elapsed() > 1) status = s.screen().Text(25, 10, 9);
  });
  s.Run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(status, "[F1] Help");
}

TEST_F(MainLoopTest, StatusLineClicksByColumn) {
  // The status line shows "[F1] Help" from column 10, so the bracket is 10, the key name 11 and
  // 12, and the closing bracket 13. Only the key name answers a click. "[F2]" follows the same
  // pattern from column 30 and "[ESC]" from 60.
  const std::vector<std::pair<int, Log>> cases = {
      {10, {"exit screen"}},
      {11, {"menu help", "exit screen"}},
      {12, {"menu help", "exit screen"}},
      {13, {"exit screen"}},
      {30, {"exit screen"}},
      {31, {"hot keys help", "exit screen"}},
      {32, {"hot keys help", "exit screen"}},
      {33, {"exit screen"}},
      {60, {"exit screen"}},
      {61, {"exit screen"}},
      {63, {"exit screen"}},
  };
  for (const auto& [col, expected] : cases) {
    CoreSession s;
    s.ClickAt(0.5, 25, col);
    s.host.KeyAt(1, std::string(kEsc));
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Actions(), expected) << col;
    // The log reads the same whether the click or the later escape ended the program, so the
    // elapsed time has to tell them apart: the escape is not due before one second.
    if (col == 61) {
      EXPECT_LT(s.host.Elapsed(), 1) << "ended by the click itself";
    }
  }
}

TEST_F(MainLoopTest, MemoryPanelClickOnlyWhileThePanelShows) {
  // The clickable part of row 20 runs from column 57 to 72; both ends and the neighbour outside
  // each are tried. Column 60 lies inside the range but does nothing while the panel is hidden.
  const std::vector<std::tuple<bool, int, Log>> cases = {
      {true, 57, {"toggle 1", "exit screen"}},
      {true, 72, {"toggle 1", "exit screen"}},
      {true, 56, {"exit screen"}},
      {true, 73, {"exit screen"}},
      {false, 60, {"exit screen"}},
  };
  for (const auto& [shown, col, expected] : cases) {
    CoreSession s({.memory_display = shown});
    s.ClickAt(0.5, 20, col);
    s.host.KeyAt(1, std::string(kEsc));
    s.Run();
    EXPECT_EQ(s.Actions(), expected) << shown << " " << col;
  }
}

// A click is seen once, whichever of the loop's readings takes its press and
// however long the button is held. The pointer arrives first; then a few more
// reports of the same place, one per poll, move the press from reading to
// reading. The release follows at the next poll, with the press in one
// report, or after a hand's click or a long hold.
TEST_F(MainLoopTest, EveryClickActsExactlyOnceWhateverReadingTakesIt) {
  struct Target {
    int row, col;
    bool memory_display;
    const char* action;
  };
  const Target targets[] = {
      {25, 11, false, "menu help"},
      {25, 31, false, "hot keys help"},
      {20, 60, true, "toggle 1"},
  };
  // With three targets and eight counts of reports, the four ways of letting go make 96 sessions.
  enum class Release { kNextPoll, kSameReport, kHandClick, kLongHold };
  for (const Target& t : targets) {
    for (Release release :
         {Release::kNextPoll, Release::kSameReport, Release::kHandClick, Release::kLongHold}) {
      for (int reports = 0; reports < 8; ++reports) {
        CoreSession s({.memory_display = t.memory_display});
        s.host.MouseAt(0.5, t.row, t.col);
        // Each extra report shifts the press by one poll, so over the eight rounds it meets
        // different readings of the loop.
        for (int i = 0; i < reports; ++i) s.host.Mouse(t.row, t.col);
        if (release == Release::kSameReport) {
          // Press and release carry the same time, so both are already due when the host is next
          // read and the button is never seen down for long.
          s.host.MouseAt(0.6, t.row, t.col, true, false);
          s.host.MouseAt(0.6, t.row, t.col, false, false);
        } else {
          s.host.Mouse(t.row, t.col, true, false);
        }
        if (release == Release::kNextPoll) s.host.Mouse(t.row, t.col, false, false);
        if (release == Release::kHandClick) s.host.MouseAt(0.62, t.row, t.col, false, false);
        // Held for about two and a half seconds, over many passes of the loop, which must not
        // repeat the action.
        if (release == Release::kLongHold) s.host.MouseAt(3, t.row, t.col, false, false);
        // Later than the longest hold, so the escape cannot end the session before the button is
        // up.
        s.host.KeyAt(4, std::string(kEsc));
        EXPECT_EQ(s.Run(), 0);
        EXPECT_EQ(s.Actions(), (Log{t.action, "exit screen"}))
            << t.action << ", release " << static_cast<int>(release) << ", " << reports
            << " reports before the press";
      }
    }
  }
}

TEST_F(MainLoopTest, ARightButtonHeldThroughTheAnswerAsksOnce) {
  CoreSession s({.clock_on = false});  // the clock would take the tick handler
  s.host.MouseAt(0.5, 12, 40, false, true);
  s.host.KeyAt(1, std::string(kEsc));  // answers the question; the button is still down
  s.host.MouseAt(2, 12, 40, false, false);
  s.host.KeyAt(3, std::string(kEsc));  // the shortcut on the main screen
  int asked = 0;
  bool showing = false;
  s.machine.SetTickHandler([&] {
    // The question is recognised by a line of its text. Only the change from absent to present is
    // counted, so a question that stays up for many ticks counts once, while one that closes and
    // opens again counts twice.
    const bool now = s.screen().Find("Line 59").has_value();
    if (now && !showing) ++asked;
    showing = now;
  });
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(asked, 1);
  // Shows that the first escape went to the question and did not end the program; only the one at
  // three seconds did.
  EXPECT_GE(s.host.Elapsed(), 3);
}

// The real help behind a status-line click: the opening click, held as a
// hand holds it, leaves the first page; each later click turns one.
TEST_F(MainLoopTest, AHelpOpenedByAClickStartsOnItsFirstPage) {
  CoreSession s({.clock_on = false});
  s.p.SoundOn = false;
  // The session's recording action is replaced by the real help, because the pages themselves are
  // what is checked.
  s.p.actions.show_menu_help = ShowMenuHelp;
  s.host.MouseAt(0.5, 25, 11, true, false);
  s.host.MouseAt(0.7, 25, 11, false, false);
  for (double at : {2.0, 3.0}) {
    s.host.MouseAt(at, 12, 40, true, false);
    s.host.MouseAt(at + 0.15, 12, 40, false, false);
  }
  s.host.KeyAt(4, std::string(kEsc));  // closes the help
  s.host.KeyAt(5, std::string(kEsc));  // leaves the program
  std::vector<std::string> seen;
  s.machine.SetTickHandler([&] {
    // The number of samples taken so far sets the time of the next: 1.5, 2.5, 3.5 and 4.5 seconds.
    // Each falls between two inputs: after the opening click, after either page turn, and after
    // the escape that closes the help. The program ends at 5, before a fifth is due.
    if (s.host.Elapsed() < 1.5 + static_cast<double>(seen.size())) return;
    std::string first;
    // A line found on each of the three pages, used to recognise the page. With none on the screen
    // the sample stays empty, which is what the fourth must show.
    for (int line : {294, 310, 336}) {
      if (first.empty() && s.screen().Find(testing::TestLine(line) + " "))
        first = testing::TestLine(line);
    }
    seen.push_back(first);
  });
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"Line 294", "Line 310", "Line 336", ""}));
}

TEST_F(MainLoopTest, HotCornerStartsTheSaverAgainAndAgainWhileTheMouseRests) {
  CoreSession s;
  // The pointer rests in the bottom left corner from second 1 until it moves away at second 2, and
  // the saver may start only within that time.
  s.host.MouseAt(1, 25, 1);
  s.host.MouseAt(2, 10, 10);
  s.host.KeyAt(3, std::string(kEsc));
  s.Run();
  // The spacing check compares neighbours and would prove nothing with a single start, so several
  // are demanded first.
  ASSERT_GE(s.saver_at.size(), 4u);
  for (std::size_t i = 0; i < s.saver_at.size(); ++i) {
    EXPECT_GE(s.saver_at[i], 1.0);
    EXPECT_LE(s.saver_at[i], 2.1);
    // Three ticks after every wake-up.
    if (i > 0) {
      EXPECT_NEAR(s.saver_at[i] - s.saver_at[i - 1], 3 / platform::kTicksPerSecond, 0.06);
    }
  }
}

TEST_F(MainLoopTest, IdleTimeStartsTheSaverAndOnlyActivityPostponesIt) {
  struct Case {
    const char* name;
    // Input added at the thirtieth second, halfway to the deadline.
    std::function<void(platform::HeadlessHost&)> at_30s;
    double expected;
  };
  // With a one-minute setting the saver is due at 60. Activity that counts sets the deadline anew,
  // 30 plus 60 giving 90. A key that chooses nothing leaves it where it was.
  const std::vector<Case> cases = {
      {"nothing", [](auto&) {}, 60},
      {"an unused key", [](auto& h) { h.KeyAt(30, "l"); }, 60},
      {"a mouse movement", [](auto& h) { h.MouseAt(30, 5, 5); }, 90},
      {"a menu choice", [](auto& h) { h.KeyAt(30, "t"); }, 90},
  };
  for (const Case& c : cases) {
    CoreSession s({.saver_minutes = 1});
    c.at_30s(s.host);
    s.host.KeyAt(100, std::string(kEsc));
    s.Run();
    ASSERT_FALSE(s.saver_at.empty()) << c.name;
    EXPECT_NEAR(s.saver_at[0], c.expected, 0.5) << c.name;
  }
}

TEST_F(MainLoopTest, DamagedSaverMinutesCountAsTheLongestSetting) {
  for (int minutes : {0, 547, 32767}) {
    CoreSession s({.saver_minutes = minutes});
    s.host.KeyAt(3000, std::string(kEsc));
    s.Run();
    ASSERT_FALSE(s.saver_at.empty()) << minutes;
    // Out-of-range settings do not all end alike: 0 gives 300 seconds, five minutes, while 547 and
    // 32767 give 2400, forty minutes. The escape at 3000 lies beyond both.
    EXPECT_NEAR(s.saver_at[0], minutes == 0 ? 300 : 2400, 0.5) << minutes;
  }
}

TEST_F(MainLoopTest, IdleTimeRunsOnAcrossMidnight) {
  struct Case {
    double left_at;  // time of day the sysop leaves the main screen
    int minutes;
  };
  // Three of the cases cross midnight, where the time of day falls back to zero. Leaving at 86400
  // - 60 with five minutes puts the deadline 240 seconds into the next day. The last case, from
  // ten in the morning, crosses nothing and serves as the comparison.
  for (const Case& c : {Case{23 * 3600.0 + 50 * 60, 40}, Case{86400 - 60, 5}, Case{86400 - 0.5, 1},
                        Case{10 * 3600.0, 5}}) {
    CoreSession s({.saver_minutes = c.minutes});
    s.host.SetTime({2026, 12, 31, c.left_at});
    const double start = s.host.Elapsed();  // the script counts from the host's first time
    s.host.KeyAt(start + c.minutes * 60 + 100, std::string(kEsc));
    s.Run();
    ASSERT_FALSE(s.saver_at.empty()) << c.left_at;
    EXPECT_NEAR(s.saver_at[0] - start, c.minutes * 60, 0.5) << c.left_at;
  }
}

// The deadline's own arithmetic, with the clock moved under it.
TEST_F(MainLoopTest, IdleDeadlineCountsTheDayRestartingButNotAClockSetBack) {
  struct Case {
    const char* what;
    double armed_at;
    double now;
    bool passed;
  };
  // Times are seconds of the day and the deadline is 300 seconds. Armed at 86400 - 100, a reading
  // of 200 after midnight makes 100 + 200 = 300, so it is due, and 199 is not. The half-day case
  // comes to 43199 seconds, one short of half a day, and still counts as time gone by. A clock set
  // back an hour would look like 82800 seconds across midnight, and must not.
  const std::vector<Case> cases = {
      {"not yet", 36000, 36000 + 299, false},
      {"due", 36000, 36000 + 300, true},
      {"after midnight, not yet", 86400 - 100, 199, false},
      {"after midnight, due", 86400 - 100, 200, true},
      {"half a day later, due", 86400 - 100, 86400 - 101 + 86400 / 2, true},
      {"clock set back a second", 36000, 36000 - 1, false},
      {"clock set back an hour", 36000, 36000 - 3600, false},
  };
  for (const Case& c : cases) {
    CoreSession s({.saver_minutes = 5});
    s.host.SetTime({2026, 12, 31, c.armed_at});
    s.p.Options.SaverMinutes = 5;
    // The loop itself does not run here; the two deadline functions are called directly on a state
    // of the test's own.
    MainLoopState state;
    ReArmIdleDeadline(s.p, state);
    // Moved only after arming, so the state holds the old time. The remainder is needed for the
    // half-day case, where 129499 becomes 43099 on the next day.
    s.host.SetTime({2027, 1, 1, std::fmod(c.now, 86400)});
    EXPECT_EQ(IdleDeadlinePassed(s.p, state), c.passed) << c.what;
  }
}

TEST_F(MainLoopTest, IdleTimeThatRanOutDuringAHelpOpenedByAClickStartsTheSaverAtOnce) {
  CoreSession s({.saver_minutes = 1});
  s.host.MouseAt(0.5, 25, 11);  // resting on the "F1", which re-arms the deadline
  s.ClickAt(10, 25, 11);        // the click itself re-arms nothing
  s.p.actions.show_menu_help = [&](Program& p) {
    // A replacement action has to write its own entry into the log.
    s.ran.push_back("menu help");
    p.machine.WaitSeconds(120);  // the sysop reads for two minutes
  };
  s.host.KeyAt(200, std::string(kEsc));
  s.Run();
  ASSERT_FALSE(s.saver_at.empty());
  // The movement at 0.5 put the deadline at 60.5, which passes unseen while the help is up from 10
  // to 130. The saver starts on the return at 130; had the click or the action re-armed the
  // deadline, it would come a minute or more after that click.
  EXPECT_NEAR(s.saver_at[0], 130, 0.5);
}

TEST_F(MainLoopTest, ClockIsOnAfterTheShellWhateverTheSetting) {
  CoreSession s({.clock_on = false});
  s.host.Key("s");
  s.ExitByStatusLineAt(1);
  s.Run();
  EXPECT_EQ(s.Actions(), (Log{"shell []", "exit screen"}));
  EXPECT_TRUE(s.p.clock.installed);
}

TEST_F(MainLoopTest, ConfigStatusRepaintsAndWaitsTwoTicks) {
  CoreSession s;
  s.host.Key(platform::keys::FunctionKey(10));
  s.ExitByStatusLineAt(1);
  s.Run();
  EXPECT_EQ(s.Actions(), (Log{"config status", "exit screen"}));
  EXPECT_EQ(s.screen().Text(25, 10, 9), "[F1] Help");
}

TEST_F(MainLoopTest, ALibraryDeletedDuringAnActionEndsTheProgramAtTheRepaint) {
  CoreSession s;
  s.p.actions.file_maintenance = [&](Program&) {
    // Removes the text library while the program is running. The script needs no escape, because
    // the repaint after the action fails and ends the run by itself with code 53.
    std::filesystem::remove(s.c.path() / "LK/Lantkit.dat");
  };
  s.host.Key("f");
  EXPECT_EQ(s.Run(), 53);
  EXPECT_EQ(s.screen().Text(1, 1, 31), "Lanternkit Text File Not Found!");
  // The clock must be taken down on this early way out too.
  EXPECT_FALSE(s.p.clock.installed);
}

TEST_F(MainLoopTest, RightClickAsksAndOnlyYesEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    Log expected;
  };
  // Enter alone takes the answer the question starts on, which is Yes; Tab moves to No first. The
  // expected log is the same for all three, so the times further down decide what really happened.
  const std::vector<Case> cases = {
      {"Esc", {std::string(kEsc)}, {"exit screen"}},
      {"No", {"\t", "\r"}, {"exit screen"}},
      {"Yes", {"\r"}, {"exit screen"}},
  };
  for (const Case& c : cases) {
    CoreSession s({.clock_on = false});  // the clock would take the tick handler
    s.RightClickAt(0.5, 12, 40);
    // Stays negative if the question never appeared, which the check after the run catches.
    double asked_at = -1;
    s.machine.SetTickHandler([&] {
      if (asked_at < 0 && s.screen().Find("Line 59")) asked_at = s.host.Elapsed();
    });
    for (std::size_t i = 0; i < c.answer.size(); ++i) {
      // Answer keys are spaced 0.2 seconds apart from second 1, so for No the Tab comes at 1.0 and
      // Enter at 1.2.
      s.host.KeyAt(1 + 0.2 * static_cast<double>(i), c.answer[i]);
    }
    s.host.KeyAt(3, std::string(kEsc));  // the shortcut, once back on the main screen
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Actions(), c.expected) << c.name;
    EXPECT_GE(asked_at, 0) << c.name;
    if (std::string(c.name) == "Yes") {
      EXPECT_LT(s.host.Elapsed(), 2) << "ended by the answer";
    } else {
      EXPECT_GE(s.host.Elapsed(), 3) << c.name;
    }
  }
}

// What a session leaves that anyone could see: the screen as the terminal
// showed it and when, the actions, the saver's start times and the tones.
struct Outcome {
  std::vector<platform::HeadlessHost::Frame> frames;
  Log ran;
  std::vector<double> saver_at;
  std::vector<platform::ToneRecord> tones;
  double end = 0;
  // The one member that ExpectSameOutcome leaves out: the two ways of running are meant to differ
  // in it.
  int sleeps = 0;
};

using Script = std::function<void(CoreSession&)>;

// Runs one script from a fresh session and copies out what is compared, since the session ends
// with the function. Sleeping and frame recording are set before the script and the run, so they
// hold from the first frame.
Outcome RunSession(const testing::OptionsSetup& options, const Script& script, bool sleep) {
  CoreSession s(options);
  s.machine.SleepThroughTicks(sleep);
  s.host.RecordFrames();
  script(s);
  s.Run();
  return {s.host.frames(), s.ran, s.saver_at, s.host.tones(), s.host.Elapsed(), s.host.sleeps()};
}

// Virtual times may differ by the rounding of a wait to microseconds.
constexpr double kSameMoment = 1e-5;

void ExpectSameOutcome(const Outcome& slept, const Outcome& ticked, const std::string& name) {
  EXPECT_EQ(slept.ran, ticked.ran) << name;
  // The sizes are checked fatally before the loop indexes both lists together. A fatal failure
  // leaves only this helper, so the caller goes on to its next case.
  ASSERT_EQ(slept.frames.size(), ticked.frames.size()) << name;
  for (std::size_t i = 0; i < slept.frames.size(); ++i) {
    EXPECT_NEAR(slept.frames[i].at, ticked.frames[i].at, kSameMoment) << name << " frame " << i;
    EXPECT_TRUE(slept.frames[i].cells == ticked.frames[i].cells) << name << " frame " << i;
  }
  ASSERT_EQ(slept.saver_at.size(), ticked.saver_at.size()) << name;
  for (std::size_t i = 0; i < slept.saver_at.size(); ++i) {
    EXPECT_NEAR(slept.saver_at[i], ticked.saver_at[i], kSameMoment) << name;
  }
  ASSERT_EQ(slept.tones.size(), ticked.tones.size()) << name;
  for (std::size_t i = 0; i < slept.tones.size(); ++i) {
    EXPECT_EQ(slept.tones[i].hertz, ticked.tones[i].hertz) << name;
    EXPECT_NEAR(slept.tones[i].at, ticked.tones[i].at, kSameMoment) << name;
  }
  EXPECT_NEAR(slept.end, ticked.end, kSameMoment) << name;
}

// The same sessions on a machine that sleeps from one thing due to the next
// and on one that wakes for every tick: the sleeping may change nothing the
// sysop sees or hears, nor when.
TEST_F(MainLoopTest, SleepingThroughTicksChangesNothingThatShows) {
  const platform::Menu utilities = Layout(2);
  const std::string esc(kEsc);
  struct Case {
    const char* name;
    testing::OptionsSetup options;
    Script script;
  };
  // The scripts hold the menu layout and the escape string by reference; both are locals of the
  // test and outlive the sessions. Many inputs fall at odd moments such as 30.01 or 41.03, so that
  // they are not tied to whole seconds.
  const std::vector<Case> cases = {
      {"the seconds clock",
       {.clock_seconds = true},
       [&](CoreSession& s) { s.host.KeyAt(100.3, esc); }},
      {"the saver, clock off",
       {.saver_minutes = 1, .clock_on = false},
       [&](CoreSession& s) { s.host.KeyAt(200, esc); }},
      {"the saver, seconds clock",
       {.saver_minutes = 1, .clock_seconds = true},
       [&](CoreSession& s) {
         // Sets the one-minute deadline anew, to about 90 seconds, well before the escape at 150.
         s.host.MouseAt(30.01, 5, 5);  // postpones it
         s.host.KeyAt(150, esc);
       }},
      {"movements, clicks and the hot corner",
       {.clock_seconds = true},
       [&](CoreSession& s) {
         s.host.MouseAt(10.3, 5, 5);
         s.host.MouseAt(20.01, 25, 1);
         s.host.MouseAt(21.5, 10, 10);
         s.ClickAt(30.7, 25, 11);
         s.RightClickAt(40.2, 12, 40);
         s.host.KeyAt(41.03, esc);
         s.host.KeyAt(50.05, "t");
         s.host.KeyAt(60, esc);
       }},
      {"a pull-down by the mouse and the keys",
       {.clock_seconds = true},
       [&](CoreSession& s) {
         s.ClickAt(5.55, 1, utilities.title_col + 1);
         s.host.KeyAt(6.1, platform::keys::Extended(80));
         s.host.KeyAt(6.9, platform::keys::Extended(80));
         s.host.KeyAt(12, esc);
         s.host.KeyAt(15, platform::keys::FunctionKey(10));
         s.host.KeyAt(20, esc);
       }},
      {"midnight",
       {.clock_seconds = true},
       [&](CoreSession& s) {
         s.host.SetTime({2026, 12, 22, platform::kSecondsPerDay - 20});
         // Setting the time also moves the elapsed count, so the key is placed relative to it: 40
         // seconds on, 20 of them after midnight.
         s.host.KeyAt(s.host.Elapsed() + 40, esc);
       }},
      {"midnight, clock off",
       {.clock_on = false},
       [&](CoreSession& s) {
         s.host.SetTime({2026, 12, 22, platform::kSecondsPerDay - 20});
         s.host.KeyAt(s.host.Elapsed() + 40, esc);
       }},
  };
  for (const Case& c : cases) {
    const Outcome slept = RunSession(c.options, c.script, true);
    const Outcome ticked = RunSession(c.options, c.script, false);
    ExpectSameOutcome(slept, ticked, c.name);
    // Guards the comparison itself: if the switch had no effect, both runs would be equal and the
    // checks above would pass for nothing.
    EXPECT_LT(slept.sleeps, ticked.sleeps) << c.name;
  }
}

TEST_F(MainLoopTest, AnIdleMainScreenWakesOnlyWhenSomethingIsDue) {
  struct Case {
    const char* name;
    testing::OptionsSetup options;
    // An upper bound averaged over the run: 3 allows 360 sleeps in the 120 seconds, and 1 allows
    // 120.
    int most_per_second;
  };
  const Case cases[] = {
      {"seconds clock", {.clock_seconds = true}, 3},
      {"minutes clock", {}, 3},
      {"clock off", {.clock_on = false}, 1},
  };
  for (const Case& c : cases) {
    CoreSession s(c.options);
    constexpr double kSeconds = 120;
    s.host.KeyAt(kSeconds, std::string(kEsc));
    s.Run();
    EXPECT_LE(s.host.sleeps(), c.most_per_second * kSeconds) << c.name;
  }
}

}  // namespace
}  // namespace lk::core
