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
  const std::string b = RecordBytes(bytes, kOptionsRecordSize);
  OptionsRecord r;
  FieldReader read(b);
  kOptionsFields(r, read);
  return r;
}

std::string EncodeOptions(const OptionsRecord& r) {
  std::string b(kOptionsRecordSize, '\0');
  FieldWriter write(b);
  kOptionsFields(r, write);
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
