#include "platform/dos/record_lock.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace lk::platform {

namespace {

// A request of `type` on the bytes [offset, offset + length).
struct flock Request(short type, std::int64_t offset, std::int64_t length) noexcept {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = static_cast<off_t>(offset);
  request.l_len = static_cast<off_t>(length);
  request.l_pid = 0;  // required by open-file-description locks
  return request;
}

// One request that does not wait; an interrupted one is made again.
bool TryLock(int fd, struct flock& request) noexcept {
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &request) == 0) return true;
    if (errno != EINTR) return false;
  }
}

void Pause(std::chrono::microseconds length) noexcept {
  const auto us = length.count();
  timespec pause{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  // A signal cuts the pause short; that pause just counts as taken.
  nanosleep(&pause, nullptr);
}

// Returns whether the lock is held. A refused request is made again after
// pauses that grow from 100 us to 100 ms, until they add up to `wait`: one of
// our instances lets go within a pread or pwrite, and a holder that does not
// (any user who can open the file may lock its bytes) must not hold up a
// write, or the sysop's dialog, for longer than that.
bool SetLock(int fd, short type, std::int64_t offset, std::int64_t length,
             std::chrono::microseconds wait) noexcept {
  struct flock request = Request(type, offset, length);
  std::chrono::microseconds pause{100};
  for (;;) {
    if (TryLock(fd, request)) return true;
    if ((errno != EAGAIN && errno != EACCES) || wait.count() <= 0) return false;
    const auto length_now = std::min(pause, wait);
    Pause(length_now);
    wait -= length_now;
    pause = std::min(pause * 2, std::chrono::microseconds{100000});
  }
}

}  // namespace

RecordLock::RecordLock(int fd, std::int64_t offset, std::size_t length, Kind kind,
                       std::chrono::microseconds wait) noexcept {
  if (fd < 0 || length == 0 || offset < 0) return;
  const auto len = static_cast<std::int64_t>(length);
  if (!SetLock(fd, kind == Kind::kShared ? F_RDLCK : F_WRLCK, offset, len, wait)) return;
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
  struct flock request = Request(F_UNLCK, offset_, length_);
  TryLock(fd_, request);
  fd_ = -1;
}

}  // namespace lk::platform
