// The options record: the whole of the options file "Lantkit.opt", one record
// of 285 bytes that this program writes and the package's Quarn, Plimsy and
// Vantro programs read. It holds the program's own settings and the answers of
// the node setup. Layout (0-based byte offsets, int16 low byte first, text
// fields blank-padded):
//
//   offset width  field
//        0     5  VersionTag     "v1.0 " (the last character a blank)
//        5     8  EditorProgram  external editor, upper case
//       13     8  ViewerProgram  external viewer, upper case; "@INT" = built-in
//       21     2  reserved
//       23     2  SaverMinutes   int16, 1..40 as the settings store it
//       25     2  SoundTone      int16, beep frequency in Hz
//       27     2  SetupNumber2   int16
//       29     2  SetupNumber1   int16
//       31     2  SetupNumber3   int16
//       33     2  SetupNumber4   int16
//       35     2  UpgradeNumber  int16, at most 225
//       37     5  SetupTime1     "hh:mm"
//       42     5  SetupTime2     "hh:mm"
//       47    12  SetupFile1     file name in the program home
//       59    12  SetupFile3
//       71    12  SetupFile2
//       83    50  reserved
//      133    50  BltPath        upper case, ending in a backslash
//      183   100  reserved
//      283     1  Flags1         flags 1..8, flag 1 in bit 0x80
//      284     1  Flags2         flags 9..11 in bits 0x80, 0x40, 0x20
//
// Reserved bytes and the five low bits of Flags2 belong to nobody: they are
// kept exactly as read through every save, since another program of the
// package may one day give them a meaning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/record_fields.h"

namespace lk::config {

inline constexpr std::size_t kOptionsRecordSize = 285;
inline constexpr std::string_view kOptionsFileName = "Lantkit.opt";

struct OptionsRecord {
  TextField<5> VersionTag{};
  TextField<8> EditorProgram{};
  TextField<8> ViewerProgram{};
  ReservedBytes<2> Reserved21{};
  std::int16_t SaverMinutes = 0;
  std::int16_t SoundTone = 0;
  std::int16_t SetupNumber2 = 0;
  std::int16_t SetupNumber1 = 0;
  std::int16_t SetupNumber3 = 0;
  std::int16_t SetupNumber4 = 0;
  std::int16_t UpgradeNumber = 0;
  TextField<5> SetupTime1{};
  TextField<5> SetupTime2{};
  TextField<12> SetupFile1{};
  TextField<12> SetupFile3{};
  TextField<12> SetupFile2{};
  ReservedBytes<50> Reserved83{};
  TextField<50> BltPath{};
  ReservedBytes<100> Reserved183{};
  std::uint8_t Flags1 = 0;
  std::uint8_t Flags2 = 0;
};

// The fields in file order: the codec reads and writes exactly these, one
// after another.
inline constexpr auto kOptionsFields = [](auto& r, auto&& field) {
  field(r.VersionTag);
  field(r.EditorProgram);
  field(r.ViewerProgram);
  field(r.Reserved21);
  field(r.SaverMinutes);
  field(r.SoundTone);
  field(r.SetupNumber2);
  field(r.SetupNumber1);
  field(r.SetupNumber3);
  field(r.SetupNumber4);
  field(r.UpgradeNumber);
  field(r.SetupTime1);
  field(r.SetupTime2);
  field(r.SetupFile1);
  field(r.SetupFile3);
  field(r.SetupFile2);
  field(r.Reserved83);
  field(r.BltPath);
  field(r.Reserved183);
  field(r.Flags1);
  field(r.Flags2);
};
static_assert(FieldListSize<OptionsRecord>(kOptionsFields) == kOptionsRecordSize);

// Flag numbers as the flag helpers count them (flag 1 = bit 0x80 of Flags1).
enum OptionFlag : int {
  kMemoryDisplay = 1,
  kSoundOn = 2,
  kSuperShell = 3,
  kQuarnZeroCounters = 4,
  kQuarnShellMirrel = 5,
  kExtendedLogging = 6,
  kVantroStampLog = 7,
  kPlimsyUpgrade = 8,
  kClockOn = 9,
  kClock24Hour = 10,
  kClockSeconds = 11,
};
inline constexpr int kOptionFlagCount = 11;

// `bytes` shorter than the record reads as if padded with zero bytes; bytes
// beyond the record are ignored.
OptionsRecord DecodeOptions(std::string_view bytes);
std::string EncodeOptions(const OptionsRecord& record);

// Flag n (1..11) of the record, read and written through the flag helpers.
bool OptionFlagSet(const OptionsRecord& record, int n);
void SetOptionFlag(OptionsRecord& record, int n, bool on);

}  // namespace lk::config
