#include "base/node_record.h"

namespace lk::config {

namespace {

constexpr std::size_t kReserved0 = 0;
constexpr std::size_t kNodeNumber = 2;
constexpr std::size_t kNodePath = 4;
constexpr std::size_t kReserved54 = 54;
constexpr std::size_t kNodeTag = 84;

static_assert(kNodeNumber == kReserved0 + 2 && kNodePath == kNodeNumber + 2);
static_assert(kReserved54 == kNodePath + 50 && kNodeTag == kReserved54 + 30);
static_assert(kNodeTag + 3 == kNodeRecordSize);

}  // namespace

NodeRecord DecodeNode(std::string_view bytes) {
  const std::string b = RecordBytes(bytes, kNodeRecordSize);
  NodeRecord r;
  GetField(b, kReserved0, r.Reserved0);
  r.NodeNumber = GetInt16(b, kNodeNumber);
  GetField(b, kNodePath, r.NodePath);
  GetField(b, kReserved54, r.Reserved54);
  GetField(b, kNodeTag, r.NodeTag);
  return r;
}

std::string EncodeNode(const NodeRecord& r) {
  std::string b(kNodeRecordSize, '\0');
  PutField(b, kReserved0, r.Reserved0);
  PutInt16(b, kNodeNumber, r.NodeNumber);
  PutField(b, kNodePath, r.NodePath);
  PutField(b, kReserved54, r.Reserved54);
  PutField(b, kNodeTag, r.NodeTag);
  return b;
}

}  // namespace lk::config
