// Fixed-width fields of the program's binary records. The options and node
// files are read by the package's DOS programs, so their records are built and
// taken apart byte by byte here, never by copying a host struct: int16 fields
// are two's complement with the low byte first, text fields are a fixed number
// of bytes, blank-padded on the right when the program stores a value and cut at
// their width. A field the program never stored keeps whatever bytes it held
// (zero bytes in a newly built file), so a record read and written again comes
// out byte for byte the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lk::config {

template <std::size_t N>
using TextField = std::array<char, N>;

template <std::size_t N>
using ReservedBytes = std::array<std::uint8_t, N>;

// The field's bytes as stored, padding included.
template <std::size_t N>
std::string RawText(const TextField<N>& field) {
  return std::string(field.data(), N);
}

// Stores a value the way the DOS programs expect it: blank-padded, cut at N.
template <std::size_t N>
void StoreText(TextField<N>& field, std::string_view value) {
  field.fill(' ');
  for (std::size_t i = 0; i < N && i < value.size(); ++i) field[i] = value[i];
}

// Reads `out.size()` bytes from `bytes` at `offset`; the caller guarantees the
// range lies inside.
void GetBytes(std::string_view bytes, std::size_t offset, char* out, std::size_t n);
void PutBytes(std::string& bytes, std::size_t offset, const char* in, std::size_t n);

// The first `size` bytes of `bytes`, zero-padded when it is shorter, so a
// decoder can read every field of a short (truncated) record.
std::string RecordBytes(std::string_view bytes, std::size_t size);

std::int16_t GetInt16(std::string_view bytes, std::size_t offset);
void PutInt16(std::string& bytes, std::size_t offset, std::int16_t value);

template <std::size_t N>
void GetField(std::string_view bytes, std::size_t offset, TextField<N>& field) {
  GetBytes(bytes, offset, field.data(), N);
}
template <std::size_t N>
void PutField(std::string& bytes, std::size_t offset, const TextField<N>& field) {
  PutBytes(bytes, offset, field.data(), N);
}
template <std::size_t N>
void GetField(std::string_view bytes, std::size_t offset, ReservedBytes<N>& field) {
  GetBytes(bytes, offset, reinterpret_cast<char*>(field.data()), N);
}
template <std::size_t N>
void PutField(std::string& bytes, std::size_t offset, const ReservedBytes<N>& field) {
  PutBytes(bytes, offset, reinterpret_cast<const char*>(field.data()), N);
}

// The visitors a record's field list is walked with: each field is read or
// written at the offset where the one before it ended, little-endian for
// numbers, byte for byte for text and reserved bytes.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void operator()(TextField<N>& field) {
    GetField(bytes_, Take(N), field);
  }
  template <std::size_t N>
  void operator()(ReservedBytes<N>& field) {
    GetField(bytes_, Take(N), field);
  }
  void operator()(std::int16_t& value) { value = GetInt16(bytes_, Take(2)); }
  void operator()(std::uint8_t& value) { value = static_cast<std::uint8_t>(bytes_[Take(1)]); }

 private:
  std::size_t Take(std::size_t n) { return std::exchange(at_, at_ + n); }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

class FieldWriter {
 public:
  explicit FieldWriter(std::string& bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void operator()(const TextField<N>& field) {
    PutField(bytes_, Take(N), field);
  }
  template <std::size_t N>
  void operator()(const ReservedBytes<N>& field) {
    PutField(bytes_, Take(N), field);
  }
  void operator()(std::int16_t value) { PutInt16(bytes_, Take(2), value); }
  void operator()(std::uint8_t value) { bytes_[Take(1)] = static_cast<char>(value); }

 private:
  std::size_t Take(std::size_t n) { return std::exchange(at_, at_ + n); }
  std::string& bytes_;
  std::size_t at_ = 0;
};

// The number of bytes a record's field list covers, for a static_assert
// against the record size.
template <typename Record, typename FieldList>
constexpr std::size_t FieldListSize(FieldList fields) {
  Record r{};
  std::size_t n = 0;
  fields(r, [&n](const auto& field) { n += sizeof(field); });
  return n;
}

// A record decoded from `bytes` (cut or zero-padded to `size`) and encoded
// into exactly `size` bytes, field after field as its field list gives them.
template <typename Record, typename FieldList>
Record DecodeRecord(std::string_view bytes, std::size_t size, FieldList fields) {
  const std::string b = RecordBytes(bytes, size);
  Record r;
  FieldReader read(b);
  fields(r, read);
  return r;
}

template <typename Record, typename FieldList>
std::string EncodeRecord(const Record& r, std::size_t size, FieldList fields) {
  std::string b(size, '\0');
  FieldWriter write(b);
  fields(r, write);
  return b;
}

}  // namespace lk::config
