#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos/dos_error.h"
#include "support/drive_map_of.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

using testing::ErrorOf;

// Runs `f` in a child process under a resource limit; gives the number of the
// DosError it raised, 0 for none.
int CodeUnderLimit(int resource, rlim_t limit, const std::function<void()>& f) {
  // A child is used because a lowered limit would otherwise stay in force for the later tests. It
  // works on a copy of the channels, but the files it writes are the real ones, so the parent can
  // inspect them.
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // so an over-long write fails instead of killing
    try {
      // Lets a sanitizer runtime learn the type while it can still open files.
      throw DosError(0);
    } catch (const DosError& e) {
      // 253, 254 and 255 mark trouble in the harness itself: a wrong code from the trial throw, a
      // limit that could not be set, and a foreign exception. They lie above the DOS numbers
      // expected here, so they cannot be mistaken for one.
      if (e.code() != 0) _exit(253);
    }
    // Sets the soft and the hard limit together.
    const rlimit r{limit, limit};
    int code = setrlimit(resource, &r) == 0 ? 0 : 254;
    try {
      if (code == 0) f();
    } catch (const DosError& e) {
      code = e.code();
    } catch (...) {
      code = 255;
    }
    // Leaves without running destructors or exit handlers, so the child does not delete the
    // temporary folder that the parent still uses. The status holds eight bits, enough for these
    // codes.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, which matches no error number.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folders are relative to the temporary folder given as the second argument. Names without a
// folder, such as "DATA.BIN", land in c itself. The device test counts the entries of c and c/lk,
// so anything added here changes those counts.
DriveMap MakeMap(const testing::TempFolder& t) {
  t.MakeFolder("c/lk");
  t.MakeFolder("r");
  t.Write("r/ro.txt", "drive");
  return testing::MapOf("C=c;R=r,ro", t.str());
}

// The declaration order matters: the folder must exist before the map is built, and the map before
// the files that use it.
struct DosFilesTest : ::testing::Test {
  testing::TempFolder t;
  DriveMap map = MakeMap(t);
  DosFiles files{map};
};

// Binary mode creates a missing file even when opened for reading, and the new name is put in
// capitals. Reading past the end is no error: it yields zeros and still moves the position, here
// from 0 to 5.
TEST_F(DosFilesTest, BinaryOpenCreatesAMissingFileInCapitals) {
  files.Open(2, "C:\\lk\\lantkit.opt", OpenMode::kBinary, Access::kRead);
  EXPECT_TRUE(t.Exists("c/lk/LANTKIT.OPT"));
  EXPECT_EQ(files.Length(2), 0);
  EXPECT_TRUE(files.AtEnd(2));
  EXPECT_EQ(files.Read(2, 5), std::string(5, '\0'));
  EXPECT_EQ(files.Position(2), 5);
}

// The look that must leave a folder as it was: a missing file stays missing
// in every mode, an existing one opens as Open would, whatever its case, and
// the other refusals stay as they are.
TEST_F(DosFilesTest, OpenIfExistsCreatesNothing) {
  for (OpenMode mode :
       {OpenMode::kBinary, OpenMode::kRandom, OpenMode::kAppend, OpenMode::kOutput}) {
    EXPECT_FALSE(files.OpenIfExists(2, "C:\\LK\\LANTKIT.OPT", mode, Access::kReadWrite));
    EXPECT_FALSE(files.IsOpen(2));
  }
  EXPECT_FALSE(t.Exists("c/lk/LANTKIT.OPT"));

  t.Write("c/lk/lantkit.opt", "abc");
  ASSERT_TRUE(files.OpenIfExists(2, "C:\\LK\\LANTKIT.OPT", OpenMode::kBinary, Access::kRead));
  EXPECT_EQ(files.Read(2, 3), "abc");
  EXPECT_EQ(ErrorOf([&] {
              files.OpenIfExists(3, "C:\\NOWHERE\\LANTKIT.OPT", OpenMode::kBinary, Access::kRead);
            }),
            76);
  EXPECT_EQ(
      ErrorOf([&] { files.OpenIfExists(3, "R:\\ro.txt", OpenMode::kBinary, Access::kReadWrite); }),
      70);
}

// "hello" fills bytes 0 to 4 and the "x" goes to byte 10, so bytes 5 to 9 become zeros and the
// length is 11. Reading four bytes from 9 then gives one gap zero, the "x", and two zeros from
// beyond the end.
TEST_F(DosFilesTest, BinaryReadWriteAtAnyOffsetWithZerosPastTheEnd) {
  files.Open(1, "DATA.BIN", OpenMode::kBinary, Access::kReadWrite);
  files.Write(1, "hello");
  files.Seek(1, 0);
  EXPECT_EQ(files.Read(1, 5), "hello");
  files.Seek(1, 10);
  files.Write(1, "x");
  EXPECT_EQ(files.Length(1), 11);
  files.Seek(1, 9);
  EXPECT_EQ(files.Read(1, 4), std::string("\0x\0\0", 4));
  EXPECT_EQ(t.Read("c/DATA.BIN"), std::string("hello\0\0\0\0\0x", 11));
}

// A binary open keeps the old content. Writing "abc" over the ten digits leaves the position at 3,
// and Truncate cuts there. A read-only channel is refused with 70, a channel in input or append
// mode with 54.
TEST_F(DosFilesTest, TruncatingEndsTheFileAtTheChannelsPosition) {
  t.Write("c/lk/LANTKIT.OPT", "0123456789");
  files.Open(2, "C:\\LK\\LANTKIT.OPT", OpenMode::kBinary, Access::kReadWrite);
  files.Write(2, "abc");
  files.Truncate(2);
  EXPECT_EQ(files.Length(2), 3);
  EXPECT_EQ(t.Read("c/lk/LANTKIT.OPT"), "abc");
  files.Open(3, "C:\\LK\\LANTKIT.OPT", OpenMode::kBinary, Access::kRead);
  EXPECT_EQ(ErrorOf([&] { files.Truncate(3); }), 70);
  files.Open(4, "C:\\LK\\LANTKIT.OPT", OpenMode::kInput, Access::kRead);
  EXPECT_EQ(ErrorOf([&] { files.Truncate(4); }), 54);
  files.Open(5, "C:\\LK\\LANTKIT.LOG", OpenMode::kAppend, Access::kWrite);
  EXPECT_EQ(ErrorOf([&] { files.Truncate(5); }), 54);
  EXPECT_EQ(t.Read("c/lk/LANTKIT.OPT"), "abc");
}

// A text read, as a record read: n bytes from the position, zeros past the
// end, the position moved on; a file grown or cut meanwhile reads as it is now.
TEST_F(DosFilesTest, TextReadsHaveZerosPastTheEndAndSeeTheFileAsItIsNow) {
  t.Write("c/LOG.TXT", "one\ntwo\n");
  files.Open(1, "LOG.TXT", OpenMode::kInput, Access::kRead);
  EXPECT_EQ(files.ReadText(1, 4), "one\n");
  EXPECT_EQ(files.Position(1), 4);
  EXPECT_EQ(files.ReadText(1, 6), std::string("two\n\0\0", 6));
  files.Seek(1, 100);
  EXPECT_EQ(files.ReadText(1, 2), std::string(2, '\0'));
  t.Write("c/LOG.TXT", "one\ntwo\nthree\n");
  files.Seek(1, 8);
  EXPECT_EQ(files.ReadText(1, 6), "three\n");
  t.Write("c/LOG.TXT", "on");
  files.Seek(1, 0);
  EXPECT_EQ(files.ReadText(1, 4), std::string("on\0\0", 4));
}

// The lookup ignores case and keeps the host's spelling, so no second file appears beside the
// first. Three bytes are overwritten in place, and the " text" behind them survives.
TEST_F(DosFilesTest, AnExistingFileIsReusedUnderItsHostName) {
  t.Write("c/lk/Lantkit.dat", "old text");
  files.Open(10, "C:\\LK\\LANTKIT.DAT", OpenMode::kBinary, Access::kReadWrite);
  files.Write(10, "new");
  files.Close(10);
  EXPECT_EQ(t.Read("c/lk/Lantkit.dat"), "new text");
  EXPECT_FALSE(t.Exists("c/lk/LANTKIT.DAT"));
}

// Records count from one, and record n starts at (n - 1) * 87. Writing record 2 therefore makes
// the file 174 bytes long, with record 1 as zeros and "PCB" padded to the full 87. A record past
// the end reads as zeros.
TEST_F(DosFilesTest, RandomRecordsAreWholeAndZeroPadded) {
  files.Open(7, "C:\\LK\\LANTKIT.CFG", OpenMode::kRandom, Access::kReadWrite, 87);
  files.PutRecord(7, 2, "PCB");
  EXPECT_EQ(files.Length(7), 174);
  EXPECT_EQ(files.GetRecord(7, 1), std::string(87, '\0'));
  EXPECT_EQ(files.GetRecord(7, 2), "PCB" + std::string(84, '\0'));
  EXPECT_EQ(files.GetRecord(7, 3), std::string(87, '\0'));
  // Data longer than the record is refused, not cut, as is a record length of zero at Open. Record
  // number zero is a different error, 63.
  EXPECT_EQ(ErrorOf([&] { files.PutRecord(7, 1, std::string(88, 'x')); }), 59);
  EXPECT_EQ(ErrorOf([&] { files.GetRecord(7, 0); }), 63);
  EXPECT_EQ(ErrorOf([&] { files.Open(8, "X.CFG", OpenMode::kRandom, Access::kRead, 0); }), 59);
  EXPECT_FALSE(files.IsOpen(8));
}

// Input mode does not create a missing file. CR LF, a lone LF and a lone CR each end one line, so
// the doubled CR LF gives one empty line, and a last line without an end still counts.
TEST_F(DosFilesTest, SequentialInputNeedsTheFileAndSplitsAllLineEnds) {
  EXPECT_EQ(ErrorOf([&] { files.Open(3, "MISSING.TXT", OpenMode::kInput, Access::kRead); }), 53);
  EXPECT_FALSE(t.Exists("c/MISSING.TXT"));

  t.Write("c/lines.txt", "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  files.Open(3, "LINES.TXT", OpenMode::kInput, Access::kRead);
  std::vector<std::string> lines;
  for (std::string line; files.LineInput(3, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
  EXPECT_TRUE(files.AtEnd(3));
  std::string line = "kept?";
  EXPECT_FALSE(files.LineInput(3, line));
  // "one" and its CR LF take bytes 0 to 4, so offset 5 is the start of "two". Seeking back works
  // even after the end was reached.
  files.Seek(3, 5);
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line, "two");
}

// A line longer than kMaxLineLength is split without loss: the first call gives exactly the
// maximum, the next the ten characters left over. The CR LF behind them closes that piece and adds
// no empty line.
TEST_F(DosFilesTest, OverLongLinesComeInPieces) {
  t.Write("c/long.txt", std::string(kMaxLineLength + 10, 'a') + "\r\nb\r\n");
  files.Open(3, "long.txt", OpenMode::kInput, Access::kRead);
  std::string line;
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line.size(), kMaxLineLength);
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line, std::string(10, 'a'));
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(files.LineInput(3, line));
}

// A path that starts with a separator but names no drive begins at the root of the current drive.
// Reopening for append goes on at the end of the existing text, while output mode empties the
// file.
TEST_F(DosFilesTest, AppendCreatesAndAddsLinesOutputStartsEmpty) {
  files.Open(5, "\\LANTKIT.ERR", OpenMode::kAppend, Access::kReadWrite);
  files.PrintLine(5, "first");
  files.Close(5);
  files.Open(5, "\\lantkit.err", OpenMode::kAppend, Access::kWrite);
  files.PrintLine(5, "second");
  // "first" with its CR LF makes 7 bytes and "second" makes 8, so an append position counts from
  // the start of the file and not from where this open began.
  EXPECT_EQ(files.Position(5), 15);
  files.Close(5);
  EXPECT_EQ(t.Read("c/LANTKIT.ERR"), "first\r\nsecond\r\n");

  files.Open(6, "LANTKIT.ERR", OpenMode::kOutput, Access::kWrite);
  files.PrintLine(6, "only");
  files.Close(6);
  EXPECT_EQ(t.Read("c/LANTKIT.ERR"), "only\r\n");
}

// Channels run from 1 to 255. A number outside that range and a channel that is not open both give
// 52, while opening one already in use gives 55, whatever file is named.
TEST_F(DosFilesTest, ChannelNumbersAndClosing) {
  EXPECT_EQ(ErrorOf([&] { files.Open(0, "A.TXT", OpenMode::kBinary, Access::kRead); }), 52);
  EXPECT_EQ(ErrorOf([&] { files.Open(256, "A.TXT", OpenMode::kBinary, Access::kRead); }), 52);
  EXPECT_EQ(ErrorOf([&] { files.Read(4, 1); }), 52);
  files.Open(1, "A.TXT", OpenMode::kBinary, Access::kRead);
  files.Open(255, "B.TXT", OpenMode::kBinary, Access::kRead);
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "B.TXT", OpenMode::kBinary, Access::kRead); }), 55);
  files.Close(1);
  EXPECT_FALSE(files.IsOpen(1));
  EXPECT_TRUE(files.IsOpen(255));
  files.Open(1, "A.TXT", OpenMode::kBinary, Access::kRead);
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(1));
  EXPECT_FALSE(files.IsOpen(255));
  EXPECT_EQ(ErrorOf([&] { files.Length(255); }), 52);
  files.Close(0);  // harmless, as closing a closed channel is
}

