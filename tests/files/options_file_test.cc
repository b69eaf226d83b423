/*
 * Checks that the options record survives loading and saving byte for byte, unused bits included.
 * LoadOptions reads the file into h.p.Options and sets the flags and the program-wide booleans
 * from it; tests then change fields and SaveOptions writes the record back. EncodeOptions gives
 * the record as bytes for comparison. A refused save ends in the error trap, and SaverSeconds
 * turns stored minutes into seconds.
 */
#include "files/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "errors/error_trap.h"
#include "platform/machine/program_exit.h"
#include "support/error_of.h"
#include "support/options_home_fixture.h"

namespace lk::config {
namespace {

using testing::ValidRecord;

class OptionsFileTest : public testing::OptionsHomeTest {};

// A load only looks: the file is made by a save, once the sysop has agreed.
TEST_F(OptionsFileTest, LoadingWithoutAFileReadsZerosAndMakesNone) {
  // Set beforehand to show that a load clears the booleans and does not merely leave them at their
  // starting value.
  h.p.SoundOn = true;
  const OptionFlags flags = LoadOptions(h.p);
  EXPECT_EQ(h.p.HomeDir, "C:\\LK\\");
  EXPECT_TRUE(h.p.NsOverride);
  EXPECT_FALSE(h.c.Exists("LK/LANTKIT.OPT"));
  EXPECT_EQ(EncodeOptions(h.p.Options), std::string(kOptionsRecordSize, '\0'));
  for (bool set : flags.set) EXPECT_FALSE(set);
  EXPECT_FALSE(h.p.SoundOn);
  EXPECT_FALSE(h.files.IsOpen(kOptionsChannel));
}

TEST_F(OptionsFileTest, LoadingSetsTheFlagsAndTheProgramWideBooleans) {
  std::string bytes = ValidRecord();
  bytes[283] = static_cast<char>(0x80 | 0x40 | 0x02);  // memory display, sound, Vantro stamp
  bytes[284] = static_cast<char>(0x80 | 0x20 | 0x1F);  // clock on, seconds, unused bits
  WriteOptions(bytes);
  const OptionFlags flags = LoadOptions(h.p);
  EXPECT_TRUE(h.p.MemoryDisplay);
  EXPECT_TRUE(h.p.SoundOn);
  EXPECT_TRUE(h.p.VantroStampLog);
  EXPECT_TRUE(flags[kClockOn]);
  EXPECT_FALSE(flags[kClock24Hour]);
  EXPECT_TRUE(flags[kClockSeconds]);
  EXPECT_FALSE(flags[kSuperShell]);
  EXPECT_EQ(EncodeOptions(h.p.Options), bytes);
}

TEST_F(OptionsFileTest, EveryLengthOfADamagedFileLoadsZeroPadded) {
  const std::string full = ValidRecord();
  // Length 0 is an empty file and other short ones may end inside a field. Whatever is absent is
  // read as zero bytes.
  for (std::size_t length = 0; length <= kOptionsRecordSize + 15; ++length) {
    WriteOptions(full.substr(0, length));
    LoadOptions(h.p);
    std::string expected = full.substr(0, length);
    expected.resize(kOptionsRecordSize, '\0');
    ASSERT_EQ(EncodeOptions(h.p.Options), expected) << length;
  }
}

TEST_F(OptionsFileTest, SavingWritesTheWholeRecordAndKeepsWhatNobodyOwns) {
  WriteOptions(ValidRecord());
  LoadOptions(h.p);
  StoreText(h.p.Options.EditorProgram, "QEDIT");
  SetOptionFlag(h.p.Options, kClockSeconds, false);
  SaveOptions(h.p);
  std::string expected = ValidRecord();
  // The version tag fills bytes 0 to 4, so the editor name starts at 5 and is padded with blanks
  // to 8 characters.
  expected.replace(5, 8, "QEDIT   ");
  expected[284] = static_cast<char>(expected[284] & ~0x20);
  EXPECT_EQ(Options(), expected);
  EXPECT_FALSE(h.files.IsOpen(kOptionsChannel));
}

TEST_F(OptionsFileTest, ARebuildingSaveEndsTheFileAfterTheRecord) {
  WriteOptions("v0.9 " + std::string(400, 'x'));
  LoadOptions(h.p);
  StoreText(h.p.Options.VersionTag, "v1.0 ");
  // A rebuilding save has to cut off what the old file holds beyond the record. SaveOptions
  // overwrites in place and would leave it there.
  SaveRebuiltOptions(h.p);
  EXPECT_EQ(Options(), EncodeOptions(h.p.Options));
  // An ordinary save writes the record and leaves what follows it alone.
  WriteOptions(ValidRecord() + "tail");
  LoadOptions(h.p);
  SaveOptions(h.p);
  EXPECT_EQ(Options(), ValidRecord() + "tail");
}

TEST_F(OptionsFileTest, ASaveIntoAReadOnlyFileStillGoesToTheTrap) {
  WriteOptions(ValidRecord());
  h.c.ReadOnly("LK/LANTKIT.OPT");
  LoadOptions(h.p);  // reading it is no problem
  int code = -1;
  try {
    // The save is refused with code 70, retried 40 times and given up with that code. The log
    // names the options file, and the file keeps its old bytes.
    errors::UnderTrap(h.p, errors::TrapInstance::kB, [&] { SaveOptions(h.p); });
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 70);
  EXPECT_EQ(h.p.errors.RetryCount[1], 40);
  EXPECT_NE(h.c.Read("LANTKIT.ERR").find("C:\\LK\\Lantkit.opt"), std::string::npos);
  EXPECT_EQ(Options(), ValidRecord());
}

TEST(OptionsHomeLinkTest, AHomeThatLinksOutOfTheDrivesHoldsNoFiles) {
  lk::testing::TempFolder outside;
  lk::testing::HeadlessProgram h({"LANTKIT=C:\\LK;NS"});
  std::filesystem::create_directory_symlink(outside.path(), h.c.path() / "LK");
  // An absent options file loads as zeros, but a home folder that leads off the drives is error 76
  // for the load, the save and a direct open alike.
  EXPECT_EQ(lk::testing::ErrorOf([&] { LoadOptions(h.p); }), 76);
  EXPECT_EQ(lk::testing::ErrorOf([&] { SaveOptions(h.p); }), 76);
  EXPECT_EQ(lk::testing::ErrorOf([&] {
              h.files.Open(7, "C:\\LK\\LANTKIT.CFG", platform::OpenMode::kRandom,
                           platform::Access::kReadWrite, 87);
            }),
            76);
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

TEST(SaverSecondsTest, CountsMinutesSafely) {
  struct Case {
    std::int16_t minutes;
    int seconds;
  };
  // Zero and negative minutes give 300 seconds. 546 * 60 = 32760 is the last product that fits a
  // signed 16-bit number; 547 * 60 = 32820 does not, and such values give 2400 instead of wrapping
  // to a negative time.
  const Case cases[] = {{0, 300},     {-3, 300},   {1, 60},       {40, 2400},
                        {546, 32760}, {547, 2400}, {32767, 2400}, {-32768, 300}};
  for (const Case& c : cases) {
    OptionsRecord r;
    r.SaverMinutes = c.minutes;
    EXPECT_EQ(SaverSeconds(r), c.seconds) << c.minutes;
  }
}

}  // namespace
}  // namespace lk::config
