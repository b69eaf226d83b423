/*
 * Opens, lists and looks at host folders, mostly through held descriptors. OpenHostDir gives a
 * shared HostDir whose descriptor is closed with its last reference; ForEachEntry, LookAt and
 * ReadLinkIn work relative to it, and ListFolder collects what ForEachEntry visits. FolderNames
 * and the two IsHost tests take a path instead and look it up anew at each call. Failures to open
 * or list are raised through ThrowErrno, while LookAt and ReadLinkIn report theirs in the result.
 */
#include "platform/dos/host_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/dos/dos_error.h"

namespace lk::platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

#ifdef O_PATH
// O_PATH needs no read permission on the folder itself, so one that can be passed through but not
// listed still opens. O_CLOEXEC keeps the descriptor out of programs started by exec.
constexpr int kLookupFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kLookupFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

}  // namespace

std::string JoinHost(const std::string& folder, std::string_view name) {
  std::string out = folder;
  // "/" and "bin" give "/bin", "/srv" and "bin" give "/srv/bin"; an empty folder gets the slash
  // too.
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) ThrowErrno(errno, "reading folder " + folder);
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure; errno, cleared first, tells the two
  // apart.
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

HostDir::HostDir(int fd, std::string path, char drive, std::vector<std::string> below)
    : fd_(fd), path_(std::move(path)), drive_(drive), below_(std::move(below)) {}

HostDir::~HostDir() { close(fd_); }

HostDirRef OpenHostDir(const std::string& path, char drive) {
  const int fd = open(path.c_str(), kLookupFlags);
  if (fd < 0) ThrowErrno(errno, "opening folder " + path);
  // An empty list of names below the root marks this folder as the root itself.
  return std::make_shared<const HostDir>(fd, path, drive, std::vector<std::string>{});
}

// Each call opens a descriptor of its own, so a pass starts at the first entry and may run inside
// another over the same folder. If visit throws, the stream is still closed.
void ForEachEntry(const HostDir& dir,
                  const std::function<void(std::string_view name, unsigned char type)>& visit) {
  // The lookup descriptor cannot be read; "." opened through it is the same
  // folder, whatever its path names by now.
  const int fd = openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, "reading folder " + dir.path());
  const std::unique_ptr<DIR, DirCloser> stream(fdopendir(fd));
  if (!stream) {
    // fdopendir takes over the descriptor only when it succeeds, so it is closed here, and errno
    // is saved first because close may change it.
    const int err = errno;
    close(fd);
    ThrowErrno(err, "reading folder " + dir.path());
  }
  for (;;) {
    // Cleared before every readdir, since visit may leave errno set and the test after the loop
    // would take that for a read error.
    errno = 0;
    const dirent* entry = readdir(stream.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name, entry->d_type);
  }
  if (errno != 0) ThrowErrno(errno, "reading folder " + dir.path());
}

std::vector<FolderEntry> ListFolder(const HostDir& dir) {
  std::vector<FolderEntry> entries;
  ForEachEntry(dir, [&](std::string_view name, unsigned char type) {
    entries.push_back({std::string(name), type});
  });
  return entries;
}

bool LookAt(const HostDir& dir, const std::string& name, struct stat& st) {
  // False covers other failures than a missing name as well; errno holds the cause.
  return fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> ReadLinkIn(const HostDir& dir, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = readlinkat(dir.fd(), name.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    // readlinkat cuts a long text without saying so, so a full buffer may hold only part of it. A
    // text of 256 bytes is read again with 512; only a result shorter than the buffer is taken.
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace lk::platform
