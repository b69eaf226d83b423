#include "base/node_record.h"

namespace lk::config {

NodeRecord DecodeNode(std::string_view bytes) {
  const std::string b = RecordBytes(bytes, kNodeRecordSize);
  NodeRecord r;
  FieldReader read(b);
  kNodeFields(r, read);
  return r;
}

std::string EncodeNode(const NodeRecord& r) {
  std::string b(kNodeRecordSize, '\0');
  FieldWriter write(b);
  kNodeFields(r, write);
  return b;
}

}  // namespace lk::config
