// The program's name and version as it shows them and writes them to its logs.
#pragma once

#include <string_view>

namespace lk::core {

inline constexpr std::string_view kProgramTitle = "Lanternkit v1.0";
inline constexpr std::string_view kReleaseDate = "03/06/94";

// The version tag at the start of the options file.
std::string_view OptionsVersionTag();

}  // namespace lk::core
