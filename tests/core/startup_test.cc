/*
 * Checks how a start chooses between the menus, the zero byte utility and the syntax screen, and
 * what it leaves behind: exit code, recorded actions, tones, screen text and files. A raw command
 * line is first normalized into a tail, and both the road and the file pattern are read from that
 * tail. The whole-program tests build a session, set its probes, options, keys or files, and only
 * then call Run, which comes back once the program has ended. PlainSession does the same without a
 * terminal.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "config/options_check.h"
#include "core/core_session.h"
#include "platform/machine/keys.h"

namespace lk::core {
namespace {

using testing::CoreSession;

TEST(CommandTailTest, TakenAsDosPassesIt) {
  // Leading blanks go, inner and trailing ones stay, and a carriage return or NUL ends the tail.
  // The NUL case passes its length, 5, because a string built from the bare literal would already
  // stop after "ab".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"   ", ""},
      {"  /zerobyte;c:\\test\\*.zip", "/ZEROBYTE;C:\\TEST\\*.ZIP"},
      {"abc\rdef", "ABC"},
      {std::string("ab\0cd", 5), "AB"},
      {"Mixed Case  tail ", "MIXED CASE  TAIL "},
      {"\x82t\xe9", "\x82T\xe9"},  // only a..z change
  };
  for (const auto& [raw, tail] : cases) EXPECT_EQ(NormalizeCommandTail(raw), tail) << raw;
}

TEST(CommandTailTest, RoadsAndZeroBytePatterns) {
  struct Case {
    std::string raw;
    Road road;
    std::string spec;
  };
  // One leading slash or backslash is optional, and an extra letter between the word and the
  // semicolon does no harm. The pattern is the first field that is not empty: "/ZeroByte;;;C:\A
  // B\*.*;D:\X" skips two empty fields, keeps the inner space and drops D:\X.
  const std::vector<Case> cases = {
      {"/ZeroByte;C:\\Test\\*.Zip", Road::kZeroByte, "C:\\TEST\\*.ZIP"},
      {"/zerobyte;c:\\test\\*.zip", Road::kZeroByte, "C:\\TEST\\*.ZIP"},
      {"\\ZeroByte;C:\\Test\\*.Zip", Road::kZeroByte, "C:\\TEST\\*.ZIP"},
      {"ZeroByte;C:\\Test\\*.Zip", Road::kZeroByte, "C:\\TEST\\*.ZIP"},
      {"/ZeroBytes;C:\\Test\\*.Zip", Road::kZeroByte, "C:\\TEST\\*.ZIP"},
      {"/ZeroByte", Road::kZeroByte, ""},
      {"/ZeroByte;;;C:\\A B\\*.*;D:\\X", Road::kZeroByte, "C:\\A B\\*.*"},
      {"/ ZeroByte;C:\\X", Road::kZeroByte, "C:\\X"},
      {"//ZeroByte;C:\\X", Road::kSyntax, ""},
      {"/ZeroByt;C:\\X", Road::kSyntax, ""},
      {"/", Road::kSyntax, ""},
      {"/?", Road::kSyntax, ""},
      {"", Road::kInteractive, ""},
      {"\t", Road::kInteractive, ""},
  };
  for (const Case& c : cases) {
    const std::string tail = NormalizeCommandTail(c.raw);
    EXPECT_EQ(ChooseRoad(tail), c.road) << c.raw;
    // On the other roads the spec in the table is only a filler and is not compared.
    if (c.road == Road::kZeroByte) {
      EXPECT_EQ(ZeroBytePattern(tail), c.spec) << c.raw;
    }
  }
}

TEST(StartupTest, ZeroByteRoadHandsOverThePatternSilently) {
  // The second spelling lacks the slash and is in lower case, yet must hand over the same
  // upper-case pattern.
  for (const char* tail : {"/ZeroByte;C:\\Test\\*.Zip", "zerobyte;c:\\test\\*.zip"}) {
    CoreSession s;
    EXPECT_EQ(s.Run(tail), 0);
    // The utility returns only after an error; the syntax screen ends it then.
    EXPECT_EQ(s.Actions(),
              (std::vector<std::string>{"zero byte [C:\\TEST\\*.ZIP]", "syntax screen"}));
    EXPECT_FALSE(s.p.SoundOn);
    EXPECT_TRUE(s.host.tones().empty());
    // The main screen installs the clock, so a run that never gets there must end without it.
    EXPECT_FALSE(s.p.clock.installed);
  }
}

TEST(StartupTest, ZeroByteWithoutSemicolonPassesAnEmptyPattern) {
  CoreSession s;
  s.Run("/ZeroByte");
  // Stops the test here on an empty list, since indexing it on the next line would be undefined.
  ASSERT_FALSE(s.Actions().empty());
  EXPECT_EQ(s.Actions()[0], "zero byte []");
}

TEST(StartupTest, AnyOtherCommandLineShowsTheSyntaxAndEnds) {
  // A shortened word such as "/ZERO" does not count as the utility's name. The exit code is 0 even
  // for a command line that was not understood.
  for (const char* tail : {"/", "hello", "/ZERO"}) {
    CoreSession s;
    EXPECT_EQ(s.Run(tail), 0) << tail;
    EXPECT_EQ(s.Actions(), std::vector<std::string>{"syntax screen"}) << tail;
    // The syntax screen is only recorded here, so row 1 shows what the startup code itself left:
    // 80 blanks, bright white on black.
    EXPECT_EQ(s.screen().RowText(1), std::string(80, ' '));
    EXPECT_EQ(s.screen().AttrAt(1, 1),
              platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlack));
    EXPECT_FALSE(s.files.IsOpen(kTextLibraryChannel));
  }
}

TEST(StartupTest, WithoutShareOrNetwareTheProgramStopsWithAFailureCode) {
  CoreSession s;
  // Taking share away is enough to stop the start, so the session's default probes report no
  // NetWare either. The two sessions of the next test rely on that.
  s.probes.facts.share_loaded = false;
  EXPECT_EQ(s.Run(), 68);
  EXPECT_TRUE(s.Actions().empty());
  EXPECT_EQ(s.screen().Text(1, 1, 66),
            "DOS Share / Novell not detected.  See Lantkit.doc for information.");
  ASSERT_EQ(s.host.tones().size(), 1u);
  EXPECT_EQ(s.host.tones()[0].hertz, 1000);
  // The beep lasts exactly one timer tick.
  EXPECT_NEAR(s.host.tones()[0].seconds, 1 / platform::kTicksPerSecond, 1e-9);
}

TEST(StartupTest, NetwareAloneOrTheNsWordLetItRun) {
  CoreSession netware;
  netware.probes.facts.share_loaded = false;
  netware.probes.facts.netware_station = 3;
  netware.ExitByStatusLineAt(0.5);
  netware.Run();
  EXPECT_EQ(netware.screen().Text(25, 1, 8), "     NV ");

  // The NS word follows the home folder after a semicolon. With neither share nor a station number
  // present, it alone lets the start go on.
  CoreSession ns({}, "C:\\LK;NS");
  ns.probes.facts.share_loaded = false;
  ns.ExitByStatusLineAt(0.5);
  EXPECT_EQ(ns.Run(), 0);
  EXPECT_EQ(ns.Actions(), std::vector<std::string>{"exit screen"});
  // Getting past the check by NS leaves the network mark blank, where a station shows NV and a
  // default session shows DS.
  EXPECT_EQ(ns.screen().Text(25, 1, 8), "        ");
}

TEST(StartupTest, EmptyCommandLineShowsTheMainScreen) {
  CoreSession s;
  // The exit has to be scheduled before Run, because Run does not return while the main screen is
  // still waiting for input.
  s.ExitByStatusLineAt(0.5);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.Actions(), std::vector<std::string>{"exit screen"});
  platform::Screen& sc = s.screen();
  EXPECT_NE(sc.RowText(1).find(" Applications "), std::string::npos);
  EXPECT_EQ(sc.Text(1, 45, 17), "December 22, 2026");
  EXPECT_TRUE(s.p.clock.installed);
  EXPECT_EQ(s.p.clock.screen_col, 70);
  EXPECT_EQ(s.p.clock.attribute, platform::MakeAttributeByte(platform::kYellow, platform::kBlue));
  EXPECT_EQ(sc.Text(25, 1, 20), " DS      [F1] Help  ");
  EXPECT_EQ(sc.Text(9, 20, 8), "Line 204");
}

TEST(StartupTest, ClockFollowsTheOptions) {
  CoreSession s({.clock_on = false});
  s.host.Key("\x1b");
  s.Run();
  EXPECT_FALSE(s.p.clock.installed);
}

// Every entry below `root` with its bytes ("/" for a folder).
std::map<std::string, std::string> FolderImage(const std::filesystem::path& root) {
  // A map keeps the entries sorted by name, so two images compare equal whatever order the folder
  // iterator delivers them in.
  std::map<std::string, std::string> image;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    if (e.is_directory()) {
      image[name] = "/";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      // Indexing creates the entry first, so an empty file is still listed, with no bytes.
      image[name].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return image;
}

// A home without a valid options file asks first; until the sysop chooses
// Continue nothing is made or changed, whether the start was for the menus
// or a command line given by mistake, answered by Quit, Esc or nobody.
TEST(StartupTest, UntilTheFirstRunIsAgreedToTheFolderStaysAsItWas) {
  // Replacing the first five bytes keeps the image at full length, so only its opening text makes
  // it invalid. The third home cuts the same image to 100 bytes.
  const std::string foreign = "v1.1 " + testing::OptionsImage({}).substr(5);
  const std::optional<std::string> homes[] = {std::nullopt, foreign, foreign.substr(0, 100)};
  struct End {
    std::string what;
    std::vector<std::string> keys;  // none: no terminal
    int code;
  };
  // Continue is the first button, so Tab moves to Quit before Enter presses it.
  const End ends[] = {{"Quit", {"\t", "\r"}, 0},
                      {"Esc", {"\x1b"}, 0},
                      {"no terminal", {}, config::kFirstRunNeedsTerminalExitCode}};
  for (const std::optional<std::string>& home : homes) {
    for (const End& end : ends) {
      // Even "-h", which is no zero byte command, must not reach the syntax screen before the
      // first run is agreed to.
      for (const char* tail : {"", "-h"}) {
        CoreSession s;
        std::filesystem::remove(s.c.path() / "LK/Lantkit.opt");
        if (home) s.c.Write("LK/Lantkit.opt", *home);
        s.host.SetInteractive(!end.keys.empty());
        for (const std::string& key : end.keys) s.host.Key(key);
        // Taken after the options file is removed or replaced and before Run, so a difference can
        // only come from the program.
        const auto before = FolderImage(s.c.path());
        const std::string what = (home ? std::to_string(home->size()) + "-byte file" : "no file") +
                                 ", " + end.what + ", tail \"" + tail + "\"";
        EXPECT_EQ(s.Run(tail), end.code) << what;
        EXPECT_TRUE(s.Actions().empty()) << what;
        EXPECT_EQ(FolderImage(s.c.path()), before) << what;
      }
    }
  }
}

// A session that, like a pipe or cron, has no terminal.
struct PlainSession : testing::HeadlessProgram {
  PlainSession() : HeadlessProgram({"LANTKIT=C:\\LK"}) { host.SetInteractive(false); }
  std::vector<std::string> ran;

  // With fresh_install the options file is left out, which makes the program begin with its
  // first-run questions.
  int Run(const std::string& tail, bool fresh_install = false) {
    c.Write("LK/Lantkit.dat", testing::TestLibrary());
    if (!fresh_install) c.Write("LK/Lantkit.opt", testing::OptionsImage({}));
    p.actions = StandardActions();
    // Must follow the assignment of StandardActions, which would overwrite it. Only this action is
    // replaced, so the syntax screen shown after it returns is the real one.
    p.actions.zero_byte_files = [this](Program&, std::string spec) { ran.push_back(spec); };
    p.CommandTail = NormalizeCommandTail(tail);
    // The program ends by throwing ProgramExit, and the code it carries becomes the result of Run.
    try {
      RunLanternkit(p);
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
  }
};

TEST(StartupTest, WithoutATerminalTheMainScreenRefusesInOneLine) {
  PlainSession s;
  EXPECT_EQ(s.Run(""), kNeedsTerminalExitCode);
  EXPECT_EQ(s.machine.screen().Text(1, 1, static_cast<int>(kNeedsTerminalMessage.size())),
            kNeedsTerminalMessage);
  // A longer message would wrap past the 80 columns of a row.
  EXPECT_LE(kNeedsTerminalMessage.size(), 80u);
}

// On a terminal that terminfo cannot drive, the refusals name TERM, not a
// missing terminal, and keep their exit code.
TEST(StartupTest, OnATerminalTerminfoCannotDriveTheRefusalsNameTheCause) {
  const std::string line =
      "Lanternkit cannot drive this terminal: TERM=vt999 is not known to terminfo.";
  for (const bool fresh : {false, true}) {
    PlainSession s;
    // The cause is put into the refusal word for word, between the fixed opening and the full
    // stop.
    s.host.SetNoTerminalCause("TERM=vt999 is not known to terminfo");
    EXPECT_EQ(s.Run("", fresh),
              fresh ? config::kFirstRunNeedsTerminalExitCode : kNeedsTerminalExitCode);
    EXPECT_TRUE(s.machine.screen().Find(line).has_value()) << fresh;
    EXPECT_FALSE(s.machine.screen().Find("needs a terminal").has_value()) << fresh;
  }
}

TEST(StartupTest, WithoutATerminalTheCommandLineRoadsStillRun) {
  PlainSession zero;
  EXPECT_EQ(zero.Run("/ZeroByte;C:\\LOGS\\*.LOG"), 0);
  EXPECT_EQ(zero.ran, std::vector<std::string>{"C:\\LOGS\\*.LOG"});
  PlainSession syntax;
  EXPECT_EQ(syntax.Run("/"), 0);
}

// The command line did not run: the end says so with the code of the menus'
// own refusal, so a cron job can tell it from a clean run.
TEST(StartupTest, WithoutATerminalAFreshInstallationQuitsInsteadOfWaiting) {
  PlainSession s;
  // The first-run questions come before the command line and nobody can answer them, so the
  // utility is not reached and ran stays empty.
  EXPECT_EQ(s.Run("/ZeroByte;C:\\LOGS\\*.LOG", true), kNeedsTerminalExitCode);
  EXPECT_TRUE(s.ran.empty());
  EXPECT_TRUE(s.c.Read("LK/Lantkit.opt").empty());  // nothing answered, nothing written
}

TEST(StartupTest, WithoutATerminalTheSyntaxComesOutAsLines) {
  PlainSession s;
  std::vector<std::string> lines;
  // Each row is copied at the moment its line ends, as later output may scroll or overwrite it.
  // The observer has to be set before Run to catch the first line.
  s.machine.screen().SetTeletypeObserver([&](platform::TeletypeEvent e, int row) {
    if (e == platform::TeletypeEvent::kLineEnd) lines.push_back(s.machine.screen().RowText(row));
  });
  EXPECT_EQ(s.Run("/?"), 0);
  const auto has = [&](std::string_view text) {
    for (const std::string& l : lines) {
      // Compares only the start of the line, since a screen row is padded with blanks.
      if (l.rfind(text, 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Lanternkit v1.0  Syntax Information"));
  EXPECT_TRUE(has("Lantkit /ZeroByte;Drive:\\Dir\\FileSpec"));
  EXPECT_TRUE(has("and Drive letter."));
}

}  // namespace
}  // namespace lk::core

namespace lk::core {
namespace {

TEST(StartupTest, ZeroByteStaysSilentThroughTheSyntaxScreenAfterAnError) {
  testing::CoreSession s;
  // Replaces the recording action with the real screen. The entry is added after that screen
  // returns, so finding it in the list shows that the screen ran to its end.
  s.p.actions.show_syntax_screen = [&s](Program& p) {
    ShowSyntaxScreen(p);  // its prompt beeps unless the run is silenced
    s.ran.push_back("real syntax screen");
  };
  EXPECT_EQ(s.Run("/ZeroByte;C:\\NOWHERE\\*.*"), 0);
  EXPECT_EQ(s.Actions(),
            (std::vector<std::string>{"zero byte [C:\\NOWHERE\\*.*]", "real syntax screen"}));
  EXPECT_TRUE(s.host.tones().empty());
}

}  // namespace
}  // namespace lk::core
