// The node record's codec over any bytes: decoding never fails, a whole
// record survives decode and encode byte for byte (the reserved bytes too), a
// short input reads as zero-padded, and a path stored through the text field
// comes back blank-padded and cut at 50.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/node_record.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lk::config::kNodeRecordSize;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lk::config::NodeRecord record = lk::config::DecodeNode(bytes);
  const std::string encoded = lk::config::EncodeNode(record);
  std::string padded(bytes.substr(0, kNodeRecordSize));
  padded.resize(kNodeRecordSize, '\0');
  LK_FUZZ_CHECK(encoded == padded, lk::fuzz::Shown(bytes));
  LK_FUZZ_CHECK(lk::config::EncodeNode(lk::config::DecodeNode(encoded)) == encoded,
                lk::fuzz::Shown(bytes));

  // The input's tail as a path typed into the node setup.
  const std::string_view path = bytes.size() > kNodeRecordSize ? bytes.substr(kNodeRecordSize) : "";
  lk::config::NodeRecord stored = record;
  lk::config::StoreText(stored.NodePath, path);
  const std::string out = lk::config::EncodeNode(stored);
  LK_FUZZ_CHECK(out.size() == kNodeRecordSize, lk::fuzz::Shown(path));
  std::string field(path.substr(0, 50));
  field.resize(50, ' ');
  LK_FUZZ_CHECK(out.substr(4, 50) == field, lk::fuzz::Shown(path));
  LK_FUZZ_CHECK(out.substr(0, 4) == encoded.substr(0, 4) && out.substr(54) == encoded.substr(54),
                lk::fuzz::Shown(path));
  return 0;
}
