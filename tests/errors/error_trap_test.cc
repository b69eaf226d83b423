/*
 * Checks how a DOS-style failure code becomes a message, a log entry, a box on the screen and the
 * program's exit code, and how code 70 is retried instead. The tests run a headless program on a
 * virtual clock, so the length of a wait can be asserted. ErrorTrap is called directly through
 * TrapExit, while UnderTrap runs a callable and OpenGuarded a single open inside it. They share
 * h.p.errors: the file kind and location set before a failure feed the message, and RetryCount,
 * with one slot for kA and one for kB, carries over from one failure to the next.
 */
#include "errors/error_trap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/record_fields.h"
#include "platform/machine/cp437.h"
#include "platform/machine/program_exit.h"
#include "support/error_of.h"
#include "support/headless_program.h"
#include "system/clock.h"

namespace lk::errors {
namespace {

using platform::Access;
using platform::OpenMode;
using testing::ErrorOf;

// The lines of a CR LF text file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // EXPECT_NE records the failure but lets the loop run on, so this break is what ends it.
    // Without it npos + 2 would wrap round to 1 and the scan would start over for ever.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    // For "earlier" and its CR LF, end is 7 and at becomes 9, the size of the text, which ends the
    // loop.
    at = end + 2;
  }
  return lines;
}

// A program whose home and node folders exist on drive C:, with the node path set so that the log
// can be opened in PCB1.
class ErrorTrapTest : public ::testing::Test {
 protected:
  ErrorTrapTest() {
    // HomeDir keeps its closing backslash, since expected names such as C:\LK\Lantkit.opt are the
    // folder and the file name with nothing put between them. The node path is stored without one.
    h.p.HomeDir = "C:\\LK\\";
    h.c.MakeFolder("LK");
    h.c.MakeFolder("PCB1");
    config::StoreText(h.p.Node.NodePath, "C:\\PCB1");
  }

