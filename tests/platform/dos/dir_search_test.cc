/*
 * Checks wildcard matching and the walk over a folder's matching names. The pattern table calls
 * MatchesDosPattern without touching a disk, while the fixture tests build a real folder tree, map
 * it as drive C and list it through DosFiles. FindFirst takes the pattern and starts a walk;
 * FindNext takes no argument and continues from what the DosFiles object holds, so call order
 * matters. The last test drives DirSearch alone with ready-made lists.
 */
#include "platform/dos/dir_search.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/dos/dos_files.h"
#include "support/drive_map_of.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

using testing::ErrorOf;
// Name and extension match as separate fields of 8 and 3 characters. A * fills the rest of its
// field, so A*C.TXT takes AB.TXT, and a ? also accepts a missing character, so ABC?.TXT takes
// ABC.TXT but not ABCDE.TXT. Without a dot the pattern wants an empty extension. Characters beyond
// a field are dropped, as in *.TXTX, and case is ignored for ASCII letters but not for \xE9 and
// \xC9.
TEST(DosPatternTest, EightPlusThreeFieldRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "A.TXT", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"*.", "README", true},
      {"*.", "A.TXT", false},
      {"A*", "ABC", true},
      {"A*", "A", true},
      {"A*", "BA", false},
      {"A*", "ABC.TXT", false},
      {"A?C.T*", "ABC.TXT", true},
      {"A?C.T*", "AXC.T", true},
      {"A?C.T*", "AC.TXT", false},
      {"A?C.T*", "ABC.DOC", false},
      {"*.TXT", "readme.txt", true},
      {"*.TXT", "A.TX", false},
      {"*.TXT", "TXT", false},
      {"A*C.TXT", "AB.TXT", true},
      {"A*C.TXT", "AXYZ.TXT", true},
      {"A*C.TXT", "B.TXT", false},
      {"ABC?.TXT", "ABC.TXT", true},
      {"ABC?.TXT", "ABCD.TXT", true},
      {"ABC?.TXT", "ABCDE.TXT", false},
      {"???.*", "ABC.DAT", true},
      {"???.*", "AB", true},
      {"???.*", "ABCD.DAT", false},
      {"*.?", "A.B", true},
      {"*.?", "A", true},
      {"*.?", "A.BC", false},
      {"*.TXTX", "A.TXT", true},
      {"*.TXTX", "A.TXX", false},
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},
      {"lantkit.opt", "LANTKIT.OPT", true},
      {"?", "AB", false},
      {"\xE9*.*", "\xE9T\xC9.TXT", true},
      {"\xC9*.*", "\xE9T\xC9.TXT", false},
  };
  for (const Case& c : cases) {
    // The name goes first here, although the table lists the pattern first.
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match) << c.pattern << " vs " << c.name;
  }
}

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, so that a zero from the cleared addr still ends the copied path.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Closing the descriptor leaves the socket's folder entry in place for the listing to meet.
  close(fd);
}

// Specs without a folder, such as *.txt or C:*, are looked up in c/data.
DriveMap MakeMap(const testing::TempFolder& t) {
  t.MakeFolder("c/data");
  return testing::MapOf("C=" + t.PathOf("c"), t.PathOf("c/data"));
}

struct DirSearchTest : ::testing::Test {
  std::vector<std::string> All(std::string_view file_spec) {
    std::vector<std::string> names;
    for (auto n = files.FindFirst(file_spec); n; n = files.FindNext()) names.push_back(*n);
    return names;
  }
  // Declaration order matters: map is built from t and files from map.
  testing::TempFolder t;
  DriveMap map = MakeMap(t);
  DosFiles files{map};
};

