// The numbered file channels (1..255) of the program, on the drives of a
// DriveMap. Each operation opens what it needs on its channel and closes it
// again; "close all files" closes every channel.
//
// Sharing: opens never take locks (deny none), as the package's programs all
// share their files, possibly across bulletin-board nodes. Each read and
// write of a record holds a lock on exactly its bytes for that one call
// (record_lock.h), so instances of the program never see each other's
// records half written. A lock that stays taken is waited for about a second
// (kLockWait); then the call goes ahead without it.
//
// Open modes and what a missing file does:
//   kBinary  bytes at any offset          created when missing
//   kRandom  records of a fixed length    created when missing
//   kAppend  lines added at the end       created when missing
//   kOutput  lines into an emptied file   created when missing
//   kInput   sequential lines             missing: 53
// A file that does not exist yet is created with its last component in
// capitals; an existing one is reused under its host name.
//
// Read-only is the owner-write permission bit being clear, for every user,
// root included: the layer checks it itself, so opening such a file for
// writing, or deleting it, fails with 70 as on DOS. A drive mapped ",ro"
// refuses every write the same way. A folder or any non-regular file is never
// opened as a file (75); pipes and devices are not even opened for a look.
//
// Device names: NUL, CON, PRN, AUX, COM1-4 and LPT1-3 all act as the null
// device here: writes vanish, reads find an empty file. None of them reaches
// the terminal or a host device.
//
// Installed copies: a file the program ships outside the drives (its text
// library under the installation's data folder) can stand in for a file of
// the same bare name that a folder lacks, for reading only: the exists test
// and reading opens (sequential input, binary or random without write-only
// access) find the copy, and the channel refuses writes (70). Deleting,
// listing and every writing open see only the folder itself, so a sysop's
// own copy placed there always wins and nothing is ever written outside the
// drives.
//
// Offsets are 0-based; records are numbered from 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_search.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_folder.h"
#include "platform/dos/record_lock.h"

namespace lk::platform {

// What emptying one match of a directory search came to. Every outcome but
// kEmptied leaves the file as it was.
enum class EmptyOutcome {
  kEmptied,
  kReadOnlyFile,   // its owner-write bit is clear, or the host refuses writing
  kReadOnlyDrive,  // mapped ",ro", or a read-only file system
  kHardLinked,     // another name (perhaps outside the drive) reaches the same file
  kNotThere,       // no longer a file of the drive: gone, a link leading out, a pipe
};

enum class OpenMode { kBinary, kRandom, kInput, kAppend, kOutput };
// kDefault is an open without a stated access: read-write where the file and
// drive allow writing, read-only otherwise (so re-creating a read-only file
// leaves it as it was instead of failing).
enum class Access { kRead, kWrite, kReadWrite, kDefault };

inline constexpr int kMaxChannel = 255;
inline constexpr int kMaxRecordLength = 32767;
// Longer lines come back in pieces of this size, as a string could hold no more.
inline constexpr std::size_t kMaxLineLength = 32767;

class DosFiles {
 public:
  // The drive map must outlive this object.
  explicit DosFiles(const DriveMap& drives);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // 52 bad channel number, 55 channel already open, 59 bad record length;
  // 53, 64, 70, 71, 75, 76 ... from the path and the host.
  void Open(int channel, std::string_view dos_name, OpenMode mode, Access access,
            int record_length = 128);
  // As Open, but a missing file is left missing: false, and the channel stays
  // closed. For a look that must leave the folder as it was.
  bool OpenIfExists(int channel, std::string_view dos_name, OpenMode mode, Access access,
                    int record_length = 128);
  void Close(int channel) noexcept;
  void CloseAll() noexcept;
  // How long the channels opened from now on wait for a record lock that
  // another open of the file holds.
  void SetLockWait(std::chrono::microseconds wait) { lock_wait_ = wait; }
  bool IsOpen(int channel) const;