  // Runs the trap for a failure and returns the exit code it ended with.
  int TrapExit(TrapInstance instance, int code) {
    // ErrorTrap leaves by throwing ProgramExit, so the exit code can only be had from the
    // exception. Coming out of the try block normally is itself a failure, and -1 then matches
    // none of the codes the tests expect.
    try {
      ErrorTrap(h.p, instance, code);
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
    ADD_FAILURE() << "the trap returned for code " << code;
    return -1;
  }

  // The path is relative to the folder that stands for drive C:. The default fits the node path
  // set in the constructor; a test that changes that path has to name the log itself.
  std::vector<std::string> Log(const std::string& where = "PCB1/LANTKIT.ERR") {
    return Lines(h.c.Read(where));
  }

  // A fixed start makes the date line of the log predictable: 21 * 3600 + 5 * 60 + 30 is 75930
  // seconds after midnight, which the log prints as (21:05), without the seconds.
  testing::HeadlessProgram h{platform::WallTime{1994, 4, 17, 21 * 3600 + 5 * 60 + 30}};
};

TEST_F(ErrorTrapTest, NamesTheFailingFileByKind) {
  struct Case {
    std::int16_t kind;
    const char* name;
  };
  // Kinds 1, 4 and 5 give a name in the home folder and kind 3 one in the node folder. Other
  // values, here 0, 2, 6 and 30, must give the placeholder and not an empty string.
  const Case cases[] = {
      {1, "C:\\LK\\Lantkit.dat"}, {3, "C:\\PCB1\\PCBoard.dat"}, {4, "C:\\LK\\Lantkit.cfg"},
      {5, "C:\\LK\\Lantkit.opt"}, {0, "????????.???"},          {6, "????????.???"},
      {30, "????????.???"},       {2, "????????.???"},
  };
  for (const Case& c : cases) {
    h.p.errors.ErrorFileKind = c.kind;
    EXPECT_EQ(FailingFileName(h.p), c.name) << c.kind;
  }
}

TEST_F(ErrorTrapTest, MessageTable) {
  h.p.errors.ErrorFileKind = kOptionsFile;
  h.p.errors.ErrorLocation = 66;
  // The five odd bytes tell the figures of the out-of-memory line apart: Str and Left are whole
  // kilobytes, 307205 / 1024 = 300, while Stack is the byte count itself.
  h.probes.facts.conventional_free_bytes = 300 * 1024 + 5;
  struct Case {
    int code;
    TrapInstance instance;
    const char* line1;
    const char* line2;
  };
  // The second line depends on the code: 52, 53, 64, 75 and 76 name the file, 7 gives memory
  // figures, 69 leaves it empty and 68 keeps the text handed in. The rest give the error location.
  // Code 67 is worded differently under kA and kB, and a code without a text of its own, such as
  // 5, is quoted by number.
  const Case cases[] = {
      {7, TrapInstance::kA, "Out of memory", "Str=300*Left=300*Stack=307205"},
      {52, TrapInstance::kA, "File not found:", "C:\\LK\\Lantkit.opt"},
      {53, TrapInstance::kB, "File not found:", "C:\\LK\\Lantkit.opt"},
      {57, TrapInstance::kA, "Device i/o error", "Error Code 0:66"},
      {61, TrapInstance::kA, "Disk full", "Error Code 0:66"},
      {64, TrapInstance::kA, "Bad file name: ", "C:\\LK\\Lantkit.opt"},
      {67, TrapInstance::kA, "Too many files open", "Error Code 0:66"},
      {67, TrapInstance::kB, "Too many files", "Error Code 0:66"},
      {68, TrapInstance::kA, "Device unavailable", "as before"},
      {69, TrapInstance::kA, "Communication-buffer overflow", ""},
      {71, TrapInstance::kA, "Disk not ready", "Error Code 0:66"},
      {72, TrapInstance::kB, "Disk-media error", "Error Code 0:66"},
      {75, TrapInstance::kA, "Path/file access error opening:", "C:\\LK\\Lantkit.opt"},
      {76, TrapInstance::kA, "Path/file access error opening:", "C:\\LK\\Lantkit.opt"},
      {5, TrapInstance::kA, "Misc Error =  5", "Error Code 0:66"},
      {54, TrapInstance::kB, "Misc Error =  54", "Error Code 0:66"},
  };
  for (const Case& c : cases) {
    // The last argument stands for the second line already held. Among these codes only 68 lets it
    // through, and passing it every time shows that the others replace it.
    const TrapMessage m = MessageFor(h.p, c.instance, c.code, "as before");
    EXPECT_EQ(m.line1, c.line1) << c.code;
    EXPECT_EQ(m.line2, c.line2) << c.code;
  }
}

TEST_F(ErrorTrapTest, ReportsLogsShowsAndEndsWithTheCode) {
  h.p.errors.ErrorFileKind = kOptionsFile;
  h.p.errors.ErrorLocation = 66;
  // The log starts with a line of its own, so the comparison below fails if the trap overwrites
  // the file instead of appending to it.
  h.c.Write("PCB1/LANTKIT.ERR", "earlier\r\n");
  EXPECT_EQ(TrapExit(TrapInstance::kA, 53), 53);
  // The log gets the message and the error location but not the file name, which is shown in the
  // box, on row 15.
  EXPECT_EQ(Log(), (std::vector<std::string>{"earlier", std::string(63, '*'),
                                             "04-17-94 (21:05) Lanternkit v1.0",
                                             "File not found:", "  Error Code 0:66"}));
  platform::Screen& s = h.screen();
  // Text takes a row, a column and a length. The box spans columns 10 to 69, which is 60 cells,
  // and rows 10 to 17. The frame is compared as UTF-8 because the screen holds CP437 bytes.
  EXPECT_EQ(platform::Cp437ToUtf8(s.Text(10, 10, 60)),
            "┌──────────────────────── Error! ──────────────────────────┐");
  EXPECT_EQ(platform::Cp437ToUtf8(s.Text(13, 10, 60)), "│" + std::string(58, ' ') + "│");
  EXPECT_EQ(platform::Cp437ToUtf8(s.Text(17, 10, 3)), "└──");
  EXPECT_EQ(platform::Cp437ToUtf8(s.Text(17, 69, 1)), "┘");
  EXPECT_EQ(s.AttrAt(10, 10), 0x74);
  EXPECT_EQ(s.Text(12, 12, 15), "File not found:");
  EXPECT_EQ(s.AttrAt(12, 12), 0x70);
  EXPECT_EQ(s.Text(15, 12, 17), "C:\\LK\\Lantkit.opt");
  EXPECT_EQ(h.p.errors.ErrorLines[0], "File not found:");
  // Three tones, then ten seconds for the sysop to read the box.
  ASSERT_EQ(h.host.tones().size(), 3u);
  EXPECT_EQ(h.host.tones()[0].hertz, 1000);
  EXPECT_EQ(h.host.tones()[1].hertz, 300);
  EXPECT_EQ(h.host.tones()[2].hertz, 1000);
  EXPECT_NEAR(h.host.tones()[2].seconds, 3 / platform::kTicksPerSecond, 1e-9);
  // The six ticks are for the three tones, the last of which takes three of them, and the ten
  // seconds are the full wait, since no key is pressed.
  EXPECT_NEAR(h.host.Elapsed(), 10 + 6 / platform::kTicksPerSecond, 0.1);
  EXPECT_FALSE(h.files.IsOpen(kLogChannel));
  EXPECT_EQ(s.CursorRow(), 23);
}

TEST_F(ErrorTrapTest, AKeyShortensTheWaitAndStaysUnread) {
  // The key arrives during the ten-second wait and cuts it short. The trap only notices it, so it
  // is still there for whoever reads the keyboard next. The waits between retries differ: they use
  // their key up.
  h.host.KeyAt(2, "x");
  EXPECT_EQ(TrapExit(TrapInstance::kB, 61), 61);
  EXPECT_LT(h.host.Elapsed(), 3);
  EXPECT_EQ(h.machine.PeekKey(), "x");
}

TEST_F(ErrorTrapTest, TheClockIsSwitchedOffBeforeTheEnd) {
  system::ConfigureClock(h.p.clock, {.hour24 = 1, .seconds = 1, .column = 70, .attribute = 30});
  // The clock has to be running before the failure, or the check of installed would pass without
  // the trap having done anything.
  system::SwitchClock(h.p.clock, 1);
  EXPECT_EQ(TrapExit(TrapInstance::kA, 57), 57);
  EXPECT_FALSE(h.p.clock.installed);
}

TEST_F(ErrorTrapTest, WithoutANodeDirectoryTheLogGoesToTheRoot) {
  // An empty path, a bare drive and a text without a drive all count as no node directory. In each
  // case the 50-character field is blank afterwards and the log goes to the root of C:.
  for (const char* path : {"", "C:", "  X "}) {
    config::StoreText(h.p.Node.NodePath, path);
    EXPECT_EQ(TrapExit(TrapInstance::kA, 68), 68);
    EXPECT_EQ(config::RawText(h.p.Node.NodePath), std::string(50, ' '));
  }
  const std::vector<std::string> log = Log("LANTKIT.ERR");
  // Three runs append four lines each, so index 2 is the message of the first run.
  ASSERT_EQ(log.size(), 12u);
  EXPECT_EQ(log[2], "Device unavailable");
  // Code 68 keeps the second line it finds, and none was set before, so it stays empty.
  EXPECT_EQ(h.p.errors.ErrorLines[1], "");
  EXPECT_FALSE(h.c.Exists("PCB1/LANTKIT.ERR"));
}

TEST_F(ErrorTrapTest, AFailureInsideTheTrapEndsWithAPlainReport) {
  // This folder does not exist, so opening the log raises error 76 inside the trap. The exit code
  // must still be 53, that of the failure the trap was called for.
  config::StoreText(h.p.Node.NodePath, "C:\\NOWHERE");
  h.p.errors.ErrorFileKind = kOptionsFile;
  h.p.errors.ErrorLocation = 66;
  system::SwitchClock(h.p.clock, 1);
  EXPECT_EQ(TrapExit(TrapInstance::kA, 53), 53);
  EXPECT_FALSE(h.p.clock.installed);
  // It names the failure, the file it concerned and the log that failed.
  std::vector<std::string> rows;
  for (int row = 1; row <= 5; ++row) {
    std::string text = h.screen().RowText(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the erase empties the
    // string. That is why the fifth row compares equal to an empty text.
    rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(
      rows,
      (std::vector<std::string>{
          "Lanternkit v1.0: error 53 (Error Code 0:66) with the file", "  C:\\LK\\Lantkit.opt",
          "The error log could not be written (error 76):", "  C:\\NOWHERE\\LANTKIT.ERR", ""}));
  // With the log failed, the trap skips its tones and leaves with the plain report alone.
  EXPECT_TRUE(h.host.tones().empty());
}

// Without a terminal the report is one whole line for standard error, naming
// the file and the cause, and no box row goes out among the output.
TEST_F(ErrorTrapTest, WithoutATerminalTheReportIsOneWholeLine) {
  struct Case {
    int code;
    const char* line;
  };
  // A second line that is a file name follows the message directly, an error location goes into
  // brackets, and an empty one adds nothing. The cause stands in words before the number for 76,
  // 53 and 61, while 69 and 5 show the number alone.
  const Case cases[] = {
      {76, "Path/file access error opening: C:\\LK\\Lantkit.opt: path not found (error 76)"},
      {53, "File not found: C:\\LK\\Lantkit.opt: file not found (error 53)"},
      {61, "Disk full (Error Code 0:66): disk full (error 61)"},
      {69, "Communication-buffer overflow: error 69"},
      {5, "Misc Error =  5 (Error Code 0:66): error 5"},
  };
  h.host.SetInteractive(false);
  h.p.errors.ErrorFileKind = kOptionsFile;
  h.p.errors.ErrorLocation = 66;
  for (const Case& c : cases) {
    // Error lines pile up over the cases, so each run is measured against the count before it.
    const std::size_t before = h.host.error_lines().size();
    EXPECT_EQ(TrapExit(TrapInstance::kA, c.code), c.code);
    ASSERT_EQ(h.host.error_lines().size(), before + 1) << c.code;
    EXPECT_EQ(h.host.error_lines().back(), c.line);
    // Rows count from 1, so the last one is kScreenRows itself. A result of npos means that the
    // row holds nothing but blanks.
    for (int row = 1; row <= platform::kScreenRows; ++row)
      EXPECT_EQ(h.screen().RowText(row).find_first_not_of(' '), std::string::npos) << row;
  }
  // The log is written as on a terminal.
  EXPECT_EQ(Log()[2], "Path/file access error opening:");
}

TEST_F(ErrorTrapTest, WithoutATerminalALogThatFailsIsNamedOnStandardError) {
  h.host.SetInteractive(false);
  config::StoreText(h.p.Node.NodePath, "C:\\NOWHERE");
  h.p.errors.ErrorFileKind = kOptionsFile;
  h.p.errors.ErrorLocation = 66;
  EXPECT_EQ(TrapExit(TrapInstance::kA, 53), 53);
  // Two lines come out, first the failure the trap was called for and then that of the log. The
  // file name leads here, unlike in the single line given when the log could be written.
  EXPECT_EQ(h.host.error_lines(),
            (std::vector<std::string>{
                "C:\\LK\\Lantkit.opt: file not found (error 53), Error Code 0:66",
                "C:\\NOWHERE\\LANTKIT.ERR: the error log could not be written: path not found "
                "(error 76)"}));
  EXPECT_EQ(h.screen().RowText(1).find_first_not_of(' '), std::string::npos);
}

// A log planted as a link to a file outside the drives is not appended to:
// the trap cannot write its log and says so.
TEST_F(ErrorTrapTest, ALogThatLinksOutOfTheDrivesIsNotWritten) {
  lk::testing::TempFolder outside;
  outside.Write("passwd", "root:x:0:0\n");
  // The link is in place before the trap runs and its target exists, so an open that followed
  // links would succeed and change the file outside.
  std::filesystem::create_symlink(outside.PathOf("passwd"), h.c.PathOf("PCB1/LANTKIT.ERR"));
  h.p.errors.ErrorFileKind = kNodeFile;
  EXPECT_EQ(TrapExit(TrapInstance::kA, 61), 61);
  EXPECT_EQ(outside.Read("passwd"), "root:x:0:0\n");
  // The link is refused with error 53 and the trap falls back to its plain report, while the exit
  // code stays 61, that of the first failure.
  EXPECT_TRUE(h.screen().Find("The error log could not be written (error 53):").has_value());
  EXPECT_TRUE(h.screen().Find("  C:\\PCB1\\LANTKIT.ERR").has_value());
}

// A file that stays read-only (so opening it for writing is refused with
// permission denied) until the virtual clock passes `until` seconds.
class PermissionDeniedTest : public ErrorTrapTest {
 protected:
  // The base constructor has already made the LK folder. The file is written first and locked only
  // afterwards.
  PermissionDeniedTest() {
    h.c.Write("LK/Lantkit.opt", "options");
    SetReadOnly(true);
    h.p.errors.ErrorFileKind = kOptionsFile;
    h.p.errors.ErrorLocation = 3;
  }
  void SetReadOnly(bool read_only) {
    using std::filesystem::perms;
    // By default permissions replaces the whole mode, so both branches name owner_read. Without it
    // in the second, the unlocked file could be written but not read.
    std::filesystem::permissions(
        h.c.path() / "LK/Lantkit.opt",
        read_only ? perms::owner_read : perms::owner_read | perms::owner_write);
  }
  void UnlockAfter(double seconds) {
    // The handler runs as the virtual clock ticks, so the file can change in the middle of a wait.
    // It holds seconds by value because it outlives this call.
    h.machine.SetTickHandler([this, seconds] {
      if (h.host.Elapsed() > seconds) SetReadOnly(false);
    });
  }
  void OpenOptions() {
    // Write access is part of the request, since the locked file could still be opened for
    // reading.
    OpenGuarded(h.p, 2, "C:\\LK\\Lantkit.opt", OpenMode::kBinary, Access::kReadWrite);
  }
};

TEST_F(PermissionDeniedTest, TheSameOpenIsRetriedUntilItSucceeds) {
  // The waits end at 5, 10 and 15 seconds. The retries at 5 and 10 find the file still locked, and
  // the third, at 15, comes after the unlocking at 12.
  UnlockAfter(12);
  UnderTrap(h.p, TrapInstance::kA, [&] { OpenOptions(); });
  EXPECT_TRUE(h.files.IsOpen(2));
  EXPECT_EQ(h.p.errors.RetryCount[0], 3);
  EXPECT_EQ(h.p.errors.RetryCount[1], 0);
  EXPECT_NEAR(h.host.Elapsed(), 15, 0.2);
  h.files.CloseAll();
  const std::string stars(63, '*');
  const std::string date = "04-17-94 (21:05) Lanternkit v1.0";
  // The first failure logs a header and count 0. The failed first retry logs a header, the
  // message, the file and count 1, and the next failure just its count. The retry that succeeds
  // logs nothing.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       stars, date, "  Tried 0 Times.  Aborting.",  //
                       stars, date, "  Permission denied opening file :", "  C:\\LK\\Lantkit.opt",
                       "  Tried 1 Times.  Aborting.",  //
                       "  Tried 2 Times.  Aborting."}));
  // The retry window is gone and the screen under it is back.
  EXPECT_FALSE(h.screen().Find("Permission denied").has_value());
}