TEST_F(DosFilesTest, EachModeRefusesWhatItIsNotFor) {
  t.Write("c/in.txt", "x\r\n");
  files.Open(1, "IN.TXT", OpenMode::kInput, Access::kRead);
  files.Open(2, "B.BIN", OpenMode::kBinary, Access::kRead);
  files.Open(3, "W.BIN", OpenMode::kBinary, Access::kWrite);
  files.Open(4, "LOG.TXT", OpenMode::kAppend, Access::kWrite);
  std::string line;
  struct Case {
    const char* what;
    std::function<void()> op;
    int code;
  } cases[] = {
      {"write on input", [&] { files.Write(1, "x"); }, 54},
      {"print on input", [&] { files.PrintLine(1, "x"); }, 54},
      {"line input on binary", [&] { files.LineInput(2, line); }, 54},
      {"print on binary", [&] { files.PrintLine(3, "x"); }, 54},
      {"record on binary", [&] { files.GetRecord(2, 1); }, 54},
      {"read on append", [&] { files.Read(4, 1); }, 54},
      {"seek on append", [&] { files.Seek(4, 0); }, 54},
      {"write on read-only channel", [&] { files.Write(2, "x"); }, 70},
      {"read on write-only channel", [&] { files.Read(3, 1); }, 70},
      {"text read on append", [&] { files.ReadText(4, 1); }, 54},
      {"text read on write-only channel", [&] { files.ReadText(3, 1); }, 70},
      {"negative seek", [&] { files.Seek(2, -1); }, 63},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.op), c.code) << c.what;
}

