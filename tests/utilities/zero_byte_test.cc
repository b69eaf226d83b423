#include "utilities/zero_byte.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "core/core_session.h"
#include "platform/machine/screen.h"

namespace lk::utilities {
namespace {

using platform::MakeAttributeByte;
using Rows = std::vector<std::string>;

// The whole command-line road: start-up hands the pattern over, the
// utility ends the program (or returns after an error, and the syntax screen
// follows). The screen is read after the end.
struct ZeroByteTest : ::testing::Test {
  ZeroByteTest() { s.p.actions.zero_byte_files = ZeroByteFiles; }

  int Run(const std::string& spec) { return s.Run("/ZeroByte;" + spec); }
  std::string Row(int row) { return core::TrimBlanks(s.screen().RowText(row)); }
  // The rows of the scrolling region up to the first blank one.
  Rows LogRows() {
    Rows rows;
    for (int r = 3; r <= 23 && !Row(r).empty(); ++r) rows.push_back(Row(r));
    return rows;
  }
  // The row a message fills when centred in 80 columns.
  std::string Centred(std::string text) { return core::CenterText80(s.p, text); }
  std::string Contents(const std::string& file) { return s.c.Read(file); }

  testing::CoreSession s;
};

TEST_F(ZeroByteTest, ThreeMatchesGiveSixRowsDoneAndEmptyFiles) {
  s.c.Write("TEST/A.ZIP", "first archive");
  s.c.Write("TEST/b.zip", "second");
  s.c.Write("TEST/C.Zip", "third");
  s.c.Write("TEST/KEEP.TXT", "not a match");
  EXPECT_EQ(Run("C:\\Test\\*.Zip"), 0);
  EXPECT_EQ(LogRows(), (Rows{
                           "Delete File :C:\\TEST\\A.ZIP",
                           "Zero Byte File :C:\\TEST\\A.ZIP",
                           "Delete File :C:\\TEST\\b.zip",
                           "Zero Byte File :C:\\TEST\\b.zip",
                           "Delete File :C:\\TEST\\C.Zip",
                           "Zero Byte File :C:\\TEST\\C.Zip",
                       }));
  EXPECT_EQ(s.screen().RowText(3), Centred("Delete File :C:\\TEST\\A.ZIP"));
  EXPECT_EQ(s.screen().AttrAt(3, 1), MakeAttributeByte(14, 0));
  EXPECT_EQ(s.screen().RowText(1), Centred("Lanternkit v1.0   Zero Byte File Utility"));
  EXPECT_EQ(s.screen().AttrAt(1, 1), MakeAttributeByte(15, 1));
  EXPECT_EQ(s.screen().RowText(25), Centred("Done!"));
  EXPECT_EQ(s.screen().AttrAt(25, 80), MakeAttributeByte(15, 1));
  for (const char* name : {"TEST/A.ZIP", "TEST/b.zip", "TEST/C.Zip"}) {
    EXPECT_TRUE(s.c.Exists(name)) << name;
    EXPECT_EQ(Contents(name), "") << name;
  }
  // The host spellings were reused: no second name in capitals appeared.
  EXPECT_FALSE(s.c.Exists("TEST/B.ZIP"));
  EXPECT_EQ(Contents("TEST/KEEP.TXT"), "not a match");
  EXPECT_TRUE(s.host.tones().empty());  // this mode never sounds
  EXPECT_EQ(s.p.errors.ErrorFileKind, errors::kZeroByteFile);
  EXPECT_TRUE(s.Actions().empty());  // no syntax screen after a run
}

// Each file's row reaches the terminal before the file is emptied: a long
// run shows where it stands.
TEST_F(ZeroByteTest, EachFilesRowsAreOnTheTerminalAsItIsEmptied) {
  for (const char* name : {"TEST/A.LOG", "TEST/B.LOG", "TEST/C.LOG"}) s.c.Write(name, "x");
  s.host.RecordFrames();
  EXPECT_EQ(Run("C:\\TEST\\*.LOG"), 0);
  for (const char* file : {"A", "B", "C"}) {
    const std::string row = std::string("Delete File :C:\\TEST\\") + file + ".LOG";
    bool alone = false;  // the file's row is the last one shown
    for (const auto& frame : s.host.frames()) {
      platform::Screen f;
      f.Restore(frame.cells);
      const auto at = f.Find(row);
      alone = alone || (at && core::TrimBlanks(f.RowText(at->first + 1)).empty());
    }
    EXPECT_TRUE(alone) << row;
  }
}

// Rows 3 to 23 scroll; the title bar and the bottom bar stay where they are.
TEST_F(ZeroByteTest, ManyFilesScrollOnlyTheRegionBetweenTheBars) {
  for (char c = 'A'; c <= 'O'; ++c) s.c.Write(std::string("TEST/") + c + ".LOG", "x");
  EXPECT_EQ(Run("C:\\TEST\\*.LOG"), 0);
  EXPECT_EQ(Row(1), "Lanternkit v1.0   Zero Byte File Utility");
  EXPECT_EQ(Row(2), "");
  // 30 rows and an empty one went through 21, the cursor waiting on the last:
  // the last 19 file rows remain.
  EXPECT_EQ(Row(3), "Zero Byte File :C:\\TEST\\F.LOG");
  EXPECT_EQ(Row(20), "Delete File :C:\\TEST\\O.LOG");
  EXPECT_EQ(Row(21), "Zero Byte File :C:\\TEST\\O.LOG");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "Done!");
}

TEST_F(ZeroByteTest, NoMatchSaysSoAndEndsWithCode5) {
  s.c.Write("TEST/A.ZIP", "archive");
  for (const char* spec : {"C:\\TEST\\*.ARC", "C:\\TEST\\NOWHERE.*", ""}) {
    EXPECT_EQ(Run(spec), kZeroByteNoMatchExitCode) << spec;
    EXPECT_EQ(Row(1), core::TrimBlanks("FileSpec = " + std::string(spec)));
    EXPECT_EQ(Row(2), "No match to your file specification could be found.");
    EXPECT_EQ(Row(3), "");
  }
  EXPECT_EQ(Contents("TEST/A.ZIP"), "archive");
}

TEST_F(ZeroByteTest, NoDotMeansFilesWithoutExtensionInThatFolderOnly) {
  s.c.Write("TEST/README", "test readme");
  s.c.Write("TEST/A.ZIP", "archive");
  s.c.Write("README", "root readme");
  EXPECT_EQ(Run("C:\\TEST\\*"), 0);
  EXPECT_EQ(LogRows(), (Rows{"Delete File :C:\\TEST\\README", "Zero Byte File :C:\\TEST\\README"}));
  EXPECT_EQ(Contents("TEST/README"), "");
  EXPECT_EQ(Contents("TEST/A.ZIP"), "archive");
  EXPECT_EQ(Contents("README"), "root readme");
}

TEST_F(ZeroByteTest, ADriveWithoutBackslashIsThatDrivesFolder) {
  s.c.Write("FLOPPY/LOG.TXT", "on a");
  s.c.Write("LOG.TXT", "on c");
  s.drives = testing::MapOf("C=" + s.c.str() + ";A=" + s.c.PathOf("FLOPPY"), s.c.str());
  EXPECT_EQ(Run("A:*.*"), 0);
  EXPECT_EQ(LogRows(), (Rows{"Delete File :A:LOG.TXT", "Zero Byte File :A:LOG.TXT"}));
  EXPECT_EQ(Contents("FLOPPY/LOG.TXT"), "");
  EXPECT_EQ(Contents("LOG.TXT"), "on c");
}

// A file the run may not empty keeps its contents, its row says so and why,
// the run goes on with the next file, and it ends with 70 instead of 0, so a
// cron job learns of it. A hard link is another name for the same file,
// perhaps outside the drive: left alone unless the drive is mapped ",links".
TEST_F(ZeroByteTest, AFileLeftAsItWasIsSaidSoAndTheRunEndsWith70) {
  struct Case {
    const char* what;
    const char* drive_options;  // of drive D:, the folder TEST of C:
    std::function<void(testing::TempFolder&)> make;
    const char* row;  // the second row of B.LOG; empty: it is emptied
  };
  const auto read_only = [](testing::TempFolder& c) { c.ReadOnly("TEST/B.LOG"); };
  const auto hard_link = [](testing::TempFolder& c) {
    ASSERT_EQ(link(c.PathOf("TEST/B.LOG").c_str(), c.PathOf("OTHER.DAT").c_str()), 0);
  };
  const Case cases[] = {
      {"read-only file", "", read_only, "NOT Emptied :D:\\B.LOG (read-only file)"},
      {"read-only drive", ",ro", [](testing::TempFolder&) {},
       "NOT Emptied :D:\\B.LOG (read-only drive)"},
      {"hard link", "", hard_link, "NOT Emptied :D:\\B.LOG (other links lead to it)"},
      {"hard link, ,links drive", ",links", hard_link, ""},
  };
  for (const Case& c : cases) {
    testing::CoreSession one;
    one.p.actions.zero_byte_files = ZeroByteFiles;
    one.host.SetInteractive(false);
    one.c.Write("TEST/A.LOG", "a");
    one.c.Write("TEST/B.LOG", "kept");
    one.c.Write("TEST/C.LOG", "c");
    c.make(one.c);
    one.drives = testing::MapOf("C=" + one.c.str() + ";D=" + one.c.PathOf("TEST") + c.drive_options,
                                one.c.str());
    const bool kept = *c.row != 0;
    const bool whole_drive = std::string_view(c.drive_options) == ",ro";
    EXPECT_EQ(one.Run("/ZeroByte;D:\\*.LOG"), kept ? 70 : 0) << c.what;
    std::vector<std::string> rows;
    for (int r = 3; r <= 8; ++r) rows.push_back(core::TrimBlanks(one.screen().RowText(r)));
    EXPECT_EQ(rows[2], "Delete File :D:\\B.LOG") << c.what;
    EXPECT_EQ(rows[3], kept ? c.row : "Zero Byte File :D:\\B.LOG") << c.what;
    EXPECT_EQ(rows[5], whole_drive ? "NOT Emptied :D:\\C.LOG (read-only drive)"
                                   : "Zero Byte File :D:\\C.LOG")
        << c.what;
    EXPECT_EQ(one.c.Read("TEST/B.LOG"), kept ? "kept" : "") << c.what;
    EXPECT_EQ(one.c.Read("TEST/C.LOG"), whole_drive ? "c" : "") << c.what;
    EXPECT_EQ(core::TrimBlanks(one.screen().RowText(25)), "Done!") << c.what;
    // Without a terminal each refusal is also a whole line on standard error.
    const std::vector<std::string> reports = one.host.error_lines();
    EXPECT_EQ(reports.size(), whole_drive ? 3u : kept ? 1u : 0u) << c.what;
    if (kept && !reports.empty()) {
      EXPECT_EQ(reports[whole_drive ? 1 : 0].rfind("D:\\B.LOG: not emptied: ", 0), 0u)
          << reports.front();
    }
  }
}

// A mistyped folder, a path too long for DOS or one above a drive's root is
// the sysop's mistake, not a quiet night (5): the run ends with path not
// found (76), touching nothing.
TEST_F(ZeroByteTest, APathThatCannotBeEndsWith76) {
  s.host.SetInteractive(false);
  s.c.Write("LOGS/A.LOG", "kept");
  for (const std::string& spec : {std::string("C:\\LOSG\\*.LOG"), std::string("C:\\..\\*.*"),
                                  "C:\\" + std::string(260, 'L') + "\\*.LOG"}) {
    EXPECT_EQ(Run(spec), 76) << spec;
    ASSERT_FALSE(s.host.error_lines().empty()) << spec;
    EXPECT_NE(s.host.error_lines().back().find("path not found (error 76)"), std::string::npos)
        << s.host.error_lines().back();
  }
  EXPECT_EQ(Contents("LOGS/A.LOG"), "kept");
}

TEST_F(ZeroByteTest, AnEmptyFileStaysAnEmptyFile) {
  s.c.Write("TEST/EMPTY.LOG", "");
  EXPECT_EQ(Run("C:\\TEST\\*.LOG"), 0);
  EXPECT_EQ(LogRows().size(), 2u);
  EXPECT_TRUE(s.c.Exists("TEST/EMPTY.LOG"));
  EXPECT_EQ(Contents("TEST/EMPTY.LOG"), "");
}

// Emptied where it is: the same file (inode), its permissions as they were.
TEST_F(ZeroByteTest, TheFileItselfIsEmptiedNotReplaced) {
  s.c.Write("TEST/NODE1.LOG", "a long log");
  const std::string path = s.c.PathOf("TEST/NODE1.LOG");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_EQ(Run("C:\\TEST\\NODE1.LOG"), 0);
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_size, 0);
}