TEST_F(PermissionDeniedTest, TheRetryWindowSaysWhatFailedAndWhatComesNext) {
  h.host.KeyAt(1, "x");  // ends the first wait early
  // The checks sit in the tick handler because the window is gone once the open succeeds. They
  // cannot be skipped unnoticed: the file is unlocked only here, so without the window the retries
  // would run out and the test would fail.
  h.machine.SetTickHandler([this] {
    if (h.host.Elapsed() > 0.5 && h.screen().Find("ReTry #1 in 5 Seconds")) {
      EXPECT_TRUE(h.screen().Find("  Permission denied opening file :").has_value());
      EXPECT_TRUE(h.screen().Find("  C:\\LK\\Lantkit.opt").has_value());
      EXPECT_TRUE(h.screen().Find("  Error Code 0:3").has_value());
      EXPECT_TRUE(h.screen().Find(" Error !").has_value());
      SetReadOnly(false);
    }
  });
  UnderTrap(h.p, TrapInstance::kB, [&] { OpenOptions(); });
  EXPECT_TRUE(h.files.IsOpen(2));
  EXPECT_EQ(h.p.errors.RetryCount[1], 1);
  EXPECT_LT(h.host.Elapsed(), 2);
}

// Each key ends the wait it came in, and only that one: the others still
// last their five seconds.
TEST_F(PermissionDeniedTest, KeysPressedDuringTheRetriesEndOnlyTheirOwnWait) {
  // The first key ends wait one at 2.5 seconds, and the second ends wait two at 7 instead of 7.5.
  // The 38 waits left take 190 seconds, so the last one ends at 197, before the tones and the
  // closing ten seconds.
  h.host.KeyAt(2.5, "t");
  h.host.KeyAt(7, " ");
  int exit_code = -1;
  try {
    UnderTrap(h.p, TrapInstance::kA, [&] { OpenOptions(); });
  } catch (const platform::ProgramExit& e) {
    exit_code = e.code;
  }
  EXPECT_EQ(exit_code, 70);
  EXPECT_EQ(h.p.errors.RetryCount[0], 40);
  // The first failure takes 3 lines, the first failed retry 5, the counts 2 to 39 one line each
  // and count 40 the last, 47 in all.
  EXPECT_EQ(Log().size(), 3u + 5u + 38u + 1u);
  EXPECT_NEAR(h.host.Elapsed(), 7 + 38 * 5 + 2 / platform::kTicksPerSecond + 10, 0.5);
  EXPECT_FALSE(h.machine.KeyWaiting());
}

