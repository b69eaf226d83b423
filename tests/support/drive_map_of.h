// The drive map a test's entries describe. Tests build their maps from
// entries they know to be sound, so a refusal is reported as a test failure
// naming the problem, and the test carries on with C: on the start folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/dos/drive_map.h"

namespace lk::testing {

inline platform::DriveMap MapOf(std::string_view entries, const std::string& start) {
  auto parsed = platform::DriveMap::Parse(entries, start);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << *problem;
    return std::get<platform::DriveMap>(platform::DriveMap::Parse("", start));
  }
  return std::get<platform::DriveMap>(std::move(parsed));
}

}  // namespace lk::testing
