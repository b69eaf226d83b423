/*
 * Checks the environment that DOS code sees: the host's strings in their order, with PATH
 * rewritten as DOS folders. String counts from 1, Get ignores case, and HostGet returns the
 * untouched host value by exact name. The drive map, which starts in C:'s root folder, decides
 * which PATH folders survive.
 */
#include "platform/dos/environment.h"

#include <gtest/gtest.h>

#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

struct EnvironmentTest : ::testing::Test {
  EnvironmentTest() {
    t.MakeFolder("c/bin");
    t.MakeFolder("c/lk");
    t.MakeFolder("elsewhere");
  }
  DriveMap Map() const { return testing::MapOf("C=" + t.PathOf("c"), t.PathOf("c")); }
  testing::TempFolder t;
};

TEST_F(EnvironmentTest, StringsKeepTheirOrderWithPathInDosForm) {
  const DriveMap map = Map();
  // /usr/bin and elsewhere lie on no drive and are dropped, as is the empty piece. The relative
  // later is taken from the start folder and becomes C:\later although it does not exist.
  const std::string host_path =
      t.PathOf("c/bin") + ":/usr/bin:" + t.PathOf("c/lk") + "::later:" + t.PathOf("elsewhere");
  const Environment env({"HOME=/root", "PATH=" + host_path, "lantkit=c:\\lk;ns", "X=a=b"}, map);
  ASSERT_EQ(env.Count(), 4);
  EXPECT_EQ(env.String(1), "HOME=/root");
  EXPECT_EQ(env.String(2), "PATH=C:\\bin;C:\\lk;C:\\later");
  EXPECT_EQ(env.String(3), "lantkit=c:\\lk;ns");
  EXPECT_EQ(env.String(4), "X=a=b");
  EXPECT_EQ(env.String(5), "");
  EXPECT_EQ(env.String(0), "");
  EXPECT_EQ(env.Get("PATH"), "C:\\bin;C:\\lk;C:\\later");
  EXPECT_EQ(env.HostGet("PATH"), host_path);
  EXPECT_EQ(env.HostGet("path"), std::nullopt);
}

TEST_F(EnvironmentTest, NamesMatchWithoutCaseTheExactSpellingFirst) {
  const DriveMap map = Map();
  const Environment env({"Foo=1", "FOO=2", "LANTKIT=c:\\lk;ns", "EMPTY="}, map);
  EXPECT_EQ(env.Get("FOO"), "2");
  // Neither spelling is exact, so the first string that matches without case wins.
  EXPECT_EQ(env.Get("foo"), "1");
  EXPECT_EQ(env.Get("Lantkit"), "c:\\lk;ns");
  EXPECT_EQ(env.Get("EMPTY"), "");
  // An unset name and an empty value look the same through Get.
  EXPECT_EQ(env.Get("NOPE"), "");
}

TEST_F(EnvironmentTest, APathWithNothingOnTheDrivesIsEmpty) {
  const DriveMap map = Map();
  const Environment env({"PATH=/usr/bin:/bin"}, map);
  EXPECT_EQ(env.String(1), "PATH=");
  EXPECT_EQ(DosPathList("", map, t.PathOf("c")), "");
}

TEST_F(EnvironmentTest, ProgramNameIsTheHostFileName) {
  const DriveMap map = Map();
  EXPECT_EQ(Environment({}, map).ProgramName(), "lantkit");
  EXPECT_EQ(Environment::FromHost(map, "/srv/bbs/build/lantkit").ProgramName(), "lantkit");
  EXPECT_EQ(Environment::FromHost(map, "lk2").ProgramName(), "lk2");
  // An empty program path falls back to the default name.
  EXPECT_EQ(Environment::FromHost(map, "").ProgramName(), "lantkit");
}

TEST_F(EnvironmentTest, FromHostSeesTheProcessEnvironment) {
  const DriveMap map = Map();
  ASSERT_EQ(setenv("LK_ENVIRONMENT_TEST", "seen", 1), 0);
  const Environment env = Environment::FromHost(map, "lantkit");
  // The variable is removed before the checks, which shows that env holds its own copy.
  unsetenv("LK_ENVIRONMENT_TEST");
  EXPECT_EQ(env.Get("LK_ENVIRONMENT_TEST"), "seen");
  EXPECT_EQ(env.Count(), static_cast<int>(env.HostStrings().size()));
}

}  // namespace
}  // namespace lk::platform