// Root can write to a file regardless of its permission bits, and deleting depends on the folder's
// permissions and not the file's. The host would let some of these calls through, so DosFiles has
// to refuse them itself.
TEST_F(DosFilesTest, ReadOnlyFilesRefuseWritingAndDeletingEvenForRoot) {
  t.Write("c/lk/keep.txt", "precious");
  t.ReadOnly("c/lk/keep.txt");
  struct Case {
    OpenMode mode;
    Access access;
  } writers[] = {
      {OpenMode::kBinary, Access::kReadWrite}, {OpenMode::kBinary, Access::kWrite},
      {OpenMode::kRandom, Access::kReadWrite}, {OpenMode::kAppend, Access::kWrite},
      {OpenMode::kOutput, Access::kWrite},     {OpenMode::kAppend, Access::kDefault},
  };
  for (const Case& c : writers) {
    // No record length is passed, so the random-mode case relies on the default of Open.
    EXPECT_EQ(ErrorOf([&] { files.Open(1, "C:\\LK\\KEEP.TXT", c.mode, c.access); }), 70)
        << static_cast<int>(c.mode) << "/" << static_cast<int>(c.access);
    EXPECT_FALSE(files.IsOpen(1));
  }
  EXPECT_EQ(ErrorOf([&] { files.Kill("C:\\LK\\KEEP.TXT"); }), 70);
  // Output mode would empty the file, so the unchanged text shows that the refusal comes before
  // anything is truncated.
  EXPECT_EQ(t.Read("c/lk/keep.txt"), "precious");

  files.Open(1, "C:\\LK\\KEEP.TXT", OpenMode::kBinary, Access::kRead);
  EXPECT_EQ(files.Read(1, 8), "precious");
  files.Close(1);
  // An open without a stated access falls back to reading.
  files.Open(1, "C:\\LK\\KEEP.TXT", OpenMode::kBinary, Access::kDefault);
  EXPECT_EQ(ErrorOf([&] { files.Write(1, "x"); }), 70);
  EXPECT_EQ(files.Read(1, 8), "precious");
  EXPECT_TRUE(files.Exists("C:\\LK\\KEEP.TXT"));
}

