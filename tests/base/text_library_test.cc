#include "base/text_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/core_session.h"
#include "errors/error_trap.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "system/clock.h"

namespace lk::core {
namespace {

using testing::CoreSession;
using testing::LibraryImage;

// Library must run before OpenTextLibrary, which opens whatever file stands there at that moment.
// The session is new for each test, so edits do not carry over.
struct TextLibraryTest : ::testing::Test {
  CoreSession s;
  void Library(const std::string& image) { s.c.Write("LK/Lantkit.dat", image); }
};

TEST_F(TextLibraryTest, LineNStartsAtByte70NMinus1) {
  // Each record names its own offset, so a reader off by one byte shows it.
  Library(LibraryImage(3, [](int n) { return "@" + std::to_string(70 * n - 1); }));
  config::OpenTextLibrary(s.p);
  EXPECT_EQ(GetTextLine(s.p, 1), "@69");
  EXPECT_EQ(GetTextLine(s.p, 2), "@139");
  EXPECT_EQ(GetTextLine(s.p, 3), "@209");
}

TEST_F(TextLibraryTest, TrailingBlanksGoLeadingBlanksAndControlsStay) {
  const std::vector<std::string> lines = {"  indented  ", "                ", "a\tb\x01  ",
                                          std::string(70, 'x')};
  Library(LibraryImage(4, [&](int n) { return lines[static_cast<std::size_t>(n - 1)]; }));
  config::OpenTextLibrary(s.p);
  EXPECT_EQ(GetTextLine(s.p, 1), "  indented");
  EXPECT_EQ(GetTextLine(s.p, 2), "");
  EXPECT_EQ(GetTextLine(s.p, 3), "a\tb\x01");
  EXPECT_EQ(GetTextLine(s.p, 4), std::string(70, 'x'));
  EXPECT_EQ(GetTextLineLeftTrimmed(s.p, 1), "indented");
}

TEST_F(TextLibraryTest, ExactSizeHoldsItsLinesAndLinesBeyondAreEmpty) {
  std::string image = LibraryImage(5, testing::TestLine);
  ASSERT_EQ(image.size(), 70u * 5 + 69);
  Library(image + "Line 6 cut");  // a partial last record
  config::OpenTextLibrary(s.p);
  EXPECT_EQ(GetTextLine(s.p, 5), "Line 5");
  EXPECT_EQ(GetTextLine(s.p, 6), "Line 6 cut");
  EXPECT_EQ(GetTextLine(s.p, 7), "");
  EXPECT_EQ(GetTextLine(s.p, 592), "");
}

TEST_F(TextLibraryTest, EveryLengthDownToZeroReadsToADefinedText) {
  const std::string full = LibraryImage(2, testing::TestLine);
  // The condition compares before it decrements, so the unsigned length runs from 208 down to 0
  // without wrapping inside the body.
  for (std::size_t len = full.size(); len-- > 0;) {
    Library(full.substr(0, len));
    config::OpenTextLibrary(s.p);
    std::string expected = len > 139 ? full.substr(139, len - 139) : "";
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(GetTextLine(s.p, 2), expected) << "length " << len;
  }
}

TEST_F(TextLibraryTest, OpensOnItsChannelAndRecordsTheFileKind) {
  config::OpenTextLibrary(s.p);
  EXPECT_TRUE(s.files.IsOpen(kTextLibraryChannel));
  EXPECT_EQ(s.p.errors.ErrorFileKind, errors::kTextLibraryFile);
  config::OpenTextLibrary(s.p);  // opening again closes the channel first
  EXPECT_TRUE(s.files.IsOpen(kTextLibraryChannel));
}

TEST_F(TextLibraryTest, MissingLibraryStopsWithThreeLinesAndTheCodeOfAMissingFile) {
  std::filesystem::remove(s.c.path() / "LK/Lantkit.dat");
  s.p.clock.installed = false;
  try {
    config::OpenTextLibrary(s.p);
    FAIL() << "the program went on without its library";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 53);
  }
  EXPECT_EQ(s.screen().Text(1, 1, 31), "Lanternkit Text File Not Found!");
  EXPECT_EQ(s.screen().Text(2, 1, 29), "File name : C:\\LK\\Lantkit.dat");
  EXPECT_EQ(s.screen().Text(3, 1, 7), "Exiting");
  EXPECT_EQ(s.screen().AttrAt(1, 1),
            platform::MakeAttributeByte(platform::kBrightWhite, platform::kBlack));
  EXPECT_FALSE(s.files.IsOpen(2));
}

TEST_F(TextLibraryTest, MissingLibraryStopsTheRunningClock) {
  system::ConfigureClock(s.p.clock, {.column = 70, .attribute = 30});
  // The clock has to be running before the open fails, or the final check would prove nothing.
  system::SwitchClock(s.p.clock, 1);
  std::filesystem::remove(s.c.path() / "LK/Lantkit.dat");
  EXPECT_THROW(config::OpenTextLibrary(s.p), platform::ProgramExit);
  EXPECT_FALSE(s.p.clock.installed);
}

TEST_F(TextLibraryTest, AReadOnlyLibraryOrDriveServesAtOnce) {
  for (bool whole_drive : {false, true}) {
    // Each case needs its own session, since one changes the drive map and the other a file.
    CoreSession fresh;
    if (whole_drive) {
      fresh.drives = testing::MapOf("C=" + fresh.c.str() + ",ro", fresh.c.str());
    } else {
      fresh.c.ReadOnly("LK/Lantkit.dat");
    }
    // Under the trap, a failed open would leave its traces in the retry counts or the error file,
    // which are checked below.
    errors::UnderTrap(fresh.p, errors::TrapInstance::kA, [&] { config::OpenTextLibrary(fresh.p); });
    EXPECT_TRUE(fresh.files.IsOpen(kTextLibraryChannel)) << whole_drive;
    EXPECT_EQ(GetTextLine(fresh.p, 215), "Line 215") << whole_drive;
    // No retries, no trap.
    EXPECT_LT(fresh.host.Elapsed(), 1) << whole_drive;
    EXPECT_EQ(fresh.p.errors.RetryCount, (std::array<std::int16_t, 2>{0, 0})) << whole_drive;
    EXPECT_FALSE(fresh.c.Exists("LANTKIT.ERR")) << whole_drive;
  }
}

}  // namespace
}  // namespace lk::core
