/*
 * Thin wrappers over the POSIX folder and stat calls. Listing a folder raises an error when it
 * fails, whereas the two questions about an entry answer false for any failure, a dangling link
 * included.
 */
#include "platform/dos/host_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/dos/dos_error.h"

namespace lk::platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::string JoinHost(const std::string& folder, std::string_view name) {
  std::string out = folder;
  // An empty folder also gets the slash, so JoinHost("", "x") is "/x".
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) ThrowErrno(errno, "reading folder " + folder);
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure; only errno tells them apart, so it must
  // be zero before the loop.
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) ThrowErrno(errno, "reading folder " + folder);
  return names;
}

bool IsHostFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsHostRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace lk::platform
