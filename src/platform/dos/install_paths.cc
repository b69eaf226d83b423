/*
 * Finds shipped files from the running program's own location. The path of the program's file
 * loses its last component, the build's relative way is appended, and "." and ".." are removed as
 * text, without asking the host. Only the final file is checked for existence.
 */
#include "platform/dos/install_paths.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/dos/host_folder.h"

#ifndef LK_DATA_FROM_BIN
#define LK_DATA_FROM_BIN "../share/lantkit"
#endif

namespace lk::platform {

namespace {

// "." and ".." taken out, as the folders need not exist to be named.
std::string Normal(std::string_view absolute) {
  // For "/usr/bin/../share/lantkit" the ".." pops "bin", leaving "/usr/share/lantkit". Empty parts
  // from doubled slashes are dropped, and a ".." with nothing left to pop is ignored, so the
  // result stays at or below "/".
  std::vector<std::string_view> parts;
  while (!absolute.empty()) {
    const std::size_t slash = absolute.find('/');
    const std::string_view part = absolute.substr(0, slash);
    absolute = slash == std::string_view::npos ? std::string_view{} : absolute.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (!parts.empty()) {
      parts.pop_back();
    }
  }
  std::string out;
  for (std::string_view part : parts) (out += '/') += part;
  return out.empty() ? "/" : out;
}

}  // namespace

std::string DataFolderFor(const std::string& program_path, std::string_view data_from_bin) {
  const std::size_t slash = program_path.find_last_of('/');
  const std::string bin = slash == std::string::npos ? "/" : program_path.substr(0, slash);
  // An absolute data folder is used as given, whatever the program's place.
  if (!data_from_bin.empty() && data_from_bin.front() == '/') return Normal(data_from_bin);
  return Normal(bin + "/" + std::string(data_from_bin));
}

std::optional<std::string> InstalledDataFile(std::string_view name) {
  // The program's own file, links resolved: a link in /usr/local/bin to an
  // installation elsewhere still finds that installation's data.
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::nullopt;
  // readlink writes no terminating zero, so the string is built from the returned length.
  const std::string program(buffer, static_cast<std::size_t>(n));
  const std::string path = JoinHost(DataFolderFor(program, LK_DATA_FROM_BIN), name);
  if (!IsHostRegularFile(path)) return std::nullopt;
  return path;
}

}  // namespace lk::platform
