/*
 * Checks which source decides the drives: the variable's text, then a DOSBox configuration file,
 * then the start folder. The configuration mounts bbs as C: while the start folder is other, so
 * C:'s root shows which source was used. DriveC folds a map or a problem message into one string
 * to compare.
 */
#include "platform/dos/drive_setup.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lk::platform {
namespace {

struct DriveSetupTest : ::testing::Test {
  DriveSetupTest() {
    t.MakeFolder("bbs");
    t.MakeFolder("other");
    t.Write("dosbox.conf", "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\n");
  }
  // The host folder of C:, or "!" and the problem.
  std::string DriveC(const std::string& variable, std::optional<std::string> conf) {
    auto map = SetUpDrives({variable, std::move(conf), "/nowhere", t.PathOf("other")});
    if (auto* problem = std::get_if<std::string>(&map)) return "!" + *problem;
    return std::get<DriveMap>(map).Root('C');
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
  // The unusable command stands on the second line, and the message must give both file and line.
  EXPECT_TRUE(DriveC("", t.PathOf("bad.conf")).starts_with("!" + t.PathOf("bad.conf") + " line 2"));
  // A variable that is set never lets a bad conf stop the program.
  EXPECT_EQ(DriveC("C=" + t.PathOf("bbs"), t.PathOf("bad.conf")), t.PathOf("bbs"));
}

}  // namespace
}  // namespace lk::platform
