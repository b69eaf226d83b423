/*
 * Checks the 87-byte node record in both directions, by field offset and by round trip.
 */
#include "base/node_record.h"

#include <gtest/gtest.h>

#include <string>

namespace lk::config {
namespace {

// The layout is 2 reserved bytes, the number in 2 (low byte first), the path in 50 padded with
// blanks, 30 reserved and the tag in 3.
TEST(NodeRecordTest, FieldsSitAtTheirOffsets) {
  NodeRecord r;
  r.NodeNumber = 3;
  StoreText(r.NodePath, "C:\\PCB3");
  StoreText(r.NodeTag, "PCB");
  const std::string b = EncodeNode(r);
  ASSERT_EQ(b.size(), 87u);
  EXPECT_EQ(b.substr(0, 2), std::string(2, '\0'));
  EXPECT_EQ(b.substr(2, 2), std::string("\x03\0", 2));
  EXPECT_EQ(b.substr(4, 50), "C:\\PCB3" + std::string(43, ' '));
  EXPECT_EQ(b.substr(54, 30), std::string(30, '\0'));
  EXPECT_EQ(b.substr(84, 3), "PCB");
}

TEST(NodeRecordTest, ReservedBytesSurviveAndShortInputIsZeroPadded) {
  std::string bytes(87, '\0');
  // Values run from 200 down to 114 without repeats, so a lost or swapped byte shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(200 - i);
  EXPECT_EQ(EncodeNode(DecodeNode(bytes)), bytes);
  const NodeRecord empty = DecodeNode("");
  EXPECT_EQ(EncodeNode(empty), std::string(87, '\0'));
}

}  // namespace
}  // namespace lk::config
