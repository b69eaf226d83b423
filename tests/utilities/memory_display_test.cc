#include "utilities/memory_display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/core_session.h"
#include "core/standard_actions.h"
#include "platform/dos/dos_error.h"

namespace lk::utilities {
namespace {

using platform::MakeAttributeByte;

TEST(MemoryDisplayTest, ValueTexts) {
  EXPECT_EQ(ExpandedValueText(0), "NONE");
  EXPECT_EQ(ExpandedValueText(-16), "NONE");
  EXPECT_EQ(ExpandedValueText(1024), " 1024K");
  EXPECT_EQ(ConventionalValueText(0), " 0K");
  EXPECT_EQ(ConventionalValueText(598), " 598K");
  // A figure wider than its room goes to the next unit that fits, rounded down.
  struct Case {
    std::uint64_t kilobytes;
    int room;
    std::string_view text;
  };
  const Case cases[] = {
      {9'999'999, 9, " 9999999K"},
      {10'000'000, 9, " 9765M"},
      {18'258'896, 9, " 17830M"},
      {999'999'999, 9, " 976562M"},
      {std::uint64_t{16} << 30, 9, " 16384G"},  // 16 TB
      {std::uint64_t{1} << 62, 9, " 4294967296T"},
      {std::uint64_t{1} << 62, 3, " 4294967296T"},  // nothing past terabytes
      {18'258'896, 0, " 18258896K"},                // no room given: as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConventionalValueText(c.kilobytes, c.room), c.text) << c.kilobytes;
  }
  EXPECT_EQ(ExpandedValueText(32767, 5), " 31M");
  EXPECT_EQ(ExpandedValueText(0, 2), "NONE");
}

TEST(MemoryDisplayTest, ExpandedMemoryFromTheManager) {
  testing::CoreSession s;
  EXPECT_EQ(QueryExpandedMemory(s.p), 0);  // no manager
  s.probes.facts.ems_free_pages = 64;
  s.probes.facts.ems_total_pages = 128;
  EXPECT_EQ(QueryExpandedMemory(s.p), 1024);
  s.probes.facts.ems_free_pages = 4096;  // 64 MB would not fit the 16-bit count
  EXPECT_EQ(QueryExpandedMemory(s.p), 32767);
}

TEST(MemoryDisplayTest, PanelOverTheTitleScreen) {
  testing::CoreSession s({.memory_display = true});
  s.probes.facts.ems_free_pages = 64;
  s.probes.facts.conventional_free_bytes = 598 * 1024 + 1023;
  DrawMemoryDisplay(s.p);
  platform::Screen& sc = s.screen();
  EXPECT_EQ(sc.Text(9, 20, 8), "Line 204");  // the title screen is underneath
  EXPECT_EQ(sc.Text(20, 50, 8), "Line 199");
  EXPECT_EQ(sc.Text(21, 50, 8), "Line 200");
  EXPECT_EQ(sc.Text(22, 50, 7), "Line 20");
  EXPECT_EQ(sc.Text(23, 50, 8), "Line 201");
  EXPECT_EQ(sc.Text(21, 60, 14), "Line 202 1024K");
  EXPECT_EQ(sc.Text(22, 57, 13), "Line 203 598K");
  EXPECT_EQ(sc.AttrAt(20, 50), MakeAttributeByte(platform::kWhite, platform::kRed));
  EXPECT_EQ(sc.AttrAt(22, 69), MakeAttributeByte(platform::kWhite, platform::kRed));
  EXPECT_EQ(s.p.errors.ErrorLocation, 4);  // the title screen set it last
  EXPECT_TRUE(s.machine.MouseVisible());
}

TEST(MemoryDisplayTest, SwitchedOffOnlyTheTitleScreen) {
  testing::CoreSession s({.memory_display = false});
  DrawMemoryDisplay(s.p);
  EXPECT_EQ(s.screen().Text(9, 20, 8), "Line 204");
  EXPECT_EQ(s.screen().RowText(20), std::string(80, ' '));
  EXPECT_EQ(s.screen().AttrAt(20, 50), MakeAttributeByte(platform::kBlack, platform::kBlack));
}

// With the shipped library: the box from column 50 to 79, the main loop's
// click area (row 20, columns 57 to 72) exactly on its title, and both
// figures from column 69 inside the box, a blank column before its frame.
TEST(MemoryDisplayTest, TheShippedPanelPutsItsTitleWhereTheClickIs) {
  testing::CoreSession s({.memory_display = true});
  std::ifstream in(LK_BINARY_DIR "/Lantkit.dat", std::ios::binary);
  ASSERT_TRUE(in);
  s.c.Write("LK/Lantkit.dat", std::string{std::istreambuf_iterator<char>(in), {}});
  s.probes.facts.conventional_free_bytes = std::uint64_t{16} * 1024 * 1024 * 1024;  // 16 GB
  DrawMemoryDisplay(s.p);
  const platform::Screen& sc = s.screen();
  EXPECT_EQ(sc.Text(20, 57, 16), " Memory Display ");
  EXPECT_EQ(sc.Text(20, 56, 1), "\xC4");  // ─ on both sides of it
  EXPECT_EQ(sc.Text(20, 73, 1), "\xC4");
  EXPECT_EQ(sc.Text(20, 50, 1), "\xDA");  // ┌ and ┐
  EXPECT_EQ(sc.Text(20, 79, 1), "\xBF");
  EXPECT_EQ(sc.Text(23, 50, 1), "\xC0");  // └ and ┘
  EXPECT_EQ(sc.Text(23, 79, 1), "\xD9");
  EXPECT_EQ(sc.Text(21, 60, 13), "Expanded:NONE");
  EXPECT_EQ(sc.Text(22, 57, 22), "Base memory: 16384M   ");
  for (int row = 21; row <= 22; ++row) {
    EXPECT_EQ(sc.Text(row, 50, 1), "\xB3") << row;  // │ left standing by the figures
    EXPECT_EQ(sc.Text(row, 78, 2), " \xB3") << row;
  }
  // The widest figure in kilobytes still keeps off the frame.
  s.probes.facts.conventional_free_bytes = std::uint64_t{9'999'999} * 1024;
  DrawMemoryDisplay(s.p);
  EXPECT_EQ(sc.Text(22, 57, 23), "Base memory: 9999999K \xB3");
}

// A machine whose memory figure cannot be had.
struct FailingProbes : platform::FakeProbes {
  std::uint64_t ConventionalBytesFree() override {
    throw platform::DosError(platform::dos_code::kDeviceIo);
  }
};

TEST(MemoryDisplayTest, AFigureThatFailsReads0K) {
  testing::CoreSession s({.memory_display = true});
  FailingProbes failing;
  core::Program p(s.machine, s.files, s.toolkit, s.environment, s.children, failing);
  p.actions = core::StandardActions();
  DrawMemoryDisplay(p);
  EXPECT_EQ(s.screen().Text(22, 57, 10), "Line 2030K");
  EXPECT_EQ(s.screen().Text(21, 60, 12), "Line 202NONE");
}

}  // namespace
}  // namespace lk::utilities
