/*
 * Checks how FindHome settles the home folder and the NS override from the environment. The
 * LANTKIT variable is tried first, then the folders of PATH, and HomeFoundHow tells which gave the
 * result: 1, 2 or, when neither did, 0. A home once found is kept by later calls, while the
 * override is worked out anew.
 */
#include "files/home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "support/headless_program.h"

namespace lk::config {
namespace {

TEST(FindHomeTest, TakesTheHomeAndTheOverrideFromTheVariable) {
  struct Case {
    const char* value;
    const char* home;
    bool ns;
    int how;
  };
  // The value is split at semicolons, blanks and empty parts are dropped, and the first part with
  // a drive becomes the home, in capitals and with one closing backslash. A part without a drive,
  // such as \LK, is no home. In a;b;c;d:\lk the fourth part comes too late to count.
  const Case cases[] = {
      {"c:\\lk;ns", "C:\\LK\\", true, 1},
      {"ns;d:\\apps\\lk\\", "D:\\APPS\\LK\\", true, 1},
      {"  C:\\LK\\  ;;\tNs ", "C:\\LK\\", true, 1},
      {"NS", "", true, 0},
      {"\\LK", "", false, 0},
      {"a;b;c;d:\\lk", "", false, 0},
      {"x;e:\\one;f:\\two", "E:\\ONE\\", false, 1},
      {"LK:\\HOME", "LK:\\HOME\\", false, 1},
      {"", "", false, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh program, because a home found by the case before would be kept.
    testing::HeadlessProgram h({"COMSPEC=C:\\COMMAND.COM", std::string("LANTKIT=") + c.value});
    FindHome(h.p);
    EXPECT_EQ(h.p.HomeDir, c.home) << c.value;
    EXPECT_EQ(h.p.NsOverride, c.ns) << c.value;
    EXPECT_EQ(h.p.HomeFoundHow, c.how) << c.value;
  }
}

TEST(FindHomeTest, TheVariableNameMatchesInAnyCase) {
  testing::HeadlessProgram h({"lantkit=C:\\LK;NS"});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "C:\\LK\\");
  EXPECT_TRUE(h.p.NsOverride);
}

class FindHomePathTest : public ::testing::Test {
 protected:
  // A host PATH entry for a folder on drive C:, made on the way.
  std::string Folder(const std::string& name) {
    h.c.MakeFolder(name);
    return (h.c.path() / name).string();
  }
  void Install(const std::string& name, bool program, bool library) {
    Folder(name);
    if (program) h.c.Write(name + "/lantkit", "program");
    if (library) h.c.Write(name + "/Lantkit.dat", "library");
  }

  testing::HeadlessProgram h;
};

TEST_F(FindHomePathTest, FindsTheFirstPathFolderWithProgramAndLibrary) {
  // This folder has the program but no library, so it must be passed over. The folder named later
  // is complete but comes after lk.
  Install("bin", true, false);
  Install("lk", true, true);
  Install("later", true, true);
  h.SetEnvironment({"LANTKIT=NS", "PATH=" + Folder("empty") + ":" + (h.c.path() / "bin").string() +
                                      ":" + (h.c.path() / "lk").string() + ":" +
                                      (h.c.path() / "later").string()});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "C:\\LK\\");
  EXPECT_EQ(h.p.HomeFoundHow, 2);
  EXPECT_TRUE(h.p.NsOverride);
}

TEST_F(FindHomePathTest, OnlyTheFirst25FoldersAreTried) {
  std::string path;
  // These empty folders push lk to place 26, where it is not seen. In the second PATH it is at
  // place 2 and is found, as the failed search left HomeDir empty.
  for (int i = 1; i <= 25; ++i) path += Folder("d" + std::to_string(i)) + ":";
  Install("lk", true, true);
  h.SetEnvironment({"PATH=" + path + (h.c.path() / "lk").string()});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "");
  EXPECT_EQ(h.p.HomeFoundHow, 0);

  h.SetEnvironment({"PATH=" + (h.c.path() / "d2").string() + ":" + (h.c.path() / "lk").string()});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "C:\\LK\\");
}

TEST_F(FindHomePathTest, NothingFoundMeansTheCurrentDirectory) {
  h.SetEnvironment({"HOME=/root"});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "");
  EXPECT_EQ(h.p.HomeFoundHow, 0);
  EXPECT_FALSE(h.p.NsOverride);
}

TEST_F(FindHomePathTest, AHomeFoundEarlierIsKeptAndTheOverrideIsNot) {
  h.SetEnvironment({"LANTKIT=C:\\LK;NS"});
  FindHome(h.p);
  h.SetEnvironment({});
  FindHome(h.p);
  EXPECT_EQ(h.p.HomeDir, "C:\\LK\\");
  EXPECT_EQ(h.p.HomeFoundHow, 1);
  EXPECT_FALSE(h.p.NsOverride);
}

TEST_F(FindHomePathTest, LeavesNoOptionsFileOpen) {
  h.c.Write("Lantkit.opt", "");
  // Channel 2 is in use before the call, and FindHome has to close it even though it did not open
  // it.
  h.files.Open(2, "C:\\LANTKIT.OPT", platform::OpenMode::kBinary, platform::Access::kRead);
  FindHome(h.p);
  EXPECT_FALSE(h.files.IsOpen(2));
}

}  // namespace
}  // namespace lk::config
