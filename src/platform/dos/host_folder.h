// Host folder access shared by the drive map, the directory search and the
// file channels. A folder is held as a descriptor (HostDir) from the moment it
// is looked up: names are then found, looked at, opened and deleted relative
// to it, so a folder swapped for a link afterwards changes nothing the
// program does. Entries are looked at (fstatat) before anything opens them,
// so a pipe or device in a drive is never touched.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace lk::platform {

// folder + "/" + name, without doubling the slash of the root "/".
std::string JoinHost(const std::string& folder, std::string_view name);

// Every entry name but "." and ".."; unsorted. Raises DosError by errno.
std::vector<std::string> FolderNames(const std::string& folder);

// After following links.
bool IsHostFolder(const std::string& path);
bool IsHostRegularFile(const std::string& path);

// One folder of a drive, open for lookups (O_PATH where the host has it). Its
// text path and its place below the drive's root are kept for messages, for
// child programs (which need a path) and for links relative to it.
class HostDir {
 public:
  // Takes ownership of fd.
  HostDir(int fd, std::string path, char drive, std::vector<std::string> below);
  ~HostDir();
  HostDir(const HostDir&) = delete;
  HostDir& operator=(const HostDir&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  char drive() const { return drive_; }
  // Host names from the drive's root down to this folder.
  const std::vector<std::string>& below() const { return below_; }

 private:
  int fd_;
  std::string path_;
  char drive_;
  std::vector<std::string> below_;
};
using HostDirRef = std::shared_ptr<const HostDir>;

// A folder given by a host path (a drive's root), opened once. Raises by errno.
HostDirRef OpenHostDir(const std::string& path, char drive);

// One entry of a folder as its listing gives it: the name and the d_type.
struct FolderEntry {
  std::string name;
  unsigned char type;  // DT_REG, DT_LNK, DT_UNKNOWN, ...
};

// Every entry but "." and ".." of a folder, in one pass over its descriptor;
// unsorted. Raises DosError by errno.
std::vector<FolderEntry> ListFolder(const HostDir& dir);
// The same pass, handing each entry to `visit` as it is read, so a caller
// that keeps few of them never holds the whole folder.
void ForEachEntry(const HostDir& dir,
                  const std::function<void(std::string_view name, unsigned char type)>& visit);

// The entry itself (links not followed); false when there is none.
bool LookAt(const HostDir& dir, const std::string& name, struct stat& st);

// A link's text, or nothing when the entry is no link (any more).
std::optional<std::string> ReadLinkIn(const HostDir& dir, const std::string& name);

}  // namespace lk::platform
