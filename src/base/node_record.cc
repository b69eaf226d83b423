/*
 * Decoding and encoding walk the same field list, so the two cannot disagree about an offset.
 */
#include "base/node_record.h"

namespace lk::config {

NodeRecord DecodeNode(std::string_view bytes) {
  return DecodeRecord<NodeRecord>(bytes, kNodeRecordSize, kNodeFields);
}

std::string EncodeNode(const NodeRecord& r) {
  return EncodeRecord(r, kNodeRecordSize, kNodeFields);
}

}  // namespace lk::config