// Each retry window reaches the terminal before its wait, even when a key
// typed ahead ends the first wait before it began.
TEST_F(PermissionDeniedTest, EveryRetryWindowReachesTheTerminal) {
  h.host.Key("x");
  h.machine.InputArrived();  // in the buffer before the open fails
  h.host.RecordFrames();
  try {
    UnderTrap(h.p, TrapInstance::kA, [&] { OpenOptions(); });
  } catch (const platform::ProgramExit&) {
  }
  // Indexed by retry number, so place 0 stays unused.
  std::vector<bool> shown(40, false);
  for (const auto& frame : h.host.frames()) {
    // A recorded frame holds cells, so it is put back on a spare screen where its text can be
    // searched.
    platform::Screen s;
    s.Restore(frame.cells);
    for (int retry = 1; retry < 40; ++retry) {
      if (s.Find("ReTry #" + std::to_string(retry) + " in 5 Seconds")) shown[retry] = true;
    }
  }
  for (int retry = 1; retry < 40; ++retry) EXPECT_TRUE(shown[retry]) << retry;
}

TEST_F(PermissionDeniedTest, GivesUpAfterFortyRetriesWithItsCodeAndItsWindowShown) {
  int exit_code = -1;
  try {
    UnderTrap(h.p, TrapInstance::kA, [&] { OpenOptions(); });
  } catch (const platform::ProgramExit& e) {
    exit_code = e.code;
  }
  // The program ends with the code of the failure itself, not with a special one for running out
  // of retries.
  EXPECT_EQ(exit_code, 70);
  // The last word stays on the screen the program leaves behind.
  EXPECT_TRUE(h.screen().Find("  Permission denied opening file :").has_value());
  EXPECT_TRUE(h.screen().Find("  C:\\LK\\Lantkit.opt").has_value());
  EXPECT_TRUE(h.screen().Find("  Tried 40 Times.  Aborting.").has_value());
  // Where there is no terminal, the same as one whole line.
  EXPECT_EQ(h.host.error_lines(),
            (std::vector<std::string>{"Permission denied opening file : C:\\LK\\Lantkit.opt: "
                                      "permission denied (error 70), tried 40 times"}));
  EXPECT_FALSE(h.p.clock.installed);
  EXPECT_EQ(h.p.errors.RetryCount[0], 40);
  // 40 waits of 5 seconds, the two closing tones and 10 seconds to read.
  EXPECT_NEAR(h.host.Elapsed(), 200 + 2 / platform::kTicksPerSecond + 10, 0.5);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 3u + 5u + 38u + 1u);
  EXPECT_EQ(log[2], "  Tried 0 Times.  Aborting.");
  EXPECT_EQ(log[5], "  Permission denied opening file :");
  EXPECT_EQ(log[7], "  Tried 1 Times.  Aborting.");
  for (int n = 2; n <= 39; ++n)
    EXPECT_EQ(log[6 + n], "  Tried " + std::to_string(n) + " Times.  Aborting.");
  EXPECT_EQ(log.back(), "  Tried 40 Times.  Aborting.");
  const auto& tones = h.host.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hertz, 1000);
  EXPECT_NEAR(tones[0].seconds, 1.5 / platform::kTicksPerSecond, 1e-9);
  EXPECT_EQ(tones[1].hertz, 100);
  EXPECT_FALSE(h.files.IsOpen(kLogChannel));
}