// A node's program holds its log open and goes on writing during and after
// the run. What it writes afterwards must land in the log, not in a file that
// no longer has a name. A writer that appends finds an empty log; one that
// writes at its own offset leaves the gap it skipped as zeros.
TEST_F(ZeroByteTest, AWriterHoldingTheLogOpenKeepsWritingIntoIt) {
  struct Case {
    bool append;
    std::string expected;
  } cases[] = {
      {true, "after\n"}, {false, std::string(15, '\0') + "after\n"},  // "old log:" and "before\n"
  };
  for (const Case& c : cases) {
    s.c.Write("TEST/NODE1.LOG", "old log:");
    int go[2];
    int ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const std::string path = s.c.PathOf("TEST/NODE1.LOG");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int fd = open(path.c_str(), O_WRONLY | (c.append ? O_APPEND : 0));
      if (fd < 0) _exit(1);
      if (!c.append) lseek(fd, 0, SEEK_END);
      char byte = 0;
      const bool ok = write(fd, "before\n", 7) == 7 && write(ready[1], "r", 1) == 1 &&
                      read(go[0], &byte, 1) == 1 && write(fd, "after\n", 6) == 6;
      _exit(ok ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(Run("C:\\TEST\\NODE1.LOG"), 0);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
    EXPECT_EQ(Contents("TEST/NODE1.LOG"), c.expected) << (c.append ? "append" : "positional");
  }
}

// An unmapped drive is the sysop's mistake: an alert says so, nothing ends
// the program there, and the syntax screen that follows explains the form and
// ends with the failure's code (71, the drive is not ready), so a cron job
// sees the failure.
TEST_F(ZeroByteTest, AnUnmappedDriveGivesTheAlertThenTheSyntaxScreen) {
  s.c.Write("A.LOG", "kept");
  std::string row10;
  s.machine.SetTickHandler([&] {
    if (s.screen().Find("Non-Valad")) row10 = core::TrimBlanks(s.screen().Text(10, 15, 48));
  });
  s.host.KeyAt(1.0, "\r");
  EXPECT_EQ(Run("Q:\\*.LOG"), 71);
  EXPECT_EQ(row10, "You selected a Non-Valad Path\\FileName.");
  EXPECT_EQ(s.Actions(), (std::vector<std::string>{"syntax screen"}));
  EXPECT_EQ(s.screen().TextAreaTop(), 1);
  EXPECT_EQ(s.screen().TextAreaBottom(), 25);
  EXPECT_EQ(Contents("A.LOG"), "kept");
}

// Without a terminal (cron) the failure is one line on standard error that
// names what failed and why, nobody is waited for, and the screen the syntax
// screen then fills holds nothing of the run.
TEST_F(ZeroByteTest, WithoutATerminalTheFailureIsALineOnStandardError) {
  s.host.SetInteractive(false);
  bool blank = false;
  s.p.actions.show_syntax_screen = [&](core::Program&) {
    blank = !s.screen().Find("Non-Valad").has_value() && Row(1).empty() && Row(3).empty();
  };
  EXPECT_EQ(Run("Q:*.*"), 71);
  EXPECT_TRUE(blank);
  EXPECT_EQ(s.host.error_lines(),
            (std::vector<std::string>{"Q:*.*: drive not mapped or not ready (error 71)"}));
}

}  // namespace
}  // namespace lk::utilities