// Unstated access gives a channel that can write where the file allows it; the fallback to reading
// applies only where it does not.
TEST_F(DosFilesTest, DefaultAccessWritesWhereWritingIsAllowed) {
  files.Open(1, "C:\\LK\\NEW.TXT", OpenMode::kBinary, Access::kDefault);
  files.Write(1, "ok");
  files.Close(1);
  EXPECT_EQ(t.Read("c/lk/NEW.TXT"), "ok");
}

TEST_F(DosFilesTest, AReadOnlyDriveRefusesEveryWrite) {
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "R:\\RO.TXT", OpenMode::kBinary, Access::kReadWrite); }),
            70);
  // Opening for reading is refused as well, because binary mode would have to create the missing
  // file. The answer is 70 for the drive and not 53 for the absent file.
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "R:\\NEW.TXT", OpenMode::kBinary, Access::kRead); }), 70);
  EXPECT_FALSE(t.Exists("r/NEW.TXT"));
  EXPECT_EQ(ErrorOf([&] { files.Kill("R:\\RO.TXT"); }), 70);
  files.Open(1, "R:\\ro.txt", OpenMode::kInput, Access::kRead);
  std::string line;
  ASSERT_TRUE(files.LineInput(1, line));
  EXPECT_EQ(line, "drive");
  // With unstated access the open itself succeeds as a reading one, and the refusal comes at the
  // first write.
  files.Open(2, "R:\\RO.TXT", OpenMode::kBinary, Access::kDefault);
  EXPECT_EQ(ErrorOf([&] { files.Write(2, "x"); }), 70);
}