TEST_F(PermissionDeniedTest, AFailureOutsideAnOpenRepeatsTheWholeOperation) {
  int runs = 0;
  // UnderTrap hands back what the callable returns. A code 70 thrown without OpenGuarded leaves no
  // single open to repeat, so the whole lambda runs again, along with whatever it did before the
  // throw. Two failures and a success make 3 runs and 2 retries.
  const int result = UnderTrap(h.p, TrapInstance::kB, [&] {
    ++runs;
    if (runs < 3) throw platform::DosError(70);
    return 42;
  });
  EXPECT_EQ(result, 42);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(h.p.errors.RetryCount[1], 2);
  EXPECT_EQ(h.p.errors.RetryCount[0], 0);
}

TEST_F(PermissionDeniedTest, TheInnermostTrapIsInForce) {
  UnlockAfter(3);
  UnderTrap(h.p, TrapInstance::kA, [&] {
    // The inner trap takes the failure and counts it in its own slot. When it ends, active has to
    // be kA again, or later failures in the outer block would be put down to the wrong instance.
    UnderTrap(h.p, TrapInstance::kB, [&] { OpenOptions(); });
    EXPECT_EQ(h.p.errors.active, TrapInstance::kA);
  });
  EXPECT_EQ(h.p.errors.RetryCount[0], 0);
  EXPECT_EQ(h.p.errors.RetryCount[1], 1);
}