  // Operations on a channel that is not open give 52; one the mode does not
  // allow 54; a write on a read-only channel or a read on a write-only one 70.
  void Seek(int channel, std::int64_t offset);  // negative: 63
  std::int64_t Position(int channel);
  std::int64_t Length(int channel);
  // Always n bytes: zeros past the end; the position moves on by n. The read
  // holds a shared lock on the n bytes, so a write of ours is never seen in
  // part. A read of up to a record's size is also repeated until two reads
  // agree, for programs that write without a lock.
  std::string Read(int channel, std::size_t n);
  // As Read, for text that is no record (a file paged, searched or counted
  // by the viewer): one plain read, no lock and no second read. A line that
  // another program writes meanwhile may come back half written; the next
  // read of it shows it as it then stands.
  std::string ReadText(int channel, std::size_t n);
  // The read of a read-change-write on a channel open for reading and
  // writing: as Read, under an exclusive lock on the n bytes that stays held
  // until the next write on the channel (which goes out under it) or its
  // close, so no other instance of ours reads or writes the record in
  // between. Nothing may wait for the sysop before that write.
  std::string ReadForUpdate(int channel, std::size_t n);
  void Write(int channel, std::string_view bytes);  // a short write: 61
  // Ends the file of a binary or random channel at its position, as a DOS
  // write of zero bytes does.
  void Truncate(int channel);
  // Record n (from 1) of a random channel; zeros past the end.
  std::string GetRecord(int channel, std::int64_t record);
  // The same as the read of a read-change-write (see ReadForUpdate).
  std::string GetRecordForUpdate(int channel, std::int64_t record);
  // Writes one whole record, zero-padded to the record length; longer: 59.
  void PutRecord(int channel, std::int64_t record, std::string_view bytes);
  // Next line without its end (CR LF, LF or a lone CR); false at end of file.
  bool LineInput(int channel, std::string& line);
  bool AtEnd(int channel);
  void PrintLine(int channel, std::string_view text);  // text + CR LF

  // Deletes a file: 53 missing (or a folder), 70 read-only or on a read-only
  // drive or a device, 64 wildcards.
  void Kill(std::string_view dos_name);
  // Whether the name can be opened for reading right now: a regular file that
  // opens, or a device. Never prompts, never raises.
  bool Exists(std::string_view dos_name) noexcept;

  // The host file that stands in for `bare_name` (any letter case) where a
  // folder has none.
  void AddInstalledCopy(std::string bare_name, std::string host_path);

  // Directory search over a sorted snapshot: bare host names of the ordinary
  // files a pattern matches. A folder on the way that does not exist
  // simply matches nothing, unless `missing_folder_fails` (then 76, as a
  // path that cannot be one does); a malformed pattern or an unmapped drive
  // raises its error.
  std::optional<std::string> FindFirst(std::string_view file_spec,
                                       bool missing_folder_fails = false);
  std::optional<std::string> FindNext();
  // The whole search at once, in the same order, handed over rather than
  // copied; the search's folder stays the one EmptyFound works in.
  std::vector<std::string> FindAll(std::string_view file_spec, bool missing_folder_fails = false);

  // Empties, in place, a file the last directory search returned, through
  // that search's folder descriptor: opened without following a link that
  // was not there when the folder was listed (O_NOFOLLOW, O_NONBLOCK), looked
  // at through the descriptor (a regular file, writable, one link only off a
  // ",links" drive), cut with ftruncate on it. A file gone since the listing
  // is made again, empty, as DOS made it. Host failures (an I/O error, a full
  // disk) raise their DosError.
  EmptyOutcome EmptyFound(const std::string& name);

 private:
  struct Channel;
  Channel& Get(int channel);
  Channel& GetFor(int channel, bool writing);
  bool OpenChannel(int channel, std::string_view dos_name, OpenMode mode, Access access,
                   int record_length, bool create_missing);
  int OpenHostFile(const Located& loc, Channel& ch, Access access);
  // The installed copy that a missing file of this location reads as.
  const std::string* InstalledCopyFor(const Located& loc) const;
  bool IsFileBeneath(const HostDirRef& dir, const FolderEntry& entry) const;
  // The sorted matches of a search; sets the search's folder.
  std::vector<std::string> Snapshot(std::string_view file_spec, bool missing_folder_fails);
  // Offsets below 0 write at the descriptor's own position (append, output).
  static std::size_t ReadAt(Channel& ch, std::int64_t at, char* out, std::size_t n);
  static std::string ReadRecordAt(Channel& ch, std::size_t n);
  static void WriteAt(Channel& ch, std::int64_t at, std::string_view bytes);
  static std::int64_t RecordOffset(const Channel& ch, std::int64_t record);
  static int PeekByte(Channel& ch);  // -1 at the end

  const DriveMap& drives_;
  std::array<std::unique_ptr<Channel>, kMaxChannel + 1> channels_;
  DirSearch search_;
  // The folder of the last directory search, held open for its names.
  HostDirRef search_dir_;
  char search_drive_ = 'C';
  struct InstalledCopy {
    std::string bare_name;
    std::string host_path;
  };
  std::vector<InstalledCopy> installed_;
  std::chrono::microseconds lock_wait_ = kLockWait;
};

}  // namespace lk::platform