// Anything that is not an ordinary file gives 75, in reading and writing modes alike. The FIFO is
// the delicate case: a plain open for reading would wait for a writer and hang the test. DEVLINK
// leads to a device and also gives 75, unlike a link to an ordinary file outside, which counts as
// missing.
TEST_F(DosFilesTest, FoldersAndOtherNonFilesAreNeverOpened) {
  ASSERT_EQ(mkfifo(t.PathOf("c/lk/pipe").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/null", t.PathOf("c/lk/devlink"));
  std::filesystem::create_symlink(t.PathOf("outside/made.txt"), t.PathOf("c/lk/dangling"));
  t.MakeFolder("c/lk/sub");
  for (const char* name : {"C:\\LK\\SUB", "C:\\LK\\PIPE", "C:\\LK\\DEVLINK", "C:\\"}) {
    for (OpenMode mode : {OpenMode::kBinary, OpenMode::kInput, OpenMode::kAppend}) {
      EXPECT_EQ(ErrorOf([&] { files.Open(1, name, mode, Access::kRead); }), 75) << name;
    }
    EXPECT_FALSE(files.Exists(name)) << name;
  }
  // A dangling link is not followed to make its target outside the drive.
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "C:\\LK\\DANGLING", OpenMode::kBinary, Access::kRead); }),
            53);
  EXPECT_FALSE(t.Exists("outside"));
  EXPECT_FALSE(files.IsOpen(1));
}

// Through a link out of the mapped folders nothing is read, written,
// created or deleted, and a listing does not show it; with ",links" the
// drive follows it.
TEST_F(DosFilesTest, ALinkOutOfTheDrivesIsNeitherOpenedNorListed) {
  namespace fs = std::filesystem;
  t.Write("outside/log.txt", "theirs");
  t.MakeFolder("outside/dir");
  t.Write("c/lk/MINE.TXT", "mine");
  fs::create_symlink(t.PathOf("outside/log.txt"), t.PathOf("c/lk/LANTKIT.ERR"));
  fs::create_directory_symlink(t.PathOf("outside/dir"), t.PathOf("c/HOME"));
  for (OpenMode mode : {OpenMode::kBinary, OpenMode::kRandom, OpenMode::kInput, OpenMode::kAppend,
                        OpenMode::kOutput}) {
    // Input mode is asked for with read access; the other modes ask for both, so that writing
    // through the link is tried too.
    const Access access = mode == OpenMode::kInput ? Access::kRead : Access::kReadWrite;
    // A link as the last component makes the file look missing, 53. A link used as a folder on the
    // way makes the path look missing, 76.
    EXPECT_EQ(ErrorOf([&] { files.Open(1, "C:\\LK\\LANTKIT.ERR", mode, access); }), 53);
    EXPECT_EQ(ErrorOf([&] { files.Open(1, "C:\\HOME\\LANTKIT.OPT", mode, access); }), 76);
  }
  EXPECT_FALSE(files.Exists("C:\\LK\\LANTKIT.ERR"));
  EXPECT_EQ(ErrorOf([&] { files.Kill("C:\\LK\\LANTKIT.ERR"); }), 53);
  EXPECT_EQ(files.FindFirst("C:\\LK\\*.*"), "MINE.TXT");
  EXPECT_EQ(files.FindNext(), std::nullopt);
  EXPECT_EQ(files.FindFirst("C:\\HOME\\*.*"), std::nullopt);
  EXPECT_EQ(t.Read("outside/log.txt"), "theirs");
  // Kill must leave the link itself in place too, not just its target.
  EXPECT_TRUE(t.Exists("c/lk/LANTKIT.ERR"));
  // The folder behind the link is still empty, so none of the creating modes made LANTKIT.OPT
  // there.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.PathOf("outside/dir")), {}), 0);

  const DriveMap linked = testing::MapOf("C=c,links", t.str());
  DosFiles through(linked);
  through.Open(1, "C:\\LK\\LANTKIT.ERR", OpenMode::kAppend, Access::kWrite);
  through.PrintLine(1, "ours");
  through.Close(1);
  // "theirs" had no line end, so the appended line follows it directly. The write reached the
  // target and did not replace the link with a file.
  EXPECT_EQ(t.Read("outside/log.txt"), "theirsours\r\n");
  EXPECT_EQ(through.FindFirst("C:\\LK\\*.*"), "LANTKIT.ERR");
}

