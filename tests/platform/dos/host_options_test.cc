/*
 * Checks how the command line is split into the program's own long options and the tail meant for
 * DOS-style arguments. Parsing runs from the front and stops at the first word that is not a known
 * option; JoinTail then makes one string of the rest.
 */
#include "platform/dos/host_options.h"

#include <gtest/gtest.h>

namespace lk::platform {
namespace {

TEST(HostOptionsTest, LongOptionsComeOffTheFrontAndTheRestIsTheTail) {
  using Words = std::vector<std::string>;
  // The configuration file may follow an equals sign or be the next word. A double dash ends the
  // options and is itself dropped, while an unknown long word stays in the tail without being
  // reported.
  struct Case {
    std::vector<std::string_view> args;
    bool help, version;
    std::optional<std::string> conf;
    Words tail;
  } cases[] = {
      {{}, false, false, std::nullopt, {}},
      {{"--help"}, true, false, std::nullopt, {}},
      {{"--version"}, false, true, std::nullopt, {}},
      {{"--dosbox-conf=/etc/dosbox.conf"}, false, false, "/etc/dosbox.conf", {}},
      {{"--dosbox-conf", "my conf", "/ZeroByte;C:\\LOGS\\*.LOG"},
       false,
       false,
       "my conf",
       {"/ZeroByte;C:\\LOGS\\*.LOG"}},
      // The DOS forms are never options, and options end at the first of them.
      {{"/ZeroByte;C:\\X\\*.*", "--help"},
       false,
       false,
       std::nullopt,
       {"/ZeroByte;C:\\X\\*.*", "--help"}},
      {{"/?"}, false, false, std::nullopt, {"/?"}},
      {{"-h"}, false, false, std::nullopt, {"-h"}},
      {{"--frobnicate"}, false, false, std::nullopt, {"--frobnicate"}},
      {{"--", "--help"}, false, false, std::nullopt, {"--help"}},
      {{"--dosbox-confx"}, false, false, std::nullopt, {"--dosbox-confx"}},
  };
  for (const Case& c : cases) {
    const HostOptions o = ParseHostOptions(c.args);
    const std::string what = c.args.empty() ? "(none)" : std::string(c.args[0]);
    EXPECT_TRUE(o.problem.empty()) << what;
    EXPECT_EQ(o.help, c.help) << what;
    EXPECT_EQ(o.version, c.version) << what;
    EXPECT_EQ(o.dosbox_conf, c.conf) << what;
    EXPECT_EQ(o.tail_words, c.tail) << what;
  }
}

TEST(HostOptionsTest, TheConfOptionNeedsAFile) {
  // The file name is missing in three ways: no next word, nothing after the equals sign, and an
  // empty next word.
  for (const std::vector<std::string_view>& args : {std::vector<std::string_view>{"--dosbox-conf"},
                                                    {"--dosbox-conf="},
                                                    {"--dosbox-conf", ""}}) {
    EXPECT_EQ(ParseHostOptions(args).problem, "--dosbox-conf needs a file name") << args.back();
  }
}

TEST(HostOptionsTest, TheTailIsTheWordsJoinedByBlanks) {
  EXPECT_EQ(JoinTail({}), "");
  EXPECT_EQ(JoinTail({"/ZeroByte;C:\\X\\*.*"}), "/ZeroByte;C:\\X\\*.*");
  // An empty word still counts, so its two separators leave two blanks in a row.
  EXPECT_EQ(JoinTail({"a", "", "b"}), "a  b");
}

}  // namespace
}  // namespace lk::platform
