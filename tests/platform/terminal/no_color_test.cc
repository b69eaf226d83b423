// NO_COLOR: any value but the empty one turns every colour terminal into a
// monochrome one, whose attributes carry no colour parameter at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/terminal/cell_encoding.h"
#include "platform/terminal/terminal_profile.h"

namespace lk::platform {
namespace {

TEST(NoColorTest, SetAndNotEmptyMeansMonochrome) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* no_color;
    ColorMode mode;
  } cases[] = {
      {"xterm-256color", "", "1", ColorMode::kMono},
      {"xterm-256color", "truecolor", "yes", ColorMode::kMono},
      {"linux", "", "0", ColorMode::kMono},  // the value itself does not matter
      {"xterm-256color", "", "", ColorMode::k16},
      {"linux", "", "", ColorMode::k8},
  };
  const int fd = open("/dev/null", O_WRONLY);
  for (const Case& c : cases) {
    TerminalEnvironment env{c.term, c.colorterm, "", "", "C.UTF-8", c.no_color};
    const auto profile = LoadTerminalProfile(env, fd);
    ASSERT_TRUE(profile) << c.term;
    EXPECT_EQ(profile->caps.color, c.mode) << c.term << " NO_COLOR=" << c.no_color;
  }
  close(fd);
}

TEST(NoColorTest, MonochromeAttributesAreBoldAndReverseOnly) {
  // Every attribute byte: no SGR 30-49 or 90-107 in what it becomes.
  for (int attr = 0; attr < 256; ++attr) {
    const std::string sgr = SgrFor(static_cast<std::uint8_t>(attr), ColorMode::kMono);
    ASSERT_TRUE(sgr.starts_with("\x1b[0") && sgr.ends_with("m")) << attr;
    for (std::size_t p = 2; p < sgr.size() - 1;) {
      const std::size_t semi = std::min(sgr.find(';', p), sgr.size() - 1);
      const int n = std::stoi(sgr.substr(p, semi - p));
      EXPECT_TRUE(n == 0 || n == 1 || n == 5 || n == 7) << "attribute " << attr << ": " << n;
      p = semi + 1;
    }
  }
  EXPECT_EQ(SgrFor(0x1C, ColorMode::kMono), "\x1b[0;1;7m");  // light red on blue
  EXPECT_EQ(SgrFor(0x07, ColorMode::kMono), "\x1b[0m");      // grey on black
}

}  // namespace
}  // namespace lk::platform
