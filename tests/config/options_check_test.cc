#include "config/options_check.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/options_file.h"
#include "platform/machine/keys.h"
#include "platform/machine/program_exit.h"
#include "platform/machine/screen.h"
#include "support/options_home_fixture.h"

namespace lk::config {
namespace {

// A text library whose line n reads "line n", up to line 600.
std::string TextLibrary() {
  std::string bytes(69, ' ');
  for (int n = 1; n <= 600; ++n) {
    std::string line = "line " + std::to_string(n);
    line.resize(70, ' ');
    bytes += line;
  }
  return bytes;
}

using testing::ValidRecord;

// Runs `f` in a child process for which the files of `folder` can be written
// but not deleted: the folder itself is not writable for it (root, who could
// delete anyway, runs the child as nobody). Returns the child's exit code:
// 0 when `f` returned or ended the program with 0, 90 when the child could
// not give up root.
int WithUndeletableFiles(const lk::testing::TempFolder& c, const std::string& folder,
                         const std::function<int()>& f) {
  namespace fs = std::filesystem;
  fs::permissions(c.path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
  for (const fs::directory_entry& e : fs::directory_iterator(c.path() / folder)) {
    fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::group_write |
                                  fs::perms::others_read | fs::perms::others_write);
  }
  fs::permissions(c.path() / folder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(90);
    }
    int code = 0;
    try {
      code = f();
    } catch (const platform::ProgramExit& e) {
      code = e.code;
    } catch (...) {
      code = 91;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(c.path() / folder, fs::perms::owner_all, fs::perm_options::add);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OptionsCheckTest : public testing::OptionsHomeTest {
 protected:
  OptionsCheckTest() { h.c.Write("LK/Lantkit.dat", TextLibrary()); }

  // Runs the start-up check; the exit code when it ended the program.
  std::optional<int> Check() {
    try {
      CheckOptionsFile(h.p);
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
    return std::nullopt;
  }

  // Esc for every first-run dialog after the alert: the three prompts, the
  // seven settings (the tone list among them), then in the node setup the
  // "ADD NEW" question (Esc adds a node), that node's directory (Esc ends the
  // nodes) and the BLT path (Esc aborts the setup).
  void EscThroughTheFirstRunDialogs() {
    for (int i = 0; i < 13; ++i) h.host.Key("\x1b");
  }

  // What the first run writes when every dialog is left with Esc: the tag,
  // an editor of blanks, the built-in viewer, 40 saver minutes, zero bytes.
  static std::string RecordAfterEsc() {
    std::string bytes = "v1.0 " + std::string(8, ' ') + "@INT    " + std::string(2, '\0');
    bytes += std::string("\x28\x00", 2);
    return bytes + std::string(kOptionsRecordSize - bytes.size(), '\0');
  }
};

TEST_F(OptionsCheckTest, AValidFileWithNoSaverMinutesHoldsFiveButKeepsZero) {
  std::string bytes = ValidRecord();
  bytes[23] = bytes[24] = '\0';
  WriteOptions(bytes);
  EXPECT_EQ(Check(), std::nullopt);
  EXPECT_EQ(h.p.Options.SaverMinutes, 5);
  EXPECT_EQ(Options(), bytes);
  EXPECT_TRUE(h.c.Exists("LK/LANTKIT.CFG"));
  EXPECT_EQ(h.c.Read("LK/LANTKIT.CFG"), "");
  EXPECT_TRUE(h.host.tones().empty());
  EXPECT_EQ(h.p.errors.ErrorLocation, 1);
}

TEST_F(OptionsCheckTest, AValidReadOnlyFileOrDrivePassesAtOnce) {
  for (bool whole_drive : {false, true}) {
    lk::testing::HeadlessProgram fresh({"LANTKIT=C:\\LK;NS"});
    fresh.c.Write("LK/Lantkit.dat", TextLibrary());
    fresh.c.Write("LK/LANTKIT.OPT", ValidRecord());
    fresh.c.Write("LK/LANTKIT.CFG");
    if (whole_drive) {
      fresh.drives = lk::testing::MapOf("C=" + fresh.c.str() + ",ro", fresh.c.str());
    } else {
      fresh.c.ReadOnly("LK/LANTKIT.OPT");
    }
    CheckOptionsFile(fresh.p);
    EXPECT_LT(fresh.host.Elapsed(), 1) << whole_drive;  // no retries
    EXPECT_EQ(fresh.p.errors.RetryCount, (std::array<std::int16_t, 2>{0, 0})) << whole_drive;
    EXPECT_EQ(EncodeOptions(fresh.p.Options), ValidRecord()) << whole_drive;
    EXPECT_FALSE(fresh.c.Exists("LANTKIT.ERR")) << whole_drive;
  }
}

TEST_F(OptionsCheckTest, MissingShortLongOrForeignFilesTakeTheFirstRunRoad) {
  const std::string valid = ValidRecord();
  std::string other_case = valid;
  other_case[0] = 'V';
  struct Case {
    const char* what;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"short", valid.substr(0, 284)},
      {"long", valid + "x"},
      {"foreign tag", "v1.1 " + valid.substr(5)},
      {"tag in other letter case", other_case},
  };
  for (const Case& c : cases) {
    if (c.file) WriteOptions(*c.file);
    h.host.Key("\r");  // "Continue", the default button
    EscThroughTheFirstRunDialogs();
    EXPECT_EQ(Check(), std::nullopt) << c.what;
    EXPECT_EQ(Options(), RecordAfterEsc()) << c.what;
    EXPECT_TRUE(h.host.ScriptDone()) << c.what;
    h.c.Write("LK/LANTKIT.OPT", "");
    std::filesystem::remove(h.c.path() / "LK/LANTKIT.OPT");
  }
}

// Such a file is written over by the rebuild; then it must end after the new
// record, or it stays foreign and the first run comes back at every start.
TEST_F(OptionsCheckTest, ALongForeignFileThatCannotBeDeletedEndsAfterTheRebuiltRecord) {
  const std::string foreign = "v0.9 " + std::string(395, 'x');
  WriteOptions(foreign);
  h.c.Write("LK/LANTKIT.CFG");
  h.host.Key("\r");  // "Continue"
  EscThroughTheFirstRunDialogs();
  const int code = WithUndeletableFiles(h.c, "LK", [&] {
    CheckOptionsFile(h.p);
    return 0;
  });
  if (code == 90) GTEST_SKIP() << "cannot run a child without root's rights here";
  EXPECT_EQ(code, 0);
  const std::string rebuilt = Options();
  ASSERT_EQ(rebuilt.size(), kOptionsRecordSize);
  EXPECT_EQ(rebuilt.substr(0, 5), "v1.0 ");
  // The old bytes in the reserved field: the file was not deleted, only
  // rebuilt.
  EXPECT_EQ(rebuilt.substr(83, 50), std::string(50, 'x'));
}

TEST_F(OptionsCheckTest, TheFirstRunAlertShowsItsTitleAndJoinedMessage) {
  std::string alert_text;
  std::string title_row;
  std::string status_row;
  std::uint8_t title_attr = 0;
  std::uint8_t status_attr = 0;
  h.machine.SetTickHandler([&] {
    if (alert_text.empty() && h.screen().Find("Continue")) {
      for (int row = 6; row <= 21; ++row) alert_text += h.screen().RowText(row);
      title_row = h.screen().RowText(1);
      title_attr = h.screen().AttrAt(1, 1);
      status_row = h.screen().RowText(25);
      status_attr = h.screen().AttrAt(25, 40);
    }
  });
  // What start-up leaves on row 1 is blanked before the title goes there.
  h.screen().SetColor(platform::kBrightWhite, platform::kBlack);
  h.screen().Locate(1, 1);
  h.screen().Print("Initalizing...", true);
  h.host.KeyAt(2, "\r");
  EscThroughTheFirstRunDialogs();
  EXPECT_EQ(Check(), std::nullopt);
  EXPECT_EQ(title_row, std::string(9, ' ') + "line 68" + std::string(64, ' '));
  EXPECT_EQ(title_attr, platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  EXPECT_EQ(status_row, std::string(80, ' '));
  EXPECT_EQ(status_attr, platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlue));
  ASSERT_FALSE(alert_text.empty());
  EXPECT_NE(alert_text.find("line 69line 70line 71"), std::string::npos) << alert_text;
  EXPECT_NE(alert_text.find("Quit"), std::string::npos);
  // The first-run beep sounds although the new file says sound is off.
  EXPECT_FALSE(h.host.tones().empty());
}

TEST_F(OptionsCheckTest, QuitOrEscEndsThroughTheExitScreenWithoutWriting) {
  for (const std::string& key :
       {std::string("\x1b"), platform::keys::Extended(platform::keys::kRight)}) {
    std::filesystem::remove(h.c.path() / "LK/LANTKIT.OPT");
    h.host.Key(key);
    if (key.size() == 2) h.host.Key("\r");
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Options(), "");
  }
}

// From cron or a pipe nobody can answer the alert, so the command line never
// runs: that is no normal end, and the exit screen's "saved" words would be
// untrue.
TEST_F(OptionsCheckTest, WithoutATerminalTheFirstRunEndsAsNeedingOne) {
  h.host.SetInteractive(false);
  EXPECT_EQ(Check(), kFirstRunNeedsTerminalExitCode);
  EXPECT_FALSE(h.screen().Find("line 16").has_value()) << "the exit screen's first line";
  bool said_so = false;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    said_so = said_so || h.screen().RowText(row).starts_with(kFirstRunNeedsTerminalMessage);
  }
  EXPECT_TRUE(said_so);
  EXPECT_EQ(Options(), "");
}

// The first-run alert asks before anything is written: "Quit" (or Esc)
// leaves a foreign file as it was, so options of another version or a file
// the sysop meant to keep survive a start that only looked.
TEST_F(OptionsCheckTest, QuitLeavesAForeignFileAsItWas) {
  const std::string valid = ValidRecord();
  const std::string files[] = {"v1.1 " + valid.substr(5), valid + "tail", valid.substr(0, 100)};
  for (const std::string& file : files) {
    for (const std::string& key : {std::string("\x1b"), std::string("\tr")}) {
      WriteOptions(file);
      if (key == "\tr") {
        h.host.Key("\t");  // to "Quit"
        h.host.Key("\r");
      } else {
        h.host.Key(key);
      }
      EXPECT_EQ(Check(), 0);
      EXPECT_TRUE(Options() == file) << file.size() << " bytes, now " << Options().size();
    }
  }
}

// Two copies started on a home without options both ask; the first to
// choose "Continue" builds the file and walks on. The second's "Continue"
// must not delete what the first has made and answered since.
TEST_F(OptionsCheckTest, ContinueKeepsAFileAnotherCopyBuiltWhileTheAlertWasOpen) {
  std::string theirs = ValidRecord();
  theirs.replace(5, 8, "VI      ");
  theirs.replace(13, 8, "@INT    ");
  theirs.replace(23, 2, std::string("\x0a\x00", 2));
  bool written = false;
  h.machine.SetTickHandler([&] {
    if (!written && h.screen().Find("Continue")) {
      WriteOptions(theirs);
      written = true;
    }
  });
  h.host.KeyAt(2, "\r");  // "Continue", after the other copy has written
  EscThroughTheFirstRunDialogs();
  EXPECT_EQ(Check(), std::nullopt);
  ASSERT_TRUE(written);
  EXPECT_EQ(Options(), theirs);
}

// A full-length file with another tag is named as not valid; a missing or
// short one gets the welcome.
TEST_F(OptionsCheckTest, AForeignFullLengthFileIsNamedNotValid) {
  std::string title_row;
  std::string alert_text;
  h.machine.SetTickHandler([&] {
    if (alert_text.empty() && h.screen().Find("Continue")) {
      for (int row = 6; row <= 21; ++row) alert_text += h.screen().RowText(row);
      title_row = h.screen().RowText(1);
    }
  });
  WriteOptions("v1.1 " + ValidRecord().substr(5));
  h.host.KeyAt(2, "\x1b");
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(title_row, std::string(9, ' ') + "line 67" + std::string(64, ' '));
  EXPECT_NE(alert_text.find("line 68line 70line 71"), std::string::npos) << alert_text;
}

}  // namespace
}  // namespace lk::config
