#include "base/options_record.h"

#include "base/helpers.h"

namespace lk::config {

namespace {

// The flag helpers work on a string of flag bytes; the record's two bytes are
// that string.
std::string FlagBytes(const OptionsRecord& r) {
  return {static_cast<char>(r.Flags1), static_cast<char>(r.Flags2)};
}

}  // namespace

OptionsRecord DecodeOptions(std::string_view bytes) {
  return DecodeRecord<OptionsRecord>(bytes, kOptionsRecordSize, kOptionsFields);
}

std::string EncodeOptions(const OptionsRecord& r) {
  return EncodeRecord(r, kOptionsRecordSize, kOptionsFields);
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
