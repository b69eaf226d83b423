/*
 * Holds one read-only descriptor from constructor to destructor; a failed open or fstat leaves it
 * at -1, so ok() must be true before ReadAll or status() is used.
 */
#include "platform/dos/small_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lk::platform {

SmallFile::SmallFile(const std::string& path)
    : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (fstat(fd_, &status_) != 0) {
    error_ = errno;
    close(fd_);
    fd_ = -1;
  }
}

SmallFile::~SmallFile() {
  if (fd_ >= 0) close(fd_);
}

SmallFile::Read SmallFile::ReadAll(std::size_t limit, std::string& text) {
  text.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      return Read::kFailed;
    }
    if (got == 0) return Read::kRead;
    text.append(buffer, static_cast<std::size_t>(got));
    // Exactly limit bytes still pass; on refusal, text keeps what was read.
    if (text.size() > limit) return Read::kTooLarge;
  }
}

}  // namespace lk::platform
