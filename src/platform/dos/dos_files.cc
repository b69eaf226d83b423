#include "platform/dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/host_folder.h"
#include "platform/dos/record_lock.h"

namespace lk::platform {

namespace {

constexpr std::size_t kReadAhead = 4096;
// Records (options, node, text library lines) are read until two reads agree;
// a longer read is no record.
constexpr std::size_t kStableReadLimit = 4096;
// A writer that takes no lock and keeps rewriting the record could keep two
// reads from ever agreeing; after this many the last read is taken.
constexpr int kStableReadTries = 64;

// Append and output write whatever access says, and input never does. Binary and random follow
// access, so with kDefault both this and Reads are true.
bool Writes(OpenMode mode, Access access) {
  return mode == OpenMode::kAppend || mode == OpenMode::kOutput ||
         (mode != OpenMode::kInput && access != Access::kRead);
}

bool Reads(OpenMode mode, Access access) {
  return mode == OpenMode::kInput ||
         (mode != OpenMode::kAppend && mode != OpenMode::kOutput && access != Access::kWrite);
}

bool Positioned(OpenMode mode) {
  return mode == OpenMode::kBinary || mode == OpenMode::kRandom || mode == OpenMode::kInput;
}

// Looks at the owner's write bit, not at what the kernel would allow, so a file marked read-only
// is refused even to a user such as root who could write it.
bool ReadOnlyFile(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

int OpenFlags(OpenMode mode, bool reading, bool writing) {
  // O_NONBLOCK keeps the open from hanging on a pipe that has no partner; OpenRegular turns it off
  // again once the file has proved regular.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  if (mode == OpenMode::kAppend) flags |= O_APPEND;
  return flags;
}

// Opens a regular file outside the drives (an installed copy), for reading.
int CheckOpened(int fd, int flags, bool writing, const std::string& path);
int OpenRegular(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags);
  if (fd < 0) ThrowErrno(errno, "opening " + path);
  return CheckOpened(fd, flags, false, path);
}

// The descriptor's own check of what an open reached: a regular file, and
// writable where it is opened for writing; then blocking again.
int CheckOpened(int fd, int flags, bool writing, const std::string& path) {
  struct stat st {};
  int problem = 0;
  if (fstat(fd, &st) != 0) {
    problem = DosCodeFromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = dos_code::kPathFileAccess;
  } else if (writing && ReadOnlyFile(st)) {
    problem = dos_code::kPermissionDenied;
  }
  if (problem == 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    problem = DosCodeFromErrno(errno);
  }
  if (problem != 0) {
    close(fd);
    throw DosError(problem, "opening " + path);
  }
  return fd;
}

// Opens the entry a location found, relative to its folder's descriptor and,
// off a ",links" drive, without following a link: one swapped in since the
// lookup fails the open (ELOOP) instead of leading anywhere. A new file is
// made with O_EXCL, so nothing planted in its place is ever followed.
int OpenEntry(const Located& loc, int flags, bool create, bool writing) {
  const int dir = loc.target_dir->fd();
  const std::string path = loc.HostPath();
  if (!loc.links_out) flags |= O_NOFOLLOW;
  // A link followed beneath the drives is never a way to create its target.
  create = create && !loc.via_link;
  int fd = openat(dir, loc.target_name.c_str(), flags | (create ? O_CREAT | O_EXCL : 0), 0666);
  if (fd < 0 && create && errno == EEXIST) fd = openat(dir, loc.target_name.c_str(), flags);
  if (fd < 0 && errno == ELOOP) throw DosError(dos_code::kFileNotFound, path + " became a link");
  if (fd < 0) ThrowErrno(errno, "opening " + path);
  return CheckOpened(fd, flags, writing, path);
}

}  // namespace

struct DosFiles::Channel {
  int fd = -1;  // -1: a device, which reads as empty and swallows writes
  OpenMode mode = OpenMode::kBinary;
  bool reading = false;
  bool writing = false;
  std::int64_t record_length = 128;
  std::int64_t pos = 0;  // next byte of a positioned channel
  std::string ahead;     // read-ahead of sequential input, from ahead_at
  std::int64_t ahead_at = 0;
  std::chrono::microseconds lock_wait = kLockWait;
  // Held from a read for update to the write that follows it.
  RecordLock update;

