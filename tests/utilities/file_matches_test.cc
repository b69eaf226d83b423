/*
 * Checks how a DOS pattern is cut down to its directory part, and how the files it matches are
 * counted and listed. The cutting needs strings alone; counting and listing run on real files that
 * each test writes into the host folder behind drive C:. Listing and counting are given the same
 * patterns and must agree, on an empty result too.
 */
#include "utilities/file_matches.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/error_of.h"
#include "support/headless_program.h"

namespace lk::utilities {
namespace {

using Names = std::vector<std::string>;
using testing::ErrorOf;

// The part kept runs through the last separator of either kind, or through the drive's colon when
// no separator follows, with case and slashes as typed.
TEST(SpecDirectoryTest, TheDirectoryPartOfAPattern) {
  struct Case {
    const char* spec;
    const char* directory;
  } cases[] = {
      {"*.*", ""},
      {"C:\\PCB\\*.TXT", "C:\\PCB\\"},
      {"C:\\PCB\\NODE1\\*", "C:\\PCB\\NODE1\\"},
      {"A:*.*", "A:"},
      {"a:LOG", "a:"},
      {"\\*.LOG", "\\"},
      {"C:\\", "C:\\"},
      {"PCB\\NODE1\\", "PCB\\NODE1\\"},
      {"..\\*.*", "..\\"},
      {"C:/PCB/*.TXT", "C:/PCB/"},  // the file layer reads "/" as "\"
      {"C:\\PCB/N1\\*.*", "C:\\PCB/N1\\"},
      {"1:*.*", ""},  // no drive letter
      {"C", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SpecDirectory(c.spec), c.directory) << c.spec;
}

struct FileMatchesTest : ::testing::Test {
  testing::HeadlessProgram h;
  core::Program& p = h.p;
};

// Order ignores case: by bytes "B.TXT" (0x42) would come before "a.txt" (0x61). The dot file and
// the folder SUB.TXT fit "*.TXT" but must stay out, and "*" without a dot takes only names that
// have no extension.
TEST_F(FileMatchesTest, OrdinaryFilesInSearchOrder) {
  h.c.Write("PCB/B.TXT", "b");
  h.c.Write("PCB/a.txt", "a");
  h.c.Write("PCB/C.DOC", "c");
  h.c.Write("PCB/NOEXT", "n");
  h.c.Write("PCB/.HIDDEN.TXT", "h");
  h.c.MakeFolder("PCB/SUB.TXT");
  struct Case {
    const char* spec;
    Names names;
  } cases[] = {
      {"C:\\PCB\\*.TXT", {"a.txt", "B.TXT"}},
      {"C:\\PCB\\*.*", {"a.txt", "B.TXT", "C.DOC", "NOEXT"}},
      {"C:\\PCB\\*", {"NOEXT"}},
      {"C:PCB\\*.DOC", {"C.DOC"}},
      {"C:\\PCB\\*.ZIP", {}},
      {"C:\\NOWHERE\\*.*", {}},  // a folder that is not there holds nothing
      {"", {}},
  };
  for (const Case& c : cases) {
    p.errors.ErrorLocation = 0;
    EXPECT_EQ(MatchingNames(p, c.spec), c.names) << c.spec;
    EXPECT_EQ(p.errors.ErrorLocation, kCountMatchesLocation);
    // Cleared again, or the value left by MatchingNames would satisfy the check on CountMatches.
    p.errors.ErrorLocation = 0;
    EXPECT_EQ(CountMatches(p, c.spec), static_cast<int>(c.names.size())) << c.spec;
    EXPECT_EQ(p.errors.ErrorLocation, kCountMatchesLocation);
  }
}

TEST_F(FileMatchesTest, AnUnmappedDriveOrABadNameRaises) {
  EXPECT_EQ(ErrorOf([&] { CountMatches(p, "Q:\\*.*"); }), platform::dos_code::kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { CountMatches(p, "Q:*.*"); }), platform::dos_code::kDiskNotReady);
  EXPECT_NE(ErrorOf([&] { CountMatches(p, "C:\\A\x01\\*.*"); }), 0);
}

// A host folder can hold more files than a 16-bit count: every one is counted
// and listed, none lost and no count gone negative.
TEST_F(FileMatchesTest, CountsPastTheSixteenBitLimit) {
  h.c.MakeFolder("MANY");
  // Three past 32767: a signed 16-bit count would wrap to -32766.
  constexpr int kFiles = 32770;
  for (int k = 0; k < kFiles; ++k) {
    const std::string path = h.c.PathOf("MANY/F" + std::to_string(k) + ".LOG");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  EXPECT_EQ(CountMatches(p, "C:\\MANY\\*.LOG"), kFiles);
  const Names names = MatchingNames(p, "C:\\MANY\\*.LOG");
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kFiles));
  EXPECT_EQ(names.front(), "F0.LOG");
}

}  // namespace
}  // namespace lk::utilities
