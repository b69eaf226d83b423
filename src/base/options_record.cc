#include "base/options_record.h"

#include "base/helpers.h"

namespace lk::config {

namespace {

// Byte offsets of the fields, in file order.
constexpr std::size_t kVersionTag = 0;
constexpr std::size_t kEditorProgram = 5;
constexpr std::size_t kViewerProgram = 13;
constexpr std::size_t kReserved21 = 21;
constexpr std::size_t kSaverMinutes = 23;
constexpr std::size_t kSoundTone = 25;
constexpr std::size_t kSetupNumber2 = 27;
constexpr std::size_t kSetupNumber1 = 29;
constexpr std::size_t kSetupNumber3 = 31;
constexpr std::size_t kSetupNumber4 = 33;
constexpr std::size_t kUpgradeNumber = 35;
constexpr std::size_t kSetupTime1 = 37;
constexpr std::size_t kSetupTime2 = 42;
constexpr std::size_t kSetupFile1 = 47;
constexpr std::size_t kSetupFile3 = 59;
constexpr std::size_t kSetupFile2 = 71;
constexpr std::size_t kReserved83 = 83;
constexpr std::size_t kBltPath = 133;
constexpr std::size_t kReserved183 = 183;
constexpr std::size_t kFlags1 = 283;
constexpr std::size_t kFlags2 = 284;

// Each field starts where the one before it ends, and the last byte is the
// last of the record.
static_assert(kEditorProgram == kVersionTag + 5 && kViewerProgram == kEditorProgram + 8);
static_assert(kReserved21 == kViewerProgram + 8 && kSaverMinutes == kReserved21 + 2);
static_assert(kSoundTone == kSaverMinutes + 2 && kSetupNumber2 == kSoundTone + 2);
static_assert(kSetupNumber1 == kSetupNumber2 + 2 && kSetupNumber3 == kSetupNumber1 + 2);
static_assert(kSetupNumber4 == kSetupNumber3 + 2 && kUpgradeNumber == kSetupNumber4 + 2);
static_assert(kSetupTime1 == kUpgradeNumber + 2 && kSetupTime2 == kSetupTime1 + 5);
static_assert(kSetupFile1 == kSetupTime2 + 5 && kSetupFile3 == kSetupFile1 + 12);
static_assert(kSetupFile2 == kSetupFile3 + 12 && kReserved83 == kSetupFile2 + 12);
static_assert(kBltPath == kReserved83 + 50 && kReserved183 == kBltPath + 50);
static_assert(kFlags1 == kReserved183 + 100 && kFlags2 == kFlags1 + 1);
static_assert(kFlags2 + 1 == kOptionsRecordSize);

// The flag helpers work on a string of flag bytes; the record's two bytes are
// that string.
std::string FlagBytes(const OptionsRecord& r) {
  return {static_cast<char>(r.Flags1), static_cast<char>(r.Flags2)};
}

}  // namespace

OptionsRecord DecodeOptions(std::string_view bytes) {
  const std::string b = RecordBytes(bytes, kOptionsRecordSize);
  OptionsRecord r;
  GetField(b, kVersionTag, r.VersionTag);
  GetField(b, kEditorProgram, r.EditorProgram);
  GetField(b, kViewerProgram, r.ViewerProgram);
  GetField(b, kReserved21, r.Reserved21);
  r.SaverMinutes = GetInt16(b, kSaverMinutes);
  r.SoundTone = GetInt16(b, kSoundTone);
  r.SetupNumber2 = GetInt16(b, kSetupNumber2);
  r.SetupNumber1 = GetInt16(b, kSetupNumber1);
  r.SetupNumber3 = GetInt16(b, kSetupNumber3);
  r.SetupNumber4 = GetInt16(b, kSetupNumber4);
  r.UpgradeNumber = GetInt16(b, kUpgradeNumber);
  GetField(b, kSetupTime1, r.SetupTime1);
  GetField(b, kSetupTime2, r.SetupTime2);
  GetField(b, kSetupFile1, r.SetupFile1);
  GetField(b, kSetupFile3, r.SetupFile3);
  GetField(b, kSetupFile2, r.SetupFile2);
  GetField(b, kReserved83, r.Reserved83);
  GetField(b, kBltPath, r.BltPath);
  GetField(b, kReserved183, r.Reserved183);
  r.Flags1 = static_cast<std::uint8_t>(b[kFlags1]);
  r.Flags2 = static_cast<std::uint8_t>(b[kFlags2]);
  return r;
}

std::string EncodeOptions(const OptionsRecord& r) {
  std::string b(kOptionsRecordSize, '\0');
  PutField(b, kVersionTag, r.VersionTag);
  PutField(b, kEditorProgram, r.EditorProgram);
  PutField(b, kViewerProgram, r.ViewerProgram);
  PutField(b, kReserved21, r.Reserved21);
  PutInt16(b, kSaverMinutes, r.SaverMinutes);
  PutInt16(b, kSoundTone, r.SoundTone);
  PutInt16(b, kSetupNumber2, r.SetupNumber2);
  PutInt16(b, kSetupNumber1, r.SetupNumber1);
  PutInt16(b, kSetupNumber3, r.SetupNumber3);
  PutInt16(b, kSetupNumber4, r.SetupNumber4);
  PutInt16(b, kUpgradeNumber, r.UpgradeNumber);
  PutField(b, kSetupTime1, r.SetupTime1);
  PutField(b, kSetupTime2, r.SetupTime2);
  PutField(b, kSetupFile1, r.SetupFile1);
  PutField(b, kSetupFile3, r.SetupFile3);
  PutField(b, kSetupFile2, r.SetupFile2);
  PutField(b, kReserved83, r.Reserved83);
  PutField(b, kBltPath, r.BltPath);
  PutField(b, kReserved183, r.Reserved183);
  b[kFlags1] = static_cast<char>(r.Flags1);
  b[kFlags2] = static_cast<char>(r.Flags2);
  return b;
}

bool OptionFlagSet(const OptionsRecord& record, int n) {
  return core::GetFlag(FlagBytes(record), n) != 0;
}

void SetOptionFlag(OptionsRecord& record, int n, bool on) {
  std::string flags = FlagBytes(record);
  core::SetFlag(flags, n, on ? 1 : 0);
  record.Flags1 = static_cast<std::uint8_t>(flags[0]);
  record.Flags2 = static_cast<std::uint8_t>(flags[1]);
}

}  // namespace lk::config
