// The installed text library standing in for a home that has none: read where
// the folder lacks the file, never written, deleted or listed, and always
// behind a sysop's own copy.
#include <gtest/gtest.h>

#include "platform/dos/dos_files.h"
#include "platform/dos/install_paths.h"
#include "support/drive_map_of.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

using testing::ErrorOf;

DriveMap MakeMap(const testing::TempFolder& t) {
  t.MakeFolder("c/LK");
  t.Write("share/Lantkit.dat", "installed library");
  return testing::MapOf("C=c", t.str());
}

struct InstalledCopyTest : ::testing::Test {
  InstalledCopyTest() { files.AddInstalledCopy("Lantkit.dat", t.PathOf("share/Lantkit.dat")); }
  testing::TempFolder t;
  DriveMap map = MakeMap(t);
  DosFiles files{map};
};

TEST_F(InstalledCopyTest, AMissingFileReadsAsTheCopyAndRefusesWrites) {
  EXPECT_TRUE(files.Exists("C:\\LK\\Lantkit.dat"));
  EXPECT_TRUE(files.Exists("C:\\LK\\LANTKIT.DAT"));
  EXPECT_FALSE(files.Exists("C:\\LK\\Lantkit.opt"));
  // Read-write and shared, as the text library is opened: only reads work.
  files.Open(10, "C:\\LK\\Lantkit.dat", OpenMode::kBinary, Access::kReadWrite);
  EXPECT_EQ(files.Length(10), 17);
  EXPECT_EQ(files.Read(10, 9), "installed");
  EXPECT_EQ(ErrorOf([&] { files.Write(10, "x"); }), dos_code::kPermissionDenied);
  files.Close(10);
  files.Open(3, "c:\\lk\\lantkit.dat", OpenMode::kInput, Access::kRead);
  std::string line;
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line, "installed library");
  files.CloseAll();
  EXPECT_FALSE(t.Exists("c/LK/LANTKIT.DAT"));  // nothing was made in the home
  EXPECT_EQ(t.Read("share/Lantkit.dat"), "installed library");
}

TEST_F(InstalledCopyTest, TheFolderItselfComesFirstAndWritingOpensStayThere) {
  t.Write("c/LK/lantkit.dat", "home library");
  files.Open(10, "C:\\LK\\Lantkit.dat", OpenMode::kBinary, Access::kRead);
  EXPECT_EQ(files.Read(10, 4), "home");
  files.CloseAll();
  std::filesystem::remove(t.PathOf("c/LK/lantkit.dat"));

  struct Case {
    OpenMode mode;
    Access access;
  } writing[] = {
      {OpenMode::kOutput, Access::kWrite},
      {OpenMode::kAppend, Access::kWrite},
      {OpenMode::kBinary, Access::kWrite},
  };
  for (const Case& c : writing) {
    files.Open(4, "C:\\LK\\Lantkit.dat", c.mode, c.access);
    files.CloseAll();
    EXPECT_TRUE(t.Exists("c/LK/LANTKIT.DAT")) << static_cast<int>(c.mode);
    std::filesystem::remove(t.PathOf("c/LK/LANTKIT.DAT"));
  }
  EXPECT_EQ(t.Read("share/Lantkit.dat"), "installed library");
}

TEST_F(InstalledCopyTest, TheCopyIsNeitherDeletedNorListed) {
  EXPECT_EQ(ErrorOf([&] { files.Kill("C:\\LK\\Lantkit.dat"); }), dos_code::kFileNotFound);
  EXPECT_TRUE(t.Exists("share/Lantkit.dat"));
  EXPECT_EQ(files.FindFirst("C:\\LK\\*.*"), std::nullopt);
  // Only the bare name counts, in whatever folder lacks it, not the drive root.
  EXPECT_FALSE(files.Exists("C:\\"));
  EXPECT_TRUE(files.Exists("C:\\Lantkit.dat"));
  EXPECT_FALSE(files.Exists("C:\\NOWHERE\\Lantkit.dat"));  // a missing folder stays missing
}

TEST(InstallPathsTest, TheDataFolderLiesBesideTheProgramsFolder) {
  struct Case {
    const char* program;
    const char* from_bin;
    const char* folder;
  } cases[] = {
      {"/usr/bin/lantkit", "../share/lantkit", "/usr/share/lantkit"},
      {"/usr/local/bin/lantkit", "../share/lantkit", "/usr/local/share/lantkit"},
      {"/opt/lk/bin//lantkit", "../share/./lantkit", "/opt/lk/share/lantkit"},
      {"/lantkit", "../share/lantkit", "/share/lantkit"},
      {"/usr/bin/lantkit", "/srv/lantkit-data", "/srv/lantkit-data"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataFolderFor(c.program, c.from_bin), c.folder) << c.program;
}

}  // namespace
}  // namespace lk::platform
