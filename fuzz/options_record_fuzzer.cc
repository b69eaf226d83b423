// The options record's codec over any bytes: decoding never fails, a whole
// record comes out of decode and encode byte for byte as it went in (reserved
// bytes and unknown flag bits included), a short or long input decodes as its
// first 285 bytes zero-padded, and the flag helpers change only their bit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/options_record.h"
#include "fuzz/fuzz_support.h"

namespace {

using lk::config::kOptionsRecordSize;

std::string Padded(std::string_view bytes) {
  std::string s(bytes.substr(0, kOptionsRecordSize));
  s.resize(kOptionsRecordSize, '\0');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lk::config::OptionsRecord record = lk::config::DecodeOptions(bytes);
  const std::string encoded = lk::config::EncodeOptions(record);
  LK_FUZZ_CHECK(encoded.size() == kOptionsRecordSize, lk::fuzz::Shown(bytes));
  LK_FUZZ_CHECK(encoded == Padded(bytes), lk::fuzz::Shown(bytes));
  LK_FUZZ_CHECK(lk::config::EncodeOptions(lk::config::DecodeOptions(encoded)) == encoded,
                lk::fuzz::Shown(bytes));

  // Each flag set and cleared again: only its own bit moves, and back.
  for (int n = 1; n <= lk::config::kOptionFlagCount; ++n) {
    lk::config::OptionsRecord changed = record;
    const bool was = lk::config::OptionFlagSet(changed, n);
    lk::config::SetOptionFlag(changed, n, !was);
    LK_FUZZ_CHECK(lk::config::OptionFlagSet(changed, n) == !was, std::to_string(n));
    const std::string flipped = lk::config::EncodeOptions(changed);
    const std::size_t at = n <= 8 ? 283 : 284;
    const auto mask = static_cast<unsigned char>(0x80 >> ((n - 1) % 8));
    for (std::size_t i = 0; i < kOptionsRecordSize; ++i) {
      const auto expected = static_cast<unsigned char>(
          i == at ? static_cast<unsigned char>(encoded[i]) ^ mask : encoded[i]);
      LK_FUZZ_CHECK(static_cast<unsigned char>(flipped[i]) == expected,
                    "flag " + std::to_string(n) + " byte " + std::to_string(i));
    }
    lk::config::SetOptionFlag(changed, n, was);
    LK_FUZZ_CHECK(lk::config::EncodeOptions(changed) == encoded, std::to_string(n));
  }
  return 0;
}
