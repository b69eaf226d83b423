/*
 * Pins down the byte layout of the 285-byte options record and the helpers that change it. Two
 * tests send raw bytes through DecodeOptions and EncodeOptions and compare the result with the
 * input, which needs no knowledge of the fields. Another fills the fields and looks for them at
 * fixed offsets, so a layout mistake shared by decoder and encoder cannot cancel out. The rest
 * work on a record in memory: text padding, and flags that are single bits of Flags1 or Flags2.
 */
#include "base/options_record.h"

#include <gtest/gtest.h>

#include <string>

namespace lk::config {
namespace {

std::string EveryByteDifferent() {
  std::string bytes(kOptionsRecordSize, '\0');
  // The bytes run 3, 10, 17 and so on; since 7 is odd, a value comes back only after 256 bytes, so
  // a shifted or swapped field shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

TEST(OptionsRecordTest, DecodeThenEncodeGivesEveryByteBack) {
  const std::string bytes = EveryByteDifferent();
  EXPECT_EQ(EncodeOptions(DecodeOptions(bytes)), bytes);
}

TEST(OptionsRecordTest, FieldsSitAtTheirOffsets) {
  OptionsRecord r;
  StoreText(r.VersionTag, "v1.0 ");
  StoreText(r.EditorProgram, "QEDIT");
  StoreText(r.ViewerProgram, "@INT");
  // Two different bytes reveal the byte order: the low byte 0x02 must come first, at offset 23.
  r.SaverMinutes = 0x0102;
  r.SoundTone = -2;
  r.SetupNumber2 = 2;
  r.SetupNumber1 = 1;
  r.SetupNumber3 = 3;
  r.SetupNumber4 = 4;
  r.UpgradeNumber = 225;
  StoreText(r.SetupTime1, "01:30");
  StoreText(r.SetupTime2, "23:59");
  StoreText(r.SetupFile1, "ONE.TXT");
  StoreText(r.SetupFile3, "THREE.TXT");
  StoreText(r.SetupFile2, "TWO.TXT");
  StoreText(r.BltPath, "C:\\PCB\\GEN\\");
  r.Flags1 = 0x81;
  r.Flags2 = 0x3F;
  const std::string b = EncodeOptions(r);
  ASSERT_EQ(b.size(), 285u);
  EXPECT_EQ(b.substr(0, 5), "v1.0 ");
  EXPECT_EQ(b.substr(5, 8), "QEDIT   ");
  EXPECT_EQ(b.substr(13, 8), "@INT    ");
  EXPECT_EQ(b.substr(21, 2), std::string(2, '\0'));
  EXPECT_EQ(b.substr(23, 2), "\x02\x01");
  EXPECT_EQ(b.substr(25, 2), "\xFE\xFF");
  // The explicit length keeps the NUL high byte, which would otherwise end the literal.
  // SetupNumber2 comes before SetupNumber1 in the record, just as SetupFile3 comes before
  // SetupFile2.
  EXPECT_EQ(b.substr(27, 2), std::string("\x02\0", 2));
  EXPECT_EQ(b.substr(29, 2), std::string("\x01\0", 2));
  EXPECT_EQ(b.substr(31, 2), std::string("\x03\0", 2));
  EXPECT_EQ(b.substr(33, 2), std::string("\x04\0", 2));
  EXPECT_EQ(b.substr(35, 2), std::string("\xE1\0", 2));
  EXPECT_EQ(b.substr(37, 5), "01:30");
  EXPECT_EQ(b.substr(42, 5), "23:59");
  EXPECT_EQ(b.substr(47, 12), "ONE.TXT     ");
  EXPECT_EQ(b.substr(59, 12), "THREE.TXT   ");
  EXPECT_EQ(b.substr(71, 12), "TWO.TXT     ");
  EXPECT_EQ(b.substr(133, 12), "C:\\PCB\\GEN\\ ");
  EXPECT_EQ(b[283], '\x81');
  EXPECT_EQ(b[284], '\x3F');
}

TEST(OptionsRecordTest, ShortInputReadsAsZeroPaddedAndLongInputIsCut) {
  const std::string full = EveryByteDifferent();
  // Covers cuts inside a field too: 24 bytes keep only the low byte of SaverMinutes. Missing bytes
  // come back as NUL, not as blanks, even in text fields.
  for (std::size_t length = 0; length <= kOptionsRecordSize; ++length) {
    std::string expected = full.substr(0, length);
    expected.resize(kOptionsRecordSize, '\0');
    EXPECT_EQ(EncodeOptions(DecodeOptions(full.substr(0, length))), expected) << length;
  }
  EXPECT_EQ(EncodeOptions(DecodeOptions(full + "tail")), full);
}

TEST(OptionsRecordTest, StoredTextIsPaddedOrCut) {
  OptionsRecord r;
  StoreText(r.EditorProgram, "AVERYLONGNAME");
  EXPECT_EQ(RawText(r.EditorProgram), "AVERYLON");
  StoreText(r.EditorProgram, "");
  EXPECT_EQ(RawText(r.EditorProgram), "        ");
}

TEST(OptionsRecordTest, EachFlagHasItsOwnBit) {
  struct Case {
    int flag;
    std::uint8_t flags1;
    std::uint8_t flags2;
  };
  const Case cases[] = {
      {kMemoryDisplay, 0x80, 0},     {kSoundOn, 0x40, 0},          {kSuperShell, 0x20, 0},
      {kQuarnZeroCounters, 0x10, 0}, {kQuarnShellMirrel, 0x08, 0}, {kExtendedLogging, 0x04, 0},
      {kVantroStampLog, 0x02, 0},    {kPlimsyUpgrade, 0x01, 0},    {kClockOn, 0, 0x80},
      {kClock24Hour, 0, 0x40},       {kClockSeconds, 0, 0x20},
  };
  for (const Case& c : cases) {
    OptionsRecord r;
    SetOptionFlag(r, c.flag, true);
    EXPECT_EQ(r.Flags1, c.flags1) << c.flag;
    EXPECT_EQ(r.Flags2, c.flags2) << c.flag;
    // Reading back all the flags shows that setting one leaves the others clear; flag numbers
    // start at 1.
    for (int other = 1; other <= kOptionFlagCount; ++other) {
      EXPECT_EQ(OptionFlagSet(r, other), other == c.flag) << c.flag << " " << other;
    }
  }
}

TEST(OptionsRecordTest, ClearingAFlagKeepsTheBitsNoFlagOwns) {
  OptionsRecord r;
  r.Flags1 = 0xFF;
  r.Flags2 = 0xFF;
  SetOptionFlag(r, kClockSeconds, false);
  SetOptionFlag(r, kSoundOn, false);
  // 0xFF without 0x40 is 0xBF, and 0xFF without 0x20 is 0xDF, so the low five bits of Flags2
  // survive.
  EXPECT_EQ(r.Flags1, 0xBF);
  EXPECT_EQ(r.Flags2, 0xDF);
}

}  // namespace
}  // namespace lk::config
