// The program's numbered errors. Every failure of a file, device, child
// program or memory request below the program is raised as one exception type
// carrying the runtime error number the program's error trap knows (53 file not
// found, 70 permission denied, ...); that number is also the exit code when the
// trap ends the program. Host failures reach these numbers through one table,
// DosCodeFromErrno, so the same host condition always gives the same number.
#pragma once

#include <exception>
#include <string>

namespace lk::platform {

// The numbers the program distinguishes, plus the few the file layer raises
// for misuse of a channel (bad mode, record, length, channel already open).
namespace dos_code {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kBadChannel = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kBadRecordLength = 59;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos_code

class DosError : public std::exception {
 public:
  // what() reads "DOS error N: detail" (or "DOS error N" without detail).
  explicit DosError(int code, std::string detail = {});
  int code() const noexcept { return code_; }
  const std::string& detail() const noexcept { return detail_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string detail_;
  std::string message_;
};

// The one mapping from host errno values to the program's numbers. Conditions
// without a row of their own are device I/O errors (57).
int DosCodeFromErrno(int err);

// A failure's number as a one-line report names its cause:
// "path not found (error 76)", or "error N" for a number without words.
std::string CauseText(int code);

// Raises DosCodeFromErrno(err) with the failing operation and errno text as
// detail.
[[noreturn]] void ThrowErrno(int err, const std::string& what);

}  // namespace lk::platform