TEST_F(PermissionDeniedTest, ALaterFailureAfterOneRetryWritesTheHeaderAgain) {
  // The file opens on the first retry, at 5 seconds, which leaves RetryCount[0] at 1 for the
  // second failure. With that count the trap still writes the stars and the date.
  UnlockAfter(3);
  UnderTrap(h.p, TrapInstance::kA, [&] { OpenOptions(); });
  h.files.CloseAll();
  h.p.errors.ErrorLocation = 66;
  int exit_code = -1;
  try {
    UnderTrap(h.p, TrapInstance::kA,
              [&] { h.files.Open(3, "C:\\LK\\MISSING.TXT", OpenMode::kInput, Access::kRead); });
  } catch (const platform::ProgramExit& e) {
    exit_code = e.code;
  }
  EXPECT_EQ(exit_code, 53);
  const std::vector<std::string> log = Log();
  // The denied open left 3 lines, and the missing file adds 4: stars, date, message and location.
  // The location is now 66, as it is read at the time of each failure.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[3], std::string(63, '*'));
  EXPECT_EQ(log[5], "File not found:");
  EXPECT_EQ(log[6], "  Error Code 0:66");
}

TEST_F(PermissionDeniedTest, OtherOpenFailuresGoOnToTheCaller) {
  // Code 53 passes through OpenGuarded as an exception. With no UnderTrap around it nothing is
  // logged, so the caller is free to deal with a missing file itself.
  EXPECT_EQ(
      ErrorOf([&] { OpenGuarded(h.p, 3, "C:\\LK\\MISSING.TXT", OpenMode::kInput, Access::kRead); }),
      53);
  EXPECT_FALSE(h.c.Exists("PCB1/LANTKIT.ERR"));
}

}  // namespace
}  // namespace lk::errors
