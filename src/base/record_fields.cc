/*
 * Moves single values between a record's byte string and host variables, at offsets that the field
 * visitors work out in file order. The accessors only assert their bounds, so RecordBytes brings a
 * short record to full size before a decoder reads it.
 */
#include "base/record_fields.h"

#include <cassert>

namespace lk::config {

void GetBytes(std::string_view bytes, std::size_t offset, char* out, std::size_t n) {
  assert(offset + n <= bytes.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = bytes[offset + i];
}

void PutBytes(std::string& bytes, std::size_t offset, const char* in, std::size_t n) {
  assert(offset + n <= bytes.size());
  for (std::size_t i = 0; i < n; ++i) bytes[offset + i] = in[i];
}

std::string RecordBytes(std::string_view bytes, std::size_t size) {
  std::string b(bytes.substr(0, size));
  b.resize(size, '\0');
  return b;
}

std::int16_t GetInt16(std::string_view bytes, std::size_t offset) {
  assert(offset + 2 <= bytes.size());
  // Both bytes pass through uint8_t because a negative char would sign-extend over the other half:
  // FF 00 must give 255, not -1.
  const auto lo = static_cast<std::uint8_t>(bytes[offset]);
  const auto hi = static_cast<std::uint8_t>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void PutInt16(std::string& bytes, std::size_t offset, std::int16_t value) {
  assert(offset + 2 <= bytes.size());
  const auto u = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<char>(u & 0xFF);
  bytes[offset + 1] = static_cast<char>(u >> 8);
}

}  // namespace lk::config
