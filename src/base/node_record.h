// The node record: record n of the node file "Lantkit.cfg" describes PCBoard
// node n. The node setup writes one per node; the error trap takes the held
// record's NodePath as the place of its log. Layout of the 87 bytes (0-based
// offsets, int16 low byte first, text blank-padded):
//
//   offset width  field
//        0     2  reserved       zero in a new record, kept as read
//        2     2  NodeNumber     int16, equal to the record number
//        4    50  NodePath       the node's PCBoard directory, upper case
//       54    30  reserved       zero in a new record, kept as read
//       84     3  NodeTag        always "PCB"
//
// The number of nodes in the file is its length divided by 87; a read past
// the end gives zero bytes, so such a node's path reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/record_fields.h"

namespace lk::config {

inline constexpr std::size_t kNodeRecordSize = 87;
inline constexpr std::string_view kNodeFileName = "Lantkit.cfg";

struct NodeRecord {
  ReservedBytes<2> Reserved0{};
  std::int16_t NodeNumber = 0;
  TextField<50> NodePath{};
  ReservedBytes<30> Reserved54{};
  TextField<3> NodeTag{};
};

// The fields in file order.
inline constexpr auto kNodeFields = [](auto& r, auto&& field) {
  field(r.Reserved0);
  field(r.NodeNumber);
  field(r.NodePath);
  field(r.Reserved54);
  field(r.NodeTag);
};
static_assert(FieldListSize<NodeRecord>(kNodeFields) == kNodeRecordSize);

NodeRecord DecodeNode(std::string_view bytes);
std::string EncodeNode(const NodeRecord& record);

}  // namespace lk::config
