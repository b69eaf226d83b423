#include "platform/dos/drive_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace lk::platform {
namespace {

struct DriveSetupTest : ::testing::Test {
  DriveSetupTest() {
    t.MakeFolder("bbs");
    t.MakeFolder("other");
    t.Write("dosbox.conf", "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\n");
  }
  std::variant<DriveSetup, std::string> SetUpWith(const std::string& variable,
                                                  std::optional<std::string> conf,
                                                  const std::string& lantkit = "") {
    return SetUpDrives({variable, std::move(conf), "/nowhere", t.PathOf("other"), lantkit});
  }
  // The host folder of C:, or "!" and the problem.
  std::string DriveC(const std::string& variable, std::optional<std::string> conf,
                     const std::string& lantkit = "") {
    auto setup = SetUpWith(variable, std::move(conf), lantkit);
    if (auto* problem = std::get_if<std::string>(&setup)) return "!" + *problem;
    return std::get<DriveSetup>(setup).map.Root('C');
  }
  testing::TempFolder t;
};

TEST_F(DriveSetupTest, TheVariableWinsThenTheConfThenTheStartFolder) {
  const std::string conf = t.PathOf("dosbox.conf");
  EXPECT_EQ(DriveC("C=" + t.PathOf("other"), conf), t.PathOf("other"));
  EXPECT_EQ(DriveC("", conf), t.PathOf("bbs"));
  EXPECT_EQ(DriveC(" ; ", conf), t.PathOf("bbs"));  // blank counts as unset
  EXPECT_EQ(DriveC("", std::nullopt), t.PathOf("other"));
  // An empty file name counts as none given, unlike a named file that is missing, which is a
  // problem.
  EXPECT_EQ(DriveC("", ""), t.PathOf("other"));
}

TEST_F(DriveSetupTest, AConfThatCannotBeUsedIsNamed) {
  EXPECT_EQ(DriveC("", t.PathOf("none.conf")),
            "!" + t.PathOf("none.conf") + ": cannot be read (No such file or directory)");
  t.Write("bad.conf", "[autoexec]\nimgmount c hdd.img\n");
  EXPECT_EQ(DriveC("", t.PathOf("bad.conf")),
            "!" + t.PathOf("bad.conf") + ": its [autoexec] section mounts no folder as a drive");
  // A variable that is set never lets a bad conf stop the program.
  EXPECT_EQ(DriveC("C=" + t.PathOf("bbs"), t.PathOf("bad.conf")), t.PathOf("bbs"));
}

// Only a regular file of at most 1 MB is read, checked on what was opened:
// anything else is named with what it is, at once (a FIFO without a writer
// must not hang a cron job).
TEST_F(DriveSetupTest, OnlyARegularFileOfSaneSizeIsRead) {
  ASSERT_EQ(mkfifo(t.PathOf("fifo.conf").c_str(), 0600), 0);
  t.MakeFolder("folder.conf");
  std::filesystem::create_symlink("/dev/zero", t.PathOf("zero.conf"));
  const std::string head = "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\n";
  // Comment lines up to exactly the limit, then one byte more.
  std::string at_limit = head;
  while (at_limit.size() + 80 < static_cast<std::size_t>(kMaxDosboxConf)) {
    at_limit += "# " + std::string(77, 'x') + "\n";
  }
  at_limit += "#" + std::string(kMaxDosboxConf - at_limit.size() - 2, 'y') + "\n";
  ASSERT_EQ(at_limit.size(), static_cast<std::size_t>(kMaxDosboxConf));
  t.Write("limit.conf", at_limit);
  t.Write("over.conf", at_limit + "\n");

  struct Case {
    std::string path;
    std::string result;
  } cases[] = {
      {"/dev/zero", "!/dev/zero: a character device, not a regular file; not a dosbox.conf"},
      {t.PathOf("zero.conf"),
       "!" + t.PathOf("zero.conf") + ": a character device, not a regular file; not a dosbox.conf"},
      {t.PathOf("fifo.conf"),
       "!" + t.PathOf("fifo.conf") + ": a FIFO, not a regular file; not a dosbox.conf"},
      {t.PathOf("folder.conf"),
       "!" + t.PathOf("folder.conf") + ": a folder, not a regular file; not a dosbox.conf"},
      {t.PathOf("over.conf"),
       "!" + t.PathOf("over.conf") + ": larger than 1024 KB; not a dosbox.conf"},
      {t.PathOf("limit.conf"), t.PathOf("bbs")},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveC("", c.path), c.result) << c.path;
}

// A refused line costs its own drive with a warning; the start fails only
// when that drive holds the program home.
TEST_F(DriveSetupTest, ARefusedDriveStopsTheStartOnlyWhenItHoldsTheHome) {
  t.Write("image.conf",
          "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\nimgmount d /srv/cd.iso -t iso\n");
  const std::string conf = t.PathOf("image.conf");
  const std::string refusal =
      conf +
      " line 3 \"imgmount d /srv/cd.iso -t iso\": disk images cannot be shared with the "
      "host; copy the files into a folder, or map the drive with LANTKIT_DRIVES; drive D: "
      "is left unmapped";
  for (const char* lantkit : {"", "C:\\LK", "c:\\lk;NS", "\\LK"}) {
    auto setup = SetUpWith("", conf, lantkit);
    ASSERT_TRUE(std::holds_alternative<DriveSetup>(setup))
        << lantkit << ": " << std::get<std::string>(setup);
    const DriveSetup& s = std::get<DriveSetup>(setup);
    EXPECT_EQ(s.warnings, std::vector<std::string>{refusal}) << lantkit;
    EXPECT_TRUE(s.map.Mapped('C'));
    EXPECT_FALSE(s.map.Mapped('D'));
  }
  for (const char* lantkit : {"D:\\LK", "NS;d:\\BBS\\LK"}) {
    EXPECT_EQ(DriveC("", conf, lantkit),
              "!" + refusal + ", the drive of the program home (LANTKIT=" + lantkit + ")");
  }
}

TEST(ProgramHomeDriveTest, TheFirstItemWithADriveAndBackslashNamesIt) {
  struct Case {
    const char* lantkit;
    char drive;
  } cases[] = {
      {"C:\\LK", 'C'},  {"d:\\lk;NS", 'D'}, {"NS;E:\\X", 'E'},
      {";;f:\\x", 'F'}, {"  G:\\LK ", 'G'}, {"\\LK", 0},
      {"", 0},          {"NS", 0},          {"A;B;C;D:\\X", 0},  // a fourth item is not read
      {"XY:\\LK", 0},   {"1:\\LK", 0},      {"C:LK;D:\\LK", 'D'},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramHomeDrive(c.lantkit), c.drive) << c.lantkit;
}

}  // namespace
}  // namespace lk::platform
