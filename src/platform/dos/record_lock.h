// A lock on exactly the bytes of one record of a host file, so that two
// instances of the program never see each other's records half written: a
// reader holds a shared lock for its read, a writer an exclusive one for its
// write. The lock belongs to the open file description (Linux's OFD locks),
// not to the process, so two channels on one file keep each other apart as
// two processes do, and closing some other descriptor of the same file never
// drops it.
//
// A lock is held for one read or write of a record (or one read, change and
// write of it), never while anything waits for the sysop: the wait for it is
// the length of another instance's pread or pwrite. Anyone who can open the
// file can lock its bytes too, for as long as they like, so the wait is
// bounded (kLockWait); past it the call goes ahead without the lock.
//
// The package's DOS programs take no host lock (under an emulator their
// writes are plain host writes), so a reader still checks its record by
// reading it twice; see DosFiles::Read.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace lk::platform {

// How long a record lock is waited for in all, against a holder that does
// not let go; ours let go within microseconds.
inline constexpr std::chrono::microseconds kLockWait{1000000};

class RecordLock {
 public:
  enum class Kind { kShared, kExclusive };

  RecordLock() = default;
  // Waits, for at most `wait` in all, until the bytes [offset, offset +
  // length) of the open file `fd` are free for this kind of lock. When they
  // stay taken, or on a file system that keeps no such locks (some network
  // and user-space ones), nothing is held, and the read or write goes ahead
  // as it would without them. An empty range locks nothing.
  RecordLock(int fd, std::int64_t offset, std::size_t length, Kind kind,
             std::chrono::microseconds wait = kLockWait) noexcept;
  ~RecordLock() { Release(); }
  RecordLock(RecordLock&& other) noexcept;
  RecordLock& operator=(RecordLock&& other) noexcept;
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

  bool held() const { return fd_ >= 0; }
  bool Covers(std::int64_t offset, std::size_t length) const;
  // Must come before the descriptor is closed: a later unlock could reach a
  // file that has taken over the descriptor's number.
  void Release() noexcept;

 private:
  int fd_ = -1;
  std::int64_t offset_ = 0;
  std::int64_t length_ = 0;
};

}  // namespace lk::platform
