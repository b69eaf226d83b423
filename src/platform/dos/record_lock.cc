#include "platform/dos/record_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

namespace lk::platform {

namespace {

// Returns whether the request went through. An interrupted wait waits again:
// the other instance's write ends soon, and a signal that ends the program
// does so from its handler.
bool SetLock(int fd, short type, std::int64_t offset, std::int64_t length) noexcept {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = static_cast<off_t>(offset);
  request.l_len = static_cast<off_t>(length);
  request.l_pid = 0;  // required by open-file-description locks
  for (;;) {
    if (fcntl(fd, F_OFD_SETLKW, &request) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

RecordLock::RecordLock(int fd, std::int64_t offset, std::size_t length, Kind kind) noexcept {
  if (fd < 0 || length == 0 || offset < 0) return;
  const auto len = static_cast<std::int64_t>(length);
  if (!SetLock(fd, kind == Kind::kShared ? F_RDLCK : F_WRLCK, offset, len)) return;
  fd_ = fd;
  offset_ = offset;
  length_ = len;
}

RecordLock::RecordLock(RecordLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), offset_(other.offset_), length_(other.length_) {}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    offset_ = other.offset_;
    length_ = other.length_;
  }
  return *this;
}

bool RecordLock::Covers(std::int64_t offset, std::size_t length) const {
  return held() && offset >= offset_ &&
         offset + static_cast<std::int64_t>(length) <= offset_ + length_;
}

void RecordLock::Release() noexcept {
  if (fd_ < 0) return;
  SetLock(fd_, F_UNLCK, offset_, length_);
  fd_ = -1;
}

}  // namespace lk::platform
