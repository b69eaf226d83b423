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
// the length of another instance's pread or pwrite.
//
// The package's DOS programs take no host lock (under an emulator their
// writes are plain host writes), so a reader still checks its record by
// reading it twice; see DosFiles::Read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lk::platform {

class RecordLock {
 public:
  enum class Kind { kShared, kExclusive };

  RecordLock() = default;
  // Waits until the bytes [offset, offset + length) of the open file `fd` are
  // free for this kind of lock. On a file system that keeps no such locks
  // (some network and user-space ones) nothing is held, and the read or write
  // goes ahead as it would without them. An empty range locks nothing.
  RecordLock(int fd, std::int64_t offset, std::size_t length, Kind kind) noexcept;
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