// Left out are names that break the 8.3 form, device names, folders, pipes, sockets, and links
// that dangle or lead to a folder. A link to an ordinary file on the drive counts as a file.
TEST_F(DirSearchTest, OnlyOrdinaryFilesWithLegalNamesTakePart) {
  for (const char* n : {"A.TXT", "b.txt", "Readme.Me", "NODE", "\xE9T\xC9.TXT", "LongFileName.txt",
                        ".hidden", "NUL.TXT", "a b.txt", "x.y.z", "A.TEXT"}) {
    t.Write(std::string("c/data/") + n, "x");
  }
  t.MakeFolder("c/data/SUBDIR");
  std::filesystem::create_symlink(t.PathOf("c/data/A.TXT"), t.PathOf("c/data/LINK.TXT"));
  std::filesystem::create_symlink(t.PathOf("c/data/gone"), t.PathOf("c/data/DEAD.TXT"));
  std::filesystem::create_directory_symlink(t.PathOf("c/data/SUBDIR"), t.PathOf("c/data/DIRLINK"));
  ASSERT_EQ(mkfifo(t.PathOf("c/data/PIPE.TXT").c_str(), 0666), 0);
  MakeSocket(t.PathOf("c/data/SOCK"));

  // Names keep their case on disk but sort without regard to it, so b.txt comes before LINK.TXT.
  EXPECT_EQ(All("C:\\DATA\\*.*"), (std::vector<std::string>{"A.TXT", "b.txt", "LINK.TXT", "NODE",
                                                            "Readme.Me", "\xE9T\xC9.TXT"}));
  EXPECT_EQ(All("*.txt"),
            (std::vector<std::string>{"A.TXT", "b.txt", "LINK.TXT", "\xE9T\xC9.TXT"}));
  EXPECT_EQ(All("C:*"), (std::vector<std::string>{"NODE"}));
  EXPECT_EQ(All("c:/data/readme.me"), (std::vector<std::string>{"Readme.Me"}));
}

TEST_F(DirSearchTest, TheSnapshotIsNotDisturbedByChangesDuringTheWalk) {
  for (const char* n : {"ONE.ZIP", "THREE.ZIP", "TWO.ZIP"}) t.Write(std::string("c/data/") + n);
  EXPECT_EQ(files.FindFirst("C:\\DATA\\*.ZIP"), "ONE.ZIP");
  std::filesystem::remove(t.PathOf("c/data/THREE.ZIP"));
  t.Write("c/data/AAA.ZIP");
  // Already deleted, yet still returned, because the names were gathered by FindFirst; AAA.ZIP
  // shows up only in a new search.
  EXPECT_EQ(files.FindNext(), "THREE.ZIP");
  EXPECT_EQ(files.FindNext(), "TWO.ZIP");
  EXPECT_EQ(files.FindNext(), std::nullopt);
  EXPECT_EQ(files.FindNext(), std::nullopt);
  EXPECT_EQ(files.FindFirst("C:\\DATA\\*.ZIP"), "AAA.ZIP");
}

// A missing folder, a path above the root or a file used as a folder ends the search empty instead
// of raising.
TEST_F(DirSearchTest, PatternsThatNameNoFilesMatchNothing) {
  t.Write("c/data/A.TXT");
  for (const char* file_spec :
       {"C:\\NOSUCH\\*.*", "C:\\DATA\\", "C:", "C:\\DATA\\.", "C:\\DATA\\..", "C:\\DATA\\NUL",
        "C:\\DATA\\*.DOC", "C:\\..\\*.*", "C:\\DATA\\A.TXT\\*.*"}) {
    EXPECT_EQ(files.FindFirst(file_spec), std::nullopt) << file_spec;
  }
}

TEST_F(DirSearchTest, MalformedPatternsAndUnmappedDrivesRaise) {
  struct Case {
    // A std::string, so that one case can carry a zero byte inside the spec.
    std::string file_spec;
    int code;
  } cases[] = {
      {"Q:*.*", 71},
      {"C:\\D*\\*.*", 64},
      {std::string("C:\\DATA\\\0*.*", 11), 64},
      {"C:\\DATA\\A:B", 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { files.FindFirst(c.file_spec); }), c.code) << c.file_spec;
  }
}

TEST(DirSearchStateTest, FirstRestartsAndNextRunsOut) {
  DirSearch search;
  EXPECT_EQ(search.Next(), std::nullopt);
  EXPECT_EQ(search.First({"A", "B"}), "A");
  // A new list replaces the unfinished one, so B is never returned.
  EXPECT_EQ(search.First({"C"}), "C");
  EXPECT_EQ(search.Next(), std::nullopt);
}

}  // namespace
}  // namespace lk::platform
