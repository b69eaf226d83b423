/*
 * Checks the configuration status window and the two functions that word its version lines. The
 * wording tests call SystemVersionLine and DesqViewLine directly with version pairs. The window
 * tests prepare a ConfigSession (options record, environment, probe facts, host texts), then let
 * Show() run ShowConfigStatus and compare the screen kept from that run by row, column and colour.
 * Whatever a test prepares has to be in place before Show(), which opens the window and closes it
 * again in a single call.
 */
#include "config/config_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_session.h"
#include "platform/machine/cp437.h"

namespace lk::config {
namespace {

using platform::operator""_cp437;
using testing::ConfigSession;
using testing::kEnter;
using testing::TestLine;

// The window's lines, and its headings after a divider.
constexpr std::uint8_t kBlackOnWhite =
    platform::MakeAttributeByte(platform::kBlack, platform::kWhite);
constexpr std::uint8_t kBlueOnWhite =
    platform::MakeAttributeByte(platform::kBlue, platform::kWhite);

TEST(ConfigStatusTest, TheVersionRowFollowsOs2ThenDosThen4Dos) {
  struct Case {
    system::Version dos, four_dos;
    std::string expected;
  };
  // OS/2 starts at major 20, so 10.0 is still DOS. Major and minor are each divided by ten and
  // joined by a dot: 20 and 11 give "2" and "1.1", so 2.1.1, while 20 and 5 give "2" and ".5",
  // hence the double dot. 4DOS counts only when DOS itself is too old to be named, and then only
  // from 4.0 up: 3.30 with 4DOS 3.0 leaves the line empty.
  const Case cases[] = {
      {{6, 22}, {}, " DOS version 6.22 detected"},
      {{5, 0}, {}, " DOS version 5.0 detected"},
      {{4, 1}, {}, " DOS version 4.1 detected"},
      {{5, 0}, {4, 1}, " DOS version 5.0 detected"},
      // An OS/2 DOS box answers ten times its version; tenths without a
      // leading zero.
      {{20, 10}, {}, " OS/2 version 2.1 detected"},
      {{20, 30}, {}, " OS/2 version 2.3 detected"},
      {{20, 11}, {}, " OS/2 version 2.1.1 detected"},
      {{20, 5}, {}, " OS/2 version 2..5 detected"},
      {{20, 0}, {}, " OS/2 version 2.0 detected"},
      {{25, 0}, {4, 0}, " OS/2 version 2.5.0 detected"},
      {{10, 0}, {}, " DOS version 10.0 detected"},
      {{3, 30}, {4, 0}, " 4DOS version 4.0 detected"},
      {{3, 30}, {5, 1}, " 4DOS version 5.1 detected"},
      {{3, 30}, {3, 0}, ""},
      {{3, 30}, {}, ""},
      {{1, 0}, {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemVersionLine(c.dos, c.four_dos), c.expected)
        << c.dos.major << "." << c.dos.minor << " 4DOS " << c.four_dos.major;
  }
}

TEST(ConfigStatusTest, TheDesqViewRowSaysItsVersionOrItsAbsence) {
  // A zero version means absent. The minor number is printed as it is, not divided by ten as on
  // the OS/2 line.
  EXPECT_EQ(DesqViewLine({}), " DesQview is not detected");
  EXPECT_EQ(DesqViewLine({2, 0}), " DesQview version 2.0 detected");
  EXPECT_EQ(DesqViewLine({2, 26}), " DesQview version 2.26 detected");
}

// The window, row by row, with every line in its place and colour.
class StatusScreenTest : public ::testing::Test {
 protected:
  // Shows the screen and returns it as it stood while waiting for the key.
  const platform::Screen& Show() {
    // The watch and the key are both set up beforehand, because the call below returns only after
    // the key has closed the window.
    s.Watch({"Configuration Information"});
    s.Answer(kEnter);
    ShowConfigStatus(s.p);
    EXPECT_TRUE(s.host.ScriptDone()) << "the key closed the screen";
    EXPECT_FALSE(s.screen().Find("Configuration Information")) << "the window is closed";
    // By now the live screen no longer has the window, so callers get the kept one. It belongs to
    // the session and is read while the fixture lives.
    return s.Seen("Configuration Information");
  }
  // Inner row and column of window 6 (inside rows 5..20, columns 5..75).
  static std::string At(const platform::Screen& seen, int row, int col, int length) {
    // The frame's top left corner is at screen row 4, column 4, so inner row 14, column 2 is
    // screen row 18, column 6.
    return seen.Text(4 + row, 4 + col, length);
  }
  static std::uint8_t AttrAt(const platform::Screen& seen, int row, int col) {
    return seen.AttrAt(4 + row, 4 + col);
  }
  // What stands from a column up to the right-hand column of lines (37) or the
  // right edge, without trailing blanks.
  static std::string Line(const platform::Screen& seen, int row, int col) {
    // From column 2 this reads 35 characters, up to column 36, so the right-hand column never
    // mixes in. From any other column it reads up to inner column 71, which is screen column 75,
    // the last one inside the frame.
    std::string text = At(seen, row, col, (col == 2 ? 37 : 72) - col);
    // On an all-blank line find_last_not_of returns npos, and adding 1 wraps it to 0, so the
    // result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  ConfigSession s;
};

TEST_F(StatusScreenTest, EverySettingAndProbeStandsInItsPlace) {
  OptionsRecord r;
  StoreText(r.VersionTag, "v1.0 ");
  // Clock seconds and memory display are left clear, so that this one screen shows both On and Off
  // rows.
  for (int flag : {kSuperShell, kClockOn, kClock24Hour, kExtendedLogging, kSoundOn}) {
    SetOptionFlag(r, flag, true);
  }
  s.WriteRecord(r);
  s.probes.facts.dos_major = 6;
  s.probes.facts.dos_minor = 22;
  // The high byte is the major version, 2, and the low byte 0x1A is the minor, 26.
  s.probes.facts.desqview_version = 0x021A;  // 2.26
  s.probes.facts.netware_station = 1;
  const platform::Screen& seen = Show();

  EXPECT_EQ(seen.Text(4, 4, 1), "╔"_cp437);
  EXPECT_EQ(seen.Text(21, 76, 1), "╝"_cp437);
  EXPECT_EQ(seen.AttrAt(4, 4), kBlackOnWhite);
  const std::string heading = " Lanternkit Configuration Information ";
  const std::string top = seen.Text(4, 5, 71);
  const std::size_t left = top.find(heading);
  // Stops the test here on a miss, since the checks below compute with this position.
  ASSERT_NE(left, std::string::npos) << top;
  // The heading has 38 characters, which leaves 33 of the 71 free. That odd number cannot be split
  // evenly, so a start one column either side of 16 passes.
  EXPECT_LE(std::abs(static_cast<int>(left) - (71 - static_cast<int>(heading.size())) / 2), 1);
  EXPECT_EQ(seen.AttrAt(4, 5 + static_cast<int>(left)),
            platform::MakeAttributeByte(platform::kRed, platform::kWhite));

  struct Expected {
    int row, col;
    std::string text;
    std::uint8_t attr;
  };
  // The override, path and Share rows rest on what ConfigSession starts with, as this test sets
  // none of them.
  const Expected rows[] = {
      {1, 30, " Environment ", kBlueOnWhite},
      {2, 2, "Share/Novell override is On", kBlackOnWhite},
      {3, 2, "Lanternkit Path = C:\\LK\\", kBlackOnWhite},
      {4, 20, "(Found in SET varible)", kBlackOnWhite},
      {5, 28, " Configuration ", kBlueOnWhite},
      {6, 2, "Super Shell is On", kBlackOnWhite},
      {7, 2, "Clock Display is On", kBlackOnWhite},
      {8, 2, "Clock Seconds is Off", kBlackOnWhite},
      {9, 2, "Clock is in 24 Hour format", kBlackOnWhite},
      {6, 37, "Sound is On", kBlackOnWhite},
      {8, 37, "Memory Display is Off", kBlackOnWhite},
      {9, 37, "Extended logging is On", kBlackOnWhite},
      {10, 31, " System ", kBlueOnWhite},
      {11, 2, " Novell is detected", kBlackOnWhite},
      {12, 2, " DOS Share is detected", kBlackOnWhite},
      {13, 2, " DesQview version 2.26 detected", kBlackOnWhite},
      {14, 2, " DOS version 6.22 detected", kBlackOnWhite},
  };
  for (const Expected& e : rows) {
    EXPECT_EQ(At(seen, e.row, e.col, static_cast<int>(e.text.size())), e.text) << e.row;
    EXPECT_EQ(AttrAt(seen, e.row, e.col), e.attr) << e.text;
  }
  // The section headings stand on dividers joined to the frame.
  for (int row : {1, 5, 10}) EXPECT_EQ(seen.Text(4 + row, 4, 1), "╟"_cp437) << row;
  EXPECT_EQ(Line(seen, 7, 37), "") << "the right column has no row 7";
  EXPECT_EQ(seen.RowText(25), testing::StatusRow(TestLine(215)));
}

TEST_F(StatusScreenTest, TheOppositeStatesAndAMachineWithoutTheExtras) {
  OptionsRecord r;
  StoreText(r.VersionTag, "v1.0 ");
  SetOptionFlag(r, kClockSeconds, true);
  SetOptionFlag(r, kMemoryDisplay, true);
  s.WriteRecord(r);
  s.SetEnvironment({"LANTKIT=C:\\LK"});
  s.probes.facts.share_loaded = false;
  s.probes.facts.dos_major = 3;
  s.probes.facts.dos_minor = 30;
  const platform::Screen& seen = Show();
  // Listed in the same order as the expected texts below, which are matched by position. The last
  // place is the version row, empty because DOS 3.30 without 4DOS is not named.
  const std::vector<std::pair<int, int>> places = {{2, 2},  {6, 2},  {7, 2},  {8, 2},
                                                   {9, 2},  {6, 37}, {8, 37}, {9, 37},
                                                   {11, 2}, {12, 2}, {13, 2}, {14, 2}};
  std::vector<std::string> lines;
  for (const auto& [row, col] : places) lines.push_back(Line(seen, row, col));
  const std::vector<std::string> expected = {
      "Share/Novell override is Off", "Super Shell is Off",         "Clock Display is Off",
      "Clock Seconds is On",          "Clock is in 12 Hour format", "Sound is Off",
      "Memory Display is On",         "Extended logging is Off",    " Novell is not detected",
      " DOS Share is not detected",   " DesQview is not detected",  ""};
  EXPECT_EQ(lines, expected);
}

TEST_F(StatusScreenTest, AHomeInTheCurrentDirectoryShowsAnEmptyPath) {
  s.SetEnvironment({});
  s.c.Write("Lantkit.dat", lk::testing::TestLibrary());
  const platform::Screen& seen = Show();
  // Line() drops the blank after the equals sign along with the empty path.
  EXPECT_EQ(Line(seen, 3, 2), "Lanternkit Path =");
  EXPECT_EQ(Line(seen, 4, 20), "(Found in current directory)");
}

TEST_F(StatusScreenTest, AHomeOnThePathSaysSo) {
  s.c.Write("LK/lantkit", "program");
  // PATH holds the host's own folder name, while the window shows the same folder as its DOS path.
  s.SetEnvironment({"PATH=" + (s.c.path() / "LK").string()});
  const platform::Screen& seen = Show();
  EXPECT_EQ(Line(seen, 3, 2), "Lanternkit Path = C:\\LK\\");
  EXPECT_EQ(Line(seen, 4, 20), "(Found in PATH statement)");
}

// The host's own lines: the drive map in force and where it and LANTKIT came
// from, in rows the window leaves free, without scrolling it (the dividers
// stay where they are).
TEST_F(StatusScreenTest, TheDriveMapAndWhereTheSettingsCameFromShowBelow) {
  s.p.DrivesInForce = "C=/srv/bbs;D=/mnt/cd,ro";
  s.p.DrivesFrom = "LANTKIT_DRIVES in /etc/lantkit.conf";
  s.p.HomeFrom = "LANTKIT in the environment";
  const platform::Screen& seen = Show();
  EXPECT_EQ(Line(seen, 4, 20), "(Found in SET varible)  LANTKIT in the environment");
  EXPECT_EQ(Line(seen, 15, 2), "Drives = C=/srv/bbs;D=/mnt/cd,ro");
  // The text itself has 42 characters; the two blanks after it show that nothing follows the
  // bracket.
  EXPECT_EQ(At(seen, 16, 2, 44), "(From LANTKIT_DRIVES in /etc/lantkit.conf)  ");
  // Scrolling by even one row would move these joints up and fail here.
  for (int row : {1, 5, 10}) EXPECT_EQ(seen.Text(4 + row, 4, 1), "╟"_cp437) << row;
  EXPECT_EQ(seen.Text(21, 4, 1), "╚"_cp437);
}

// A drive map or home longer than the window is cut a column before its
// right frame.
TEST_F(StatusScreenTest, ALongHostLineStopsAColumnShortOfTheFrame) {
  s.p.DrivesInForce = "C=/" + std::string(100, 'x');
  s.p.DrivesFrom = "LANTKIT_DRIVES in /" + std::string(100, 'y');
  const platform::Screen& seen = Show();
  // Inner columns 69 to 71 are screen columns 73 to 75, so the text ends at 74, 75 stays blank and
  // the frame stands at 76.
  EXPECT_EQ(At(seen, 15, 69, 3), "xx ");
  EXPECT_EQ(At(seen, 16, 69, 3), "yy ");
  EXPECT_EQ(seen.Text(4 + 15, 76, 1), "║"_cp437);
}

TEST_F(StatusScreenTest, AHomeFoundAnotherWaySaysNothingOfLantkit) {
  // The origin text is added only when the home came from the SET variable, so this one must not
  // appear after the bracket.
  s.p.HomeFrom = "LANTKIT is not set";
  s.SetEnvironment({});
  s.c.Write("Lantkit.dat", lk::testing::TestLibrary());
  EXPECT_EQ(Line(Show(), 4, 20), "(Found in current directory)");
}

TEST_F(StatusScreenTest, ItChangesNothing) {
  s.WriteOptions(testing::ValidRecord());
  Show();
  // Compares the stored options with the bytes written before the window was shown.
  EXPECT_EQ(s.Options(), testing::ValidRecord());
}

}  // namespace
}  // namespace lk::config
