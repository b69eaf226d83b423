/*
 * Checks how a terminal's environment and its terminfo strings become the colour mode, the
 * line-drawing map, the key table and the byte sequences that enter and leave screen mode. The
 * single steps are tried on hand-written input and need no database. The later tests go through
 * LoadTerminalProfile, which looks up real entries such as xterm-256color, so they depend on the
 * terminfo installed on the host.
 */
#include "platform/terminal/terminal_profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/machine/keys.h"

namespace lk::platform {
namespace {

TEST(TerminalProfileTest, Utf8FromTheFirstLocaleVariableSet) {
  struct Row {
    TerminalEnvironment env;
    bool utf8;
  };
  // Of the five strings the last three are LC_ALL, LC_CTYPE and LANG. The first of these that is
  // not empty decides alone: with LC_ALL set to C, the UTF-8 in LANG is not looked at.
  for (const Row& r : std::initializer_list<Row>{
           {{"", "", "", "", "en_US.UTF-8"}, true},
           {{"", "", "", "", "de_DE.utf8"}, true},
           {{"", "", "C", "", "en_US.UTF-8"}, false},  // LC_ALL wins
           {{"", "", "", "C.UTF-8", "C"}, true},
           {{"", "", "", "", "en_US.ISO-8859-1"}, false},
           {{"", "", "", "", ""}, false},
       }) {
    EXPECT_EQ(LocaleIsUtf8(r.env), r.utf8)
        << r.env.lc_all << "/" << r.env.lc_ctype << "/" << r.env.lang;
  }
}

// A count of 1 << 24, the flag, or either of the two words is enough by itself for true colour,
// even beside a count of 8. Without them 256 colours still give k16.
TEST(TerminalProfileTest, ColourModes) {
  EXPECT_EQ(ChooseColorMode(256, false, ""), ColorMode::k16);
  EXPECT_EQ(ChooseColorMode(16, false, ""), ColorMode::k16);
  EXPECT_EQ(ChooseColorMode(8, false, ""), ColorMode::k8);
  EXPECT_EQ(ChooseColorMode(-1, false, ""), ColorMode::kMono);
  EXPECT_EQ(ChooseColorMode(256, false, "truecolor"), ColorMode::kTrue);
  EXPECT_EQ(ChooseColorMode(8, false, "24bit"), ColorMode::kTrue);
  EXPECT_EQ(ChooseColorMode(256, true, ""), ColorMode::kTrue);
  EXPECT_EQ(ChooseColorMode(1 << 24, false, ""), ColorMode::kTrue);
}

TEST(TerminalProfileTest, PaddingAndAcsc) {
  EXPECT_EQ(StripPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  // A closed $<...> is dropped wherever it stands, while a $ with no < after it is ordinary text.
  EXPECT_EQ(StripPadding("a$<2*/>b$c"), "ab$c");
  EXPECT_EQ(StripPadding("$<unfinished"), "$<unfinished");
  const auto acs = ParseAcsc("q\xc4x\xb3k");  // a console's own bytes; odd tail ignored
  EXPECT_EQ(acs['q'], '\xc4');
  EXPECT_EQ(acs['x'], '\xb3');
  EXPECT_EQ(acs['k'], 0);
}

TEST(TerminalProfileTest, LeaveUndoesEnterInReverse) {
  ModeStrings m;
  m.enter_ca = "<ca>";
  m.exit_ca = "</ca>";
  m.keypad_on = "<kx>";
  m.keypad_off = "</kx>";
  m.margins_off = "<am>";
  m.margins_on = "</am>";
  m.cursor_hide = "<vi>";
  m.cursor_show = "</vi>";
  m.attributes_off = "<sgr0>";
  EXPECT_EQ(EnterSequence(m), "<ca><kx><am>\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h<vi>");
  // The reset goes first and exit_ca last, so the modes are put back before the screen is
  // switched.
  EXPECT_EQ(LeaveSequence(m), ResetSequence(m) + "</ca>");
}

// What a child can leave set is put back, by terminfo's string where it has
// one and by the standard sequence where not.
TEST(TerminalProfileTest, TheResetPutsBackWhatAChildCanLeaveSet) {
  // Longer than the list EnterSequence turns on (1000, 1002, 1003 and 1006), since a child may
  // have set the others.
  const std::string mouse_off =
      "\x1b[?1006l\x1b[?1015l\x1b[?1005l\x1b[?1004l\x1b[?1003l\x1b[?1002l\x1b[?1001l"
      "\x1b[?1000l\x1b[?9l";
  ModeStrings m;
  m.margins_on = "<am>";
  m.keypad_off = "\x1b[?1l\x1b>";
  m.cursor_show = "<vs>";
  m.attributes_off = "<sgr0>";
  m.acs_off = "<ae>";
  m.insert_off = "<ei>";
  m.paste_off = "<BD>";
  // Its presence is what counts: the % parameters do not reach the output, which holds a plain
  // \x1b[r instead.
  m.scroll_region = "\x1b[%i%p1%d;%p2%dr";
  EXPECT_EQ(ResetSequence(m),
            mouse_off + "<BD><sgr0><ae>\x1b(B\x0f\x1b[?6l\x1b[r<ei><am>\x1b[?1l\x1b><vs>");
  // Without terminfo's strings; no scroll region, none to reset. A keypad
  // string that leaves the cursor keys alone gets their reset added.
  EXPECT_EQ(ResetSequence({}), mouse_off +
                                   "\x1b[?2004l\x1b[0m\x1b(B\x0f\x1b[?6l\x1b[4l\x1b[?7h\x1b[?1l"
                                   "\x1b>\x1b[?25h");
  ModeStrings keypad_only;
  keypad_only.keypad_off = "\x1b>";
  EXPECT_NE(ResetSequence(keypad_only).find("\x1b>\x1b[?1l"), std::string::npos);
}

TEST(TerminalProfileTest, XtermFromTheTerminfoDatabase) {
  // The entry is found by the terminal's name, so a descriptor that is no terminal will do.
  const int fd = open("/dev/null", O_WRONLY);
  const auto profile = LoadTerminalProfile({"xterm-256color", "", "", "", "C.UTF-8"}, fd);
  close(fd);
  // Ends the test if the host has no such entry, because the lines below dereference the profile.
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->caps.utf8);
  EXPECT_EQ(profile->caps.color, ColorMode::k16);
  EXPECT_EQ(profile->caps.acs['q'], 'q');
  EXPECT_FALSE(profile->caps.avoid_last_cell);
  // Bytes and key must match in the same entry; a sequence bound to another key does not count.
  const auto has = [&](std::string_view bytes, int scan) {
    for (const KeyString& k : profile->keys) {
      if (k.bytes == bytes) return k.key == keys::Extended(scan);
    }
    return false;
  };
  EXPECT_TRUE(has("\x1bOP", keys::kF1));
  EXPECT_TRUE(has("\x1b[21~", keys::kF10));
  EXPECT_TRUE(has("\x1bOA", keys::kUp));
  EXPECT_TRUE(has("\x1b[Z", keys::kShiftTab));
  EXPECT_NE(profile->enter.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(profile->leave.find("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalProfileTest, UnknownOrUnaddressableTerminalsAreNotDriven) {
  const int fd = open("/dev/null", O_WRONLY);
  EXPECT_FALSE(LoadTerminalProfile({"no-such-terminal-here", "", "", "", ""}, fd));
  EXPECT_FALSE(LoadTerminalProfile({"dumb", "", "", "", ""}, fd));
  EXPECT_FALSE(LoadTerminalProfile({"", "", "", "", ""}, fd));
  close(fd);
}

// Why plain mode was chosen on a terminal, as the sysop is told it.
TEST(TerminalProfileTest, TheCauseOfNoProfileNamesTerm) {
  struct Case {
    const char* term;
    const char* cause;
  };
  const Case cases[] = {
      {"", "TERM is not set"},
      {"no-such-terminal-x9", "TERM=no-such-terminal-x9 is not known to terminfo"},
      {"dumb", "TERM=dumb cannot place the cursor"},
      {"xterm", ""},
  };
  for (const Case& c : cases) {
    TerminalEnvironment env;
    env.term = c.term;
    EXPECT_EQ(NoProfileCause(env, -1), c.cause) << c.term;
    // Ties the two functions together: a profile exists exactly when the cause is empty.
    EXPECT_EQ(LoadTerminalProfile(env, -1).has_value(), *c.cause == '\0') << c.term;
  }
}

}  // namespace
}  // namespace lk::platform
