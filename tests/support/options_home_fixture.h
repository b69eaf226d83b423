// The program home C:\LK\ on a temporary drive, for the tests of the options
// file: the home variable points there (with NS, so no node record is looked
// for), and the file's bytes can be written and read back as a whole.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/options_record.h"
#include "support/headless_program.h"

namespace lk::config::testing {

// A full options record with the version tag the program writes and every
// other byte set to a different value, so a byte moved or lost shows.
inline std::string ValidRecord() {
  std::string bytes(kOptionsRecordSize, '\0');
  for (std::size_t i = 5; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 1);
  bytes.replace(0, 5, "v1.0 ");
  return bytes;
}

class OptionsHomeTest : public ::testing::Test {
 protected:
  OptionsHomeTest() : h({"LANTKIT=C:\\LK;NS"}) { h.c.MakeFolder("LK"); }
  void WriteOptions(std::string_view bytes) { h.c.Write("LK/LANTKIT.OPT", bytes); }
  std::string Options() { return h.c.Read("LK/LANTKIT.OPT"); }

  lk::testing::HeadlessProgram h;
};

}  // namespace lk::config::testing