  Channel() = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel() {
    update.Release();
    if (fd >= 0) close(fd);
  }
};

DosFiles::DosFiles(const DriveMap& drives) : drives_(drives) {}

DosFiles::~DosFiles() { CloseAll(); }

void DosFiles::Open(int channel, std::string_view dos_name, OpenMode mode, Access access,
                    int record_length) {
  OpenChannel(channel, dos_name, mode, access, record_length, true);
}

bool DosFiles::OpenIfExists(int channel, std::string_view dos_name, OpenMode mode, Access access,
                            int record_length) {
  // Only a name with no entry at all is missing; one that cannot be opened
  // (a dangling link, gone since the lookup) fails as Open fails.
  return OpenChannel(channel, dos_name, mode, access, record_length, false);
}

bool DosFiles::OpenChannel(int channel, std::string_view dos_name, OpenMode mode, Access access,
                           int record_length, bool create_missing) {
  if (channel < 1 || channel > kMaxChannel) throw DosError(dos_code::kBadChannel, "channel");
  if (channels_[channel]) throw DosError(dos_code::kFileAlreadyOpen, "channel in use");
  if (mode == OpenMode::kRandom && (record_length < 1 || record_length > kMaxRecordLength)) {
    throw DosError(dos_code::kBadRecordLength, "record length");
  }
  const Located loc = drives_.Locate(dos_name);
  if (loc.IsRoot()) throw DosError(dos_code::kPathFileAccess, "a drive root is no file");
  auto ch = std::make_unique<Channel>();
  ch->lock_wait = lock_wait_;
  ch->mode = mode;
  ch->record_length = record_length;
  ch->reading = Reads(mode, access);
  ch->writing = Writes(mode, access);
  const bool may_read_copy =
      mode == OpenMode::kInput ||
      ((mode == OpenMode::kBinary || mode == OpenMode::kRandom) && access != Access::kWrite);
  if (const std::string* copy = may_read_copy ? InstalledCopyFor(loc) : nullptr) {
    ch->writing = false;
    ch->fd = OpenRegular(*copy, OpenFlags(mode, true, false));
  } else if (!loc.device) {
    if (!create_missing && !loc.host_name) return false;
    ch->fd = OpenHostFile(loc, *ch, access);
  }
  channels_[channel] = std::move(ch);
  return true;
}

void DosFiles::AddInstalledCopy(std::string bare_name, std::string host_path) {
  installed_.push_back({std::move(bare_name), std::move(host_path)});
}

// Returns a copy only for a name that has no host file, so a file on the drive wins over it. Just
// the bare name is compared, in any folder, and the first match added is taken. The pointer refers
// into installed_ and may dangle after another AddInstalledCopy.
const std::string* DosFiles::InstalledCopyFor(const Located& loc) const {
  if (loc.device || loc.host_name || loc.IsRoot()) return nullptr;
  for (const InstalledCopy& copy : installed_) {
    if (EqualsNoCase(copy.bare_name, loc.name)) return &copy.host_path;
  }
  return nullptr;
}

int DosFiles::OpenHostFile(const Located& loc, Channel& ch, Access access) {
  const std::string path = loc.HostPath();
  const bool exists = loc.host_name.has_value();
  if (!exists && ch.mode == OpenMode::kInput) {
    throw DosError(dos_code::kFileNotFound, "no file " + loc.name);
  }
  if (exists && loc.target_name.empty()) throw DosError(dos_code::kPathFileAccess, path);
  // A look first, so a pipe or device is never opened; what the descriptor
  // then shows is what counts.
  struct stat st {};
  const int look = loc.links_out ? 0 : AT_SYMLINK_NOFOLLOW;
  if (exists && fstatat(loc.target_dir->fd(), loc.target_name.c_str(), &st, look) != 0) {
    ThrowErrno(errno, "opening " + path);
  }
  if (exists && !S_ISREG(st.st_mode)) throw DosError(dos_code::kPathFileAccess, path);
  const bool refused = drives_.ReadOnlyDrive(loc.drive) || (exists && ReadOnlyFile(st));
  if (ch.writing && refused) {
    const bool may_fall_back = access == Access::kDefault && exists &&
                               (ch.mode == OpenMode::kBinary || ch.mode == OpenMode::kRandom);
    if (!may_fall_back) throw DosError(dos_code::kPermissionDenied, "read-only " + path);
    ch.writing = false;
  }
  if (!exists && drives_.ReadOnlyDrive(loc.drive)) {
    throw DosError(dos_code::kPermissionDenied, "read-only drive");
  }
  const int fd = OpenEntry(loc, OpenFlags(ch.mode, ch.reading, ch.writing), !exists, ch.writing);
  if (ch.mode == OpenMode::kOutput && ftruncate(fd, 0) != 0) {
    const int err = errno;
    close(fd);
    ThrowErrno(err, "emptying " + path);
  }
  return fd;
}

void DosFiles::Close(int channel) noexcept {
  if (channel >= 1 && channel <= kMaxChannel) channels_[channel].reset();
}

void DosFiles::CloseAll() noexcept {
  for (auto& ch : channels_) ch.reset();
}

bool DosFiles::IsOpen(int channel) const {
  return channel >= 1 && channel <= kMaxChannel && channels_[channel] != nullptr;
}

DosFiles::Channel& DosFiles::Get(int channel) {
  if (!IsOpen(channel)) throw DosError(dos_code::kBadChannel, "channel not open");
  return *channels_[channel];
}

// Tells two failures apart. A mode that can never do the operation gives bad file mode (54), such
// as writing to an input channel; a binary or random channel that lacks the access gives
// permission denied (70).
DosFiles::Channel& DosFiles::GetFor(int channel, bool writing) {
  Channel& ch = Get(channel);
  if (writing ? !ch.writing : !ch.reading) {
    const bool wrong_mode = writing
                                ? ch.mode == OpenMode::kInput
                                : (ch.mode == OpenMode::kAppend || ch.mode == OpenMode::kOutput);
    throw DosError(wrong_mode ? dos_code::kBadFileMode : dos_code::kPermissionDenied,
                   writing ? "channel not open for writing" : "channel not open for reading");
  }
  return ch;
}

void DosFiles::Seek(int channel, std::int64_t offset) {
  Channel& ch = Get(channel);
  if (!Positioned(ch.mode)) throw DosError(dos_code::kBadFileMode, "seek");
  if (offset < 0) throw DosError(dos_code::kBadRecordNumber, "negative offset");
  ch.pos = offset;
  // Drops the read-ahead so that the next line input reads the file afresh, even when the new
  // offset lies inside the old buffer.
  ch.ahead.clear();
}

std::int64_t DosFiles::Position(int channel) {
  Channel& ch = Get(channel);
  if (Positioned(ch.mode) || ch.fd < 0) return std::max<std::int64_t>(ch.pos, 0);
  const off_t at = lseek(ch.fd, 0, SEEK_CUR);
  if (at < 0) ThrowErrno(errno, "position");
  return at;
}

std::int64_t DosFiles::Length(int channel) {
  Channel& ch = Get(channel);
  if (ch.fd < 0) return 0;
  struct stat st {};
  if (fstat(ch.fd, &st) != 0) ThrowErrno(errno, "length");
  return st.st_size;
}

// Repeats pread until n bytes have arrived, so a short count means the end of the file. A device
// gives 0 at once. The kernel's offset is neither used nor moved.
std::size_t DosFiles::ReadAt(Channel& ch, std::int64_t at, char* out, std::size_t n) {
  std::size_t got = 0;
  while (ch.fd >= 0 && got < n) {
    const ssize_t r =
        pread(ch.fd, out + got, n - got, static_cast<off_t>(at) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ThrowErrno(errno, "reading");
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void DosFiles::WriteAt(Channel& ch, std::int64_t at, std::string_view bytes) {
  // Our readers wait for the whole write. An update's lock already covers
  // it, and goes with it. Appends (log lines) are no records and are whole
  // by O_APPEND.
  RecordLock lock;
  if (at >= 0 && !ch.update.Covers(at, bytes.size())) {
    lock = RecordLock(ch.fd, at, bytes.size(), RecordLock::Kind::kExclusive, ch.lock_wait);
  }
  const RecordLock done_with_update = std::move(ch.update);
  // A write that grows the file and fails part-way (a full disk, a file size
  // limit) takes the file back to its old length, so no reader ever finds
  // half a record at its end. Appends are left alone: other programs may
  // have appended after us in the meantime.
  struct stat st {};
  const bool may_grow = at >= 0 && ch.fd >= 0 && fstat(ch.fd, &st) == 0 &&
                        at + static_cast<std::int64_t>(bytes.size()) > st.st_size;
  std::size_t done = 0;
  try {
    while (ch.fd >= 0 && done < bytes.size()) {
      const ssize_t r = at < 0 ? write(ch.fd, bytes.data() + done, bytes.size() - done)
                               : pwrite(ch.fd, bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(at) + static_cast<off_t>(done));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) ThrowErrno(errno, "writing");
      if (r == 0) throw DosError(dos_code::kDiskFull, "short write");
      done += static_cast<std::size_t>(r);
    }
  } catch (const DosError&) {
    // Should even that fail, nothing more can be done; the write's failure
    // is the one reported.
    if (may_grow && done > 0) {
      [[maybe_unused]] const int ignored = ftruncate(ch.fd, st.st_size);
    }
    throw;
  }
}

std::string DosFiles::ReadRecordAt(Channel& ch, std::size_t n) {
  if (!Positioned(ch.mode)) throw DosError(dos_code::kBadFileMode, "read");
  // A host file read while another process writes the same bytes can come
  // back half old, half new: the host copies a write into the file a piece
  // at a time, and a record across a page boundary is two pieces. Our own
  // writers hold a lock on the record for their write, so under ours the
  // read is whole. Other programs take no lock, and one that holds a lock
  // past its bound is gone without; for them a read is repeated
  // until two agree, which catches a write caught in the middle, though two
  // reads during two such writes can still agree.
  RecordLock lock;
  if (!ch.update.Covers(ch.pos, n)) {
    lock = RecordLock(ch.fd, ch.pos, n, RecordLock::Kind::kShared, ch.lock_wait);
  }
  std::string bytes(n, '\0');
  std::size_t got = ReadAt(ch, ch.pos, bytes.data(), n);
  if (n <= kStableReadLimit && ch.fd >= 0) {
    std::string again;
    for (int tries = 0; tries < kStableReadTries; ++tries) {
      again.assign(n, '\0');
      const std::size_t got_again = ReadAt(ch, ch.pos, again.data(), n);
      if (got_again == got && again == bytes) break;
      bytes.swap(again);
      got = got_again;
    }
  }
  ch.pos += static_cast<std::int64_t>(n);
  ch.ahead.clear();
  return bytes;
}

std::string DosFiles::Read(int channel, std::size_t n) {
  return ReadRecordAt(GetFor(channel, false), n);
}

std::string DosFiles::ReadText(int channel, std::size_t n) {
  Channel& ch = GetFor(channel, false);
  if (!Positioned(ch.mode)) throw DosError(dos_code::kBadFileMode, "read");
  std::string bytes(n, '\0');
  ReadAt(ch, ch.pos, bytes.data(), n);
  ch.pos += static_cast<std::int64_t>(n);
  ch.ahead.clear();
  return bytes;
}

std::string DosFiles::ReadForUpdate(int channel, std::size_t n) {
  Channel& ch = GetFor(channel, true);
  if (!ch.reading) throw DosError(dos_code::kPermissionDenied, "channel not open for reading");
  if (!Positioned(ch.mode)) throw DosError(dos_code::kBadFileMode, "read");
  ch.update.Release();
  ch.update = RecordLock(ch.fd, ch.pos, n, RecordLock::Kind::kExclusive, ch.lock_wait);
  try {
    return ReadRecordAt(ch, n);
  } catch (...) {
    ch.update.Release();
    throw;
  }
}

void DosFiles::Write(int channel, std::string_view bytes) {
  Channel& ch = GetFor(channel, true);
  if (!Positioned(ch.mode)) {
    WriteAt(ch, -1, bytes);
    return;
  }
  WriteAt(ch, ch.pos, bytes);
  ch.pos += static_cast<std::int64_t>(bytes.size());
}

// Cuts the file at the channel's current position, so the caller seeks there first. A position
// beyond the end lengthens the file with zeros.
void DosFiles::Truncate(int channel) {
  Channel& ch = GetFor(channel, true);
  if (ch.mode != OpenMode::kBinary && ch.mode != OpenMode::kRandom) {
    throw DosError(dos_code::kBadFileMode, "truncate");
  }
  if (ch.fd >= 0 && ftruncate(ch.fd, static_cast<off_t>(ch.pos)) != 0) {
    ThrowErrno(errno, "truncating");
  }
}

std::int64_t DosFiles::RecordOffset(const Channel& ch, std::int64_t record) {
  if (ch.mode != OpenMode::kRandom) throw DosError(dos_code::kBadFileMode, "not a random file");
  // Records count from 1: with length 128, record 3 starts at 256. Dividing the maximum avoids
  // overflow in the test itself, and the extra 1 leaves room for the record's end, which callers
  // compute as well.
  if (record < 1 || record - 1 > std::numeric_limits<std::int64_t>::max() / ch.record_length - 1) {
    throw DosError(dos_code::kBadRecordNumber, "record " + std::to_string(record));
  }
  return (record - 1) * ch.record_length;
}

// Leaves the position just after the record. A record beyond the end of the file comes back as
// zeros, not as an error.
std::string DosFiles::GetRecord(int channel, std::int64_t record) {
  Channel& ch = GetFor(channel, false);
  ch.pos = RecordOffset(ch, record);
  return Read(channel, static_cast<std::size_t>(ch.record_length));
}

std::string DosFiles::GetRecordForUpdate(int channel, std::int64_t record) {
  Channel& ch = GetFor(channel, true);
  ch.pos = RecordOffset(ch, record);
  return ReadForUpdate(channel, static_cast<std::size_t>(ch.record_length));
}

void DosFiles::PutRecord(int channel, std::int64_t record, std::string_view bytes) {
  Channel& ch = GetFor(channel, true);
  const std::int64_t at = RecordOffset(ch, record);
  const auto length = static_cast<std::size_t>(ch.record_length);
  if (bytes.size() > length) throw DosError(dos_code::kBadRecordLength, "record too long");
  std::string whole(bytes);
  // A short record is filled up with zeros, so nothing of the previous contents remains: 100 bytes
  // in a 128-byte record are followed by 28 zeros.
  whole.resize(length, '\0');
  // One write per record, so other readers never see half of one.
  WriteAt(ch, at, whole);
  ch.pos = at + ch.record_length;
}

// Returns the byte at ch.pos without moving past it, or -1 at the end of the file or for a device.
// The buffer is refilled whenever the position falls outside it.
int DosFiles::PeekByte(Channel& ch) {
  const std::int64_t offset = ch.pos - ch.ahead_at;
  if (ch.ahead.empty() || offset < 0 || offset >= static_cast<std::int64_t>(ch.ahead.size())) {
    ch.ahead.resize(kReadAhead);
    ch.ahead.resize(ReadAt(ch, ch.pos, ch.ahead.data(), kReadAhead));
    ch.ahead_at = ch.pos;
    if (ch.ahead.empty()) return -1;
  }
  // The cast keeps byte 255 from turning into -1, which would read as the end of the file.
  return static_cast<unsigned char>(ch.ahead[static_cast<std::size_t>(ch.pos - ch.ahead_at)]);
}

// A line ends at CR, LF, CR LF or the end of the file. False means nothing was left to read; an
// empty line gives true.
bool DosFiles::LineInput(int channel, std::string& line) {
  Channel& ch = GetFor(channel, false);
  if (ch.mode != OpenMode::kInput) throw DosError(dos_code::kBadFileMode, "line input");
  line.clear();
  if (PeekByte(ch) < 0) return false;
  for (int c = PeekByte(ch); c >= 0; c = PeekByte(ch)) {
    // An overlong line is returned in pieces, the rest by the next call. A line of exactly the
    // maximum length still has its line end consumed here, so no empty line follows it.
    if (line.size() >= kMaxLineLength && c != '\r' && c != '\n') return true;
    ++ch.pos;
    if (c == '\n') break;
    if (c == '\r') {
      // Peeking refills the buffer if needed, so a CR LF pair split between two blocks still
      // counts as one line end.
      if (PeekByte(ch) == '\n') ++ch.pos;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return true;
}

bool DosFiles::AtEnd(int channel) {
  Channel& ch = Get(channel);
  if (!Positioned(ch.mode)) return true;
  // The length is asked for each time, so data added by another program is noticed. A device has
  // length 0 and is at its end.
  return ch.pos >= Length(channel);
}

void DosFiles::PrintLine(int channel, std::string_view text) {
  Channel& ch = GetFor(channel, true);
  if (Positioned(ch.mode)) throw DosError(dos_code::kBadFileMode, "print");
  std::string line(text);
  line += "\r\n";
  // One write, so lines of several programs appending to one log never mix.
  WriteAt(ch, -1, line);
}

void DosFiles::Kill(std::string_view dos_name) {
  const Located loc = drives_.Locate(dos_name);
  if (loc.device) throw DosError(dos_code::kPermissionDenied, "a device cannot be deleted");
  if (loc.IsRoot() || !loc.host_name) throw DosError(dos_code::kFileNotFound, "no file");
  const std::string path = loc.HostPath();
  struct stat st {};
  const int look = loc.links_out ? 0 : AT_SYMLINK_NOFOLLOW;
  if (loc.target_name.empty() ||
      fstatat(loc.target_dir->fd(), loc.target_name.c_str(), &st, look) != 0 ||
      !S_ISREG(st.st_mode)) {
    throw DosError(dos_code::kFileNotFound, "no file " + path);
  }
  if (drives_.ReadOnlyDrive(loc.drive) || ReadOnlyFile(st)) {
    throw DosError(dos_code::kPermissionDenied, "read-only " + path);
  }
  // The name goes from the folder that was looked up, whatever its path
  // names by now; a link inside the drive goes itself, not what it leads to.
  if (unlinkat(loc.dir->fd(), loc.host_name->c_str(), 0) != 0) {
    ThrowErrno(errno, "deleting " + path);
  }
}

bool DosFiles::Exists(std::string_view dos_name) noexcept {
  try {
    const Located loc = drives_.Locate(dos_name);
    if (loc.device) return true;
    const std::string* copy = InstalledCopyFor(loc);
    if (loc.IsRoot() || (!loc.host_name && !copy)) return false;
    if (copy) {
      if (!IsHostRegularFile(*copy)) return false;
      close(OpenRegular(*copy, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      return true;
    }
    struct stat st {};
    const int look = loc.links_out ? 0 : AT_SYMLINK_NOFOLLOW;
    if (loc.target_name.empty() ||
        fstatat(loc.target_dir->fd(), loc.target_name.c_str(), &st, look) != 0 ||
        !S_ISREG(st.st_mode)) {
      return false;
    }
    close(OpenEntry(loc, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, false, false));
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<std::string> DosFiles::Snapshot(std::string_view file_spec, bool missing_folder_fails) {
  search_dir_.reset();
  std::size_t cut = file_spec.find_last_of("\\/");
  if (cut == std::string_view::npos && file_spec.size() >= 2 && file_spec[1] == ':') cut = 1;
  const std::string_view pattern =
      cut == std::string_view::npos ? file_spec : file_spec.substr(cut + 1);
  if (pattern.empty() || pattern == "." || pattern == "..") return {};
  Located loc;
  try {
    loc = drives_.Locate(file_spec, true);
  } catch (const DosError& e) {
    // A folder that is not there holds no files.
    if (e.code() == dos_code::kPathNotFound && !missing_folder_fails) return {};
    throw;
  }
  if (loc.device) return {};
  // Only the matches are kept while the folder is read: a folder of a few
  // hundred thousand names is held once, not once listed and once matched.
  std::vector<std::string> names;
  ForEachEntry(*loc.dir, [&](std::string_view name, unsigned char type) {
    if (!SearchCandidate(name, loc.name)) return;
    FolderEntry entry{std::string(name), type};
    if (entry.type == DT_REG || IsFileBeneath(loc.dir, entry))
      names.push_back(std::move(entry.name));
  });
  SortCaseBlind(names);
  search_dir_ = loc.dir;
  search_drive_ = loc.drive;
  return names;
}

std::optional<std::string> DosFiles::FindFirst(std::string_view file_spec,
                                               bool missing_folder_fails) {
  return search_.First(Snapshot(file_spec, missing_folder_fails));
}

std::vector<std::string> DosFiles::FindAll(std::string_view file_spec, bool missing_folder_fails) {
  std::vector<std::string> names = Snapshot(file_spec, missing_folder_fails);
  search_.First({});
  return names;
}

// Entries the listing does not type as regular files: links (followed only
// beneath the drives, anywhere on a ",links" drive) and file systems that
// give no type. Looked at, never opened: a pipe would hang the open.
bool DosFiles::IsFileBeneath(const HostDirRef& dir, const FolderEntry& entry) const {
  if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return false;
  struct stat st {};
  if (drives_.FollowsLinks(dir->drive())) {
    return fstatat(dir->fd(), entry.name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
  }
  try {
    const std::optional<DriveMap::Chased> target = drives_.EntryTarget(dir, entry.name);
    return target && !target->name.empty() && LookAt(*target->dir, target->name, st) &&
           S_ISREG(st.st_mode);
  } catch (const DosError&) {
    return false;  // a loop of links, a folder on the way that went
  }
}

EmptyOutcome DosFiles::EmptyFound(const std::string& name) {
  if (!search_dir_) throw DosError(dos_code::kFileNotFound, "no search made");
  if (drives_.ReadOnlyDrive(search_drive_)) return EmptyOutcome::kReadOnlyDrive;
  const bool follow = drives_.FollowsLinks(search_drive_);
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  std::string path = JoinHost(search_dir_->path(), name);
  // The plain file first, as nearly every match is; a link (ELOOP) is then
  // followed beneath the drives and its target opened the same way.
  int fd = openat(search_dir_->fd(), name.c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    fd = openat(search_dir_->fd(), name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    // Made again meanwhile (a node began a new log): that file is the match.
    if (fd < 0 && errno == EEXIST) fd = openat(search_dir_->fd(), name.c_str(), flags);
  }
  if (fd < 0 && errno == ELOOP && !follow) {
    const std::optional<DriveMap::Chased> target = drives_.EntryTarget(search_dir_, name);
    if (!target || target->name.empty()) return EmptyOutcome::kNotThere;
    path = JoinHost(target->dir->path(), target->name);
    fd = openat(target->dir->fd(), target->name.c_str(), flags);
  }
  if (fd < 0) {
    switch (errno) {
      case EACCES:
      case EPERM:
        return EmptyOutcome::kReadOnlyFile;
      case EROFS:
        return EmptyOutcome::kReadOnlyDrive;
      case ENOENT:
      case ELOOP:
      case ENXIO:  // a socket
        return EmptyOutcome::kNotThere;
      default:
        ThrowErrno(errno, "opening " + path);
    }
  }
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0) ThrowErrno(errno, "looking at " + path);
  if (!S_ISREG(st.st_mode)) return EmptyOutcome::kNotThere;
  if (ReadOnlyFile(st)) return EmptyOutcome::kReadOnlyFile;
  if (st.st_nlink > 1 && !follow) return EmptyOutcome::kHardLinked;
  if (st.st_size != 0 && ftruncate(fd, 0) != 0) ThrowErrno(errno, "emptying " + path);
  return EmptyOutcome::kEmptied;
}

std::optional<std::string> DosFiles::FindNext() { return search_.Next(); }

}  // namespace lk::platform