// Device names count in any folder, in any case and with an extension, so "AUX.DAT" is a device.
// Writes vanish, the length stays 0 after three bytes, binary reads give zeros, and line input is
// at its end at once. A device exists but cannot be deleted.
TEST_F(DosFilesTest, DeviceNamesActAsTheNullDevice) {
  files.Open(1, "C:\\LK\\NUL", OpenMode::kOutput, Access::kWrite);
  files.PrintLine(1, "vanishes");
  files.Open(2, "con", OpenMode::kInput, Access::kRead);
  std::string line;
  EXPECT_FALSE(files.LineInput(2, line));
  files.Open(3, "AUX.DAT", OpenMode::kBinary, Access::kReadWrite);
  files.Write(3, "abc");
  EXPECT_EQ(files.Read(3, 2), std::string(2, '\0'));
  EXPECT_EQ(files.Length(3), 0);
  EXPECT_TRUE(files.Exists("LPT1"));
  EXPECT_EQ(ErrorOf([&] { files.Kill("PRN"); }), 70);
  files.CloseAll();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.PathOf("c")), {}), 1);  // lk only
  // No file called NUL was made in the folder that the name mentioned.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.PathOf("c/lk")), {}), 0);
}

// Bad text, wildcards, unmapped drives, missing folders and over-long names all answer false here,
// although other calls raise errors for them. A folder is also false, as only files and devices
// count.
TEST_F(DosFilesTest, ExistsAnswersWithoutRaising) {
  t.Write("c/lk/Here.txt");
  struct Case {
    // A std::string, so that the name with the embedded zero keeps its full nine characters.
    std::string name;
    bool exists;
  } cases[] = {
      {"C:\\LK\\HERE.TXT", true},
      {"c:/lk/here.txt", true},
      {"C:\\LK\\GONE.TXT", false},
      {"C:\\LK", false},
      {"C:\\LK\\*.TXT", false},
      {"", false},
      {"Q:\\HERE.TXT", false},
      {"C:\\NO\\HERE.TXT", false},
      {std::string("HERE\0.TXT", 9), false},
      {"C:\\..\\HERE.TXT", false},
      {std::string(300, 'A'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(files.Exists(c.name), c.exists) << c.name;
}

// Kill takes one name and no wildcards, so "*.*" gives 64 and deletes nothing. A folder counts as
// no file, 53, while a missing folder on the way gives 76. The first row repeats the name just
// deleted, which is now missing.
TEST_F(DosFilesTest, KillDeletesOneFileAndReportsWhyNot) {
  t.Write("c/lk/Old.txt");
  t.MakeFolder("c/lk/sub");
  files.Kill("C:\\LK\\OLD.TXT");
  EXPECT_FALSE(t.Exists("c/lk/Old.txt"));
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"C:\\LK\\OLD.TXT", 53}, {"C:\\LK\\SUB", 53}, {"C:\\LK\\*.*", 64},
      {"Q:\\OLD.TXT", 71},     {"C:\\NO\\X", 76},   {"C:\\", 53},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { files.Kill(c.name); }), c.code) << c.name;
  EXPECT_TRUE(t.Exists("c/lk/sub"));
}

TEST_F(DosFilesTest, AFullDiskAndTooManyOpenFilesHaveTheirNumbers) {
  // The host accepts 100 of the 200 bytes and then fails with EFBIG, which maps to 61 as a full
  // disk does.
  EXPECT_EQ(CodeUnderLimit(RLIMIT_FSIZE, 100,
                           [&] {
                             files.Open(1, "BIG.DAT", OpenMode::kBinary, Access::kReadWrite);
                             files.Write(1, std::string(200, 'x'));
                           }),
            61);
  // The 100 bytes that fitted are taken back: no half-written data stays.
  EXPECT_EQ(t.Read("c/BIG.DAT"), "");
  // Each open channel holds a descriptor of its own, even on the same file. With 16 allowed and
  // some already in use, the loop hits the limit long before kMaxChannel.
  EXPECT_EQ(CodeUnderLimit(RLIMIT_NOFILE, 16,
                           [&] {
                             for (int ch = 1; ch <= kMaxChannel; ++ch) {
                               files.Open(ch, "MANY.DAT", OpenMode::kBinary, Access::kRead);
                             }
                           }),
            67);
}

