// Host folder access shared by the drive map, the directory search and the
// file channels: listing a folder's names and asking what an entry is, always
// by looking (stat) and never by opening, so a pipe or device in a drive is
// never touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lk::platform {

// folder + "/" + name, without doubling the slash of the root "/".
std::string JoinHost(const std::string& folder, std::string_view name);

// Every entry name but "." and ".."; unsorted. Raises DosError by errno.
std::vector<std::string> FolderNames(const std::string& folder);

// After following links.
bool IsHostFolder(const std::string& path);
bool IsHostRegularFile(const std::string& path);

}  // namespace lk::platform
