/*
 * Checks how much memory is reported as allocatable: the smallest of what is available and what
 * each limit leaves after use. Fixed figures test the arithmetic and the parsing of proc-style
 * text, and the last test asks the real host.
 */
#include "platform/dos/memory_info.h"

#include <gtest/gtest.h>

namespace lk::platform {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(MemoryInfoTest, TheTightestBoundWins) {
  struct Case {
    const char* what;
    MemoryFigures figures;
    std::uint64_t bytes;
  } cases[] = {
      {"available only", {512 * kMiB, {}, {}, {}, {}}, 512 * kMiB},
      {"address space left", {512 * kMiB, 300 * kMiB, 100 * kMiB, {}, {}}, 200 * kMiB},
      {"data left", {512 * kMiB, {}, {}, 150 * kMiB, 50 * kMiB}, 100 * kMiB},
      {"limit above available", {64 * kMiB, 900 * kMiB, 10 * kMiB, {}, {}}, 64 * kMiB},
      {"limit used up", {512 * kMiB, 100 * kMiB, 120 * kMiB, {}, {}}, 0},
      {"limit without use", {{}, 80 * kMiB, {}, {}, {}}, 80 * kMiB},
      {"nothing known", {}, 0},
  };
  // A limit of 300 MiB with 100 in use leaves 200, below the 512 available. When use exceeds the
  // limit, 100 against 120, the result is 0 and not a wrapped unsigned number.
  for (const Case& c : cases) EXPECT_EQ(AllocatableBytes(c.figures), c.bytes) << c.what;
}

TEST(MemoryInfoTest, ProcFigures) {
  const std::string meminfo =
      "MemTotal:       16000000 kB\nMemAvailableX:  1 kB\nMemAvailable:    2048 kB\n";
  // MemAvailableX comes first in the text but must not match: the name has to be followed by its
  // colon.
  EXPECT_EQ(ProcKilobytes(meminfo, "MemAvailable"), 2048u * 1024);
  EXPECT_EQ(ProcKilobytes(meminfo, "MemTotal"), 16000000ull * 1024);
  EXPECT_EQ(ProcKilobytes("VmSize:\t  10 kB\n", "VmSize"), 10u * 1024);
  // Without a kB unit the number is taken as it stands.
  EXPECT_EQ(ProcKilobytes("Count: 12\n", "Count"), 12u);
  EXPECT_EQ(ProcKilobytes("xMemFree: 5 kB\n", "MemFree"), std::nullopt);
  EXPECT_EQ(ProcKilobytes("MemFree: lots\n", "MemFree"), std::nullopt);
  EXPECT_EQ(ProcKilobytes("", "MemFree"), std::nullopt);
}

TEST(MemoryInfoTest, TheHostReportsSomethingToAllocate) {
  const MemoryFigures figures = HostMemoryFigures();
  EXPECT_TRUE(figures.available.has_value());
  EXPECT_GT(HostAllocatableBytes(), 0u);
}

}  // namespace
}  // namespace lk::platform