// One file may be open on several channels at once. The second channel sees the text while the
// first is still open, so a write must reach the file without waiting for Close.
TEST_F(DosFilesTest, OpensShareAndTakeNoLocks) {
  files.Open(1, "SHARED.DAT", OpenMode::kBinary, Access::kReadWrite);
  files.Open(2, "shared.dat", OpenMode::kBinary, Access::kRead);
  files.Write(1, "seen");
  EXPECT_EQ(files.Read(2, 4), "seen");
  const int fd = open(t.PathOf("c/SHARED.DAT").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Such a lock belongs to the single open and not to the process, so one taken by either channel
  // would clash with this even from the same program. LOCK_NB makes a clash fail at once where it
  // would otherwise wait.
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  EXPECT_EQ(fcntl(fd, F_GETLK, &probe), 0);
  EXPECT_EQ(probe.l_type, F_UNLCK);
  close(fd);
}

// ------------------------------------------------------------ record locks

// The lock another open of the file would run into over [start, start + len):
// F_UNLCK when none, else its kind and range.
struct flock LockOver(int fd, off_t start, off_t len) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = len;
  if (fcntl(fd, F_OFD_GETLK, &probe) != 0) probe.l_type = -1;
  return probe;
}

struct RecordLockTest : DosFilesTest {
  // Node 48 of an 87-byte record file: bytes 4089-4175, across a 4 KB page.
  static constexpr off_t kAt = off_t{47} * 87;
  RecordLockTest() {
    t.Write("c/NODES.CFG", std::string(std::size_t{50} * 87, 'o'));
    files.Open(7, "NODES.CFG", OpenMode::kRandom, Access::kReadWrite, 87);
    other = open(t.PathOf("c/NODES.CFG").c_str(), O_RDWR);
  }
  ~RecordLockTest() override { close(other); }
  // The other instance half-way through writing node 48 as 'n's: it holds
  // the record's lock and has written the first page's part.
  void HalfWriteNode48() {
    half_write_.l_type = F_WRLCK;
    half_write_.l_whence = SEEK_SET;
    half_write_.l_start = kAt;
    half_write_.l_len = 87;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &half_write_), 0);
    ASSERT_EQ(pwrite(other, std::string(87, 'n').data(), kFirstPage, kAt), kFirstPage);
  }
  void LetGo() {
    half_write_.l_type = F_UNLCK;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &half_write_), 0);
  }
  static constexpr off_t kFirstPage = 4096 - kAt;
  int other = -1;               // an open of the file of its own, as another instance has
  struct flock half_write_ {};  // the lock HalfWriteNode48 holds
};

TEST_F(RecordLockTest, AnUpdateHoldsExactlyTheRecordsBytesUntilItsWrite) {
  files.GetRecordForUpdate(7, 48);
  const struct flock held = LockOver(other, 0, 0);
  EXPECT_EQ(held.l_type, F_WRLCK);
  EXPECT_EQ(held.l_start, kAt);
  EXPECT_EQ(held.l_len, 87);
  EXPECT_EQ(LockOver(other, kAt - 1, 1).l_type, F_UNLCK) << "the byte before the record";
  EXPECT_EQ(LockOver(other, kAt + 87, 1).l_type, F_UNLCK) << "the byte after it";
  files.PutRecord(7, 48, std::string(87, 'n'));
  EXPECT_EQ(LockOver(other, 0, 0).l_type, F_UNLCK);
  EXPECT_EQ(t.Read("c/NODES.CFG").substr(kAt, 87), std::string(87, 'n'));

  // Nothing is left behind by a plain read or write, by an update that ends
  // with its channel's close, or by one on a binary channel.
  files.GetRecord(7, 48);
  files.PutRecord(7, 2, "x");
  EXPECT_EQ(LockOver(other, 0, 0).l_type, F_UNLCK);
  files.GetRecordForUpdate(7, 3);
  files.Close(7);
  EXPECT_EQ(LockOver(other, 0, 0).l_type, F_UNLCK);
  files.Open(2, "NODES.CFG", OpenMode::kBinary, Access::kReadWrite);
  files.Seek(2, 100);
  files.ReadForUpdate(2, 10);
  EXPECT_EQ(LockOver(other, 100, 10).l_type, F_WRLCK);
  files.Seek(2, 100);
  files.Write(2, "0123456789");
  EXPECT_EQ(LockOver(other, 0, 0).l_type, F_UNLCK);
  // A channel that cannot write cannot hold a record for its change.
  files.Open(3, "NODES.CFG", OpenMode::kRandom, Access::kRead, 87);
  EXPECT_EQ(ErrorOf([&] { files.GetRecordForUpdate(3, 1); }), 70);
}

