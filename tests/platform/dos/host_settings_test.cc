#include "platform/dos/host_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "support/temp_folder.h"

namespace lk::platform {
namespace {

struct HostSettingsTest : ::testing::Test {
  std::string user() const { return t.PathOf("user.conf"); }
  std::string system() const { return t.PathOf("system.conf"); }
  // Reads the two files (a missing one is not there) with `env` as the
  // environment.
  std::variant<HostSettings, std::string> Read(const std::map<std::string, std::string>& env,
                                               unsigned uid = geteuid()) {
    return ReadHostSettings(
        [&env](std::string_view name) -> std::optional<std::string> {
          const auto found = env.find(std::string(name));
          if (found == env.end()) return std::nullopt;
          return found->second;
        },
        {user(), system()}, uid);
  }
  void WriteFile(const std::string& path, const std::string& text) const {
    t.Write(std::filesystem::path(path).filename().string(), text);
    chmod(path.c_str(), 0644);
  }
  testing::TempFolder t;
};

// Each setting on its own: the environment, then the user's file, then the
// system's; a blank value anywhere counts as unset.
TEST_F(HostSettingsTest, TheEnvironmentThenTheUsersFileThenTheSystemsWin) {
  struct Case {
    std::optional<std::string> env, user, system;
    std::optional<std::string> value;
    std::string from;  // "env", "user", "system" or ""
  } cases[] = {
      {"C:\\ENV", "C:\\USER", "C:\\SYS", "C:\\ENV", "env"},
      {std::nullopt, "C:\\USER", "C:\\SYS", "C:\\USER", "user"},
      {std::nullopt, std::nullopt, "C:\\SYS", "C:\\SYS", "system"},
      {"  ", "C:\\USER", "C:\\SYS", "C:\\USER", "user"},
      {"", std::nullopt, "C:\\SYS", "C:\\SYS", "system"},
      {std::nullopt, "", "C:\\SYS", "C:\\SYS", "system"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
      {"C:\\ENV", std::nullopt, std::nullopt, "C:\\ENV", "env"},
  };
  const std::map<std::string, std::string> froms = {
      {"env", "the environment"}, {"user", user()}, {"system", system()}, {"", ""}};
  for (const std::string_view name : kHostSettingNames) {
    for (const Case& c : cases) {
      std::filesystem::remove(user());
      std::filesystem::remove(system());
      const std::string key(name);
      if (c.user) WriteFile(user(), key + "=" + *c.user + "\n");
      if (c.system) WriteFile(system(), key + "=" + *c.system + "\n");
      std::map<std::string, std::string> env;
      if (c.env) env[key] = *c.env;
      const auto read = Read(env);
      ASSERT_TRUE(std::holds_alternative<HostSettings>(read)) << std::get<std::string>(read);
      const HostSettings& s = std::get<HostSettings>(read);
      const std::string what = key + " env=" + c.env.value_or("-") +
                               " user=" + c.user.value_or("-") +
                               " system=" + c.system.value_or("-");
      EXPECT_EQ(s.Get(name).value, c.value) << what;
      if (c.value) {
        EXPECT_EQ(s.Get(name).from, froms.at(c.from)) << what;
      }
      for (const std::string_view other : kHostSettingNames) {
        if (other != name) {
          EXPECT_FALSE(s.Get(other).value) << what << " " << other;
        }
      }
      EXPECT_TRUE(s.warnings.empty()) << what;
    }
  }
}

TEST_F(HostSettingsTest, KeyValueLinesCommentsAndQuotes) {
  WriteFile(user(),
            "# the board\n"
            "\n"
            "  LANTKIT = 'C:\\LK;NS'  \r\n"
            "LANTKIT_DRIVES=C=/srv/bbs\n"
            "LANTKIT_DRIVES=\"C=/srv/bbs two\"\n"          // the last line counts
            "LANTKIT_DOSBOX_CONF='/srv/bbs/dosbox.conf\n"  // unmatched: kept
            "LANTKIT_DRIVE=C=/typo\n"
            "just words\n");
  const auto read = Read({});
  ASSERT_TRUE(std::holds_alternative<HostSettings>(read)) << std::get<std::string>(read);
  const HostSettings& s = std::get<HostSettings>(read);
  EXPECT_EQ(s.Get("LANTKIT").value, "C:\\LK;NS");
  EXPECT_EQ(s.Get("LANTKIT_DRIVES").value, "C=/srv/bbs two");
  EXPECT_EQ(s.Get("LANTKIT_DOSBOX_CONF").value, "'/srv/bbs/dosbox.conf");
  EXPECT_EQ(s.warnings,
            (std::vector<std::string>{
                user() + " line 7: unknown setting LANTKIT_DRIVE; only LANTKIT, LANTKIT_DRIVES "
                         "and LANTKIT_DOSBOX_CONF are read",
                user() + " line 8: not KEY=value; skipped"}));
  EXPECT_EQ(s.Get("LANTKIT").Where("LANTKIT"), "LANTKIT in " + user());
}

// A settings file says where a program running as root writes: only a
// regular file of sane size that nobody but root or the user could have
// written is used, checked on what was opened.
TEST_F(HostSettingsTest, AFileOthersCouldHaveWrittenIsRefused) {
  const std::string line = "LANTKIT_DRIVES=C=/elsewhere\n";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string problem;  // after the path
  } cases[] = {
      {"group-writable", [&](const std::string& p) { WriteFile(p, line), chmod(p.c_str(), 0664); },
       ": writable by others than its owner; chmod go-w it"},
      {"world-writable", [&](const std::string& p) { WriteFile(p, line), chmod(p.c_str(), 0646); },
       ": writable by others than its owner; chmod go-w it"},
      {"a folder", [&](const std::string& p) { std::filesystem::create_directory(p); },
       ": not a regular file; not a settings file"},
      {"a FIFO", [&](const std::string& p) { mkfifo(p.c_str(), 0600); },
       ": not a regular file; not a settings file"},
      {"too large", [&](const std::string& p) { WriteFile(p, line + std::string(64 * 1024, '#')); },
       ": larger than 64 KB; not a settings file"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(user());
    c.make(user());
    EXPECT_EQ(std::get<std::string>(Read({})), user() + c.problem) << c.name;
    // The environment wins, but the file is still not taken on trust.
    EXPECT_TRUE(std::holds_alternative<std::string>(Read({{"LANTKIT_DRIVES", "C=/x"}}))) << c.name;
  }
  // Owned by someone who is neither root nor the user.
  std::filesystem::remove_all(user());
  WriteFile(user(), line);
  unsigned uid = geteuid() + 1;
  if (geteuid() == 0) {
    ASSERT_EQ(chown(user().c_str(), 4242, 4242), 0);
    uid = 1000;
  }
  const auto foreign = Read({}, uid);
  ASSERT_TRUE(std::holds_alternative<std::string>(foreign));
  EXPECT_TRUE(std::get<std::string>(foreign).starts_with(user() + ": owned by another user"))
      << std::get<std::string>(foreign);
  // Root's own file is trusted by every user; a missing one is not there.
  std::filesystem::remove_all(user());
  const auto none = Read({});
  ASSERT_TRUE(std::holds_alternative<HostSettings>(none));
  EXPECT_FALSE(std::get<HostSettings>(none).Get("LANTKIT").value);
}

TEST(SettingsFilesTest, TheUsersPlaceThenTheSystems) {
  using Files = std::vector<std::string>;
  EXPECT_EQ(SettingsFiles("/cfg", "/home/sysop"),
            (Files{"/cfg/lantkit/lantkit.conf", "/etc/lantkit.conf"}));
  EXPECT_EQ(SettingsFiles(std::nullopt, "/home/sysop"),
            (Files{"/home/sysop/.config/lantkit/lantkit.conf", "/etc/lantkit.conf"}));
  // A relative XDG_CONFIG_HOME is ignored; a relative HOME gives no user file.
  EXPECT_EQ(SettingsFiles("cfg", "/root"),
            (Files{"/root/.config/lantkit/lantkit.conf", "/etc/lantkit.conf"}));
  EXPECT_EQ(SettingsFiles("", std::nullopt), Files{"/etc/lantkit.conf"});
  EXPECT_EQ(SettingsFiles(std::nullopt, "home"), Files{"/etc/lantkit.conf"});
}

}  // namespace
}  // namespace lk::platform