// Whether process `pid` is in a pause now: a refused record lock is tried
// again after one.
bool PausesNow(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  return call >> number && (number == SYS_clock_nanosleep || number == SYS_nanosleep);
}

// Waits until process `pid` has ended (its pid, `status` set) or is in a
// pause (0).
pid_t EndedOrPausing(pid_t pid, int& status) {
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && !PausesNow(pid)) sched_yield();
  return ended;
}

// Another instance is half-way through writing node 48 (its first page is
// new, the second still old) and holds its lock. A read of ours waits for the
// rest, instead of taking the half-written record, which stands still long
// enough for two reads to agree on it.
TEST_F(RecordLockTest, AReadWaitsForAWriteOfOursInProgress) {
  ASSERT_NO_FATAL_FAILURE(HalfWriteNode48());
  const std::string record(87, 'n');
  const pid_t reader = fork();
  if (reader == 0) {
    const std::string got = files.GetRecord(7, 48);
    _exit(got == record ? 0 : got == std::string(87, 'o') ? 1 : 2);
  }
  // Until the reader either waits for the lock or has read without it.
  int status = 0;
  const pid_t ended = EndedOrPausing(reader, status);
  ASSERT_EQ(pwrite(other, record.data() + kFirstPage, 87 - kFirstPage, kAt + kFirstPage),
            87 - kFirstPage);
  ASSERT_NO_FATAL_FAILURE(LetGo());
  if (ended == 0) waitpid(reader, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: read half-written; 1: the old record, not waited for";
}

// A text read is no record read: it does not wait for the lock another
// instance holds on the bytes it writes, and shows them as they stand.
TEST_F(RecordLockTest, ATextReadDoesNotWaitForALock) {
  ASSERT_NO_FATAL_FAILURE(HalfWriteNode48());
  const pid_t reader = fork();
  if (reader == 0) {
    files.Open(8, "NODES.CFG", OpenMode::kBinary, Access::kRead);
    files.Seek(8, kAt);
    const std::string got = files.ReadText(8, 87);
    _exit(got == std::string(kFirstPage, 'n') + std::string(87 - kFirstPage, 'o') ? 0 : 1);
  }
  int status = 0;
  const pid_t ended = EndedOrPausing(reader, status);
  const bool waited = ended == 0;
  ASSERT_NO_FATAL_FAILURE(LetGo());
  if (ended == 0) waitpid(reader, &status, 0);
  EXPECT_FALSE(waited) << "the text read waited for the lock";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "not the bytes as they stood";
}

// Anyone who can open the file can lock a record's bytes and keep them. A
// read and a write of ours (and a read for update with its write) wait only
// for their bound, then go ahead as on a file system without locks, and
// leave no lock of theirs behind.
TEST_F(RecordLockTest, ALockThatIsNeverLetGoHoldsUpACallOnlyForItsBound) {
  files.SetLockWait(std::chrono::milliseconds(2));
  files.Open(8, "NODES.CFG", OpenMode::kRandom, Access::kReadWrite, 87);
  for (const int kind : {F_RDLCK, F_WRLCK}) {
    SCOPED_TRACE(kind == F_RDLCK ? "shared" : "exclusive");
    struct flock lock {};
    lock.l_type = static_cast<short>(kind);
    lock.l_whence = SEEK_SET;
    lock.l_start = kAt;
    lock.l_len = 87;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    const std::string before = t.Read("c/NODES.CFG").substr(kAt, 87);
    EXPECT_EQ(files.GetRecord(8, 48), before);
    const std::string written(87, kind == F_RDLCK ? 's' : 'x');
    files.PutRecord(8, 48, written);
    EXPECT_EQ(t.Read("c/NODES.CFG").substr(kAt, 87), written);
    EXPECT_EQ(files.GetRecordForUpdate(8, 48), written);
    files.PutRecord(8, 48, std::string(87, 'u'));
    EXPECT_EQ(t.Read("c/NODES.CFG").substr(kAt, 87), std::string(87, 'u'));
    lock.l_type = F_UNLCK;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(LockOver(other, 0, 0).l_type, F_UNLCK) << "a lock of ours was left";
  }
}

}  // namespace
}  // namespace lk::platform
