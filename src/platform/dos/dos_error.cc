/*
 * Turns host errno values into the program's error numbers, and those numbers into words. Two
 * constant tables are searched from the top, one from errno to number, the other from number to
 * text. A host failure goes through ThrowErrno, which looks up the number, joins the failed
 * operation to the host's own wording and throws both as a DosError. CauseText stands apart from
 * that path: it needs only a number, not the exception.
 */
#include "platform/dos/dos_error.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace lk::platform {

namespace {

struct ErrnoRow {
  int err;
  int code;
};

// Grouped by the program's number. Lock conflicts (EAGAIN) count as permission
// denied: on DOS another node holding a file locked gives exactly that, and
// the error trap retries it.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOMEM, dos_code::kOutOfMemory},
    {E2BIG, dos_code::kOutOfMemory},
    {EBADF, dos_code::kBadChannel},
    {ENOENT, dos_code::kFileNotFound},
    {EIO, dos_code::kDeviceIo},
    {EEXIST, dos_code::kFileExists},
    {ENOSPC, dos_code::kDiskFull},
    {EDQUOT, dos_code::kDiskFull},
    {EFBIG, dos_code::kDiskFull},
    {EINVAL, dos_code::kBadFileName},
    {EILSEQ, dos_code::kBadFileName},
    {EMFILE, dos_code::kTooManyFiles},
    {ENFILE, dos_code::kTooManyFiles},
    {EACCES, dos_code::kPermissionDenied},
    {EPERM, dos_code::kPermissionDenied},
    {EROFS, dos_code::kPermissionDenied},
    {ETXTBSY, dos_code::kPermissionDenied},
    {EBUSY, dos_code::kPermissionDenied},
    {EAGAIN, dos_code::kPermissionDenied},
    {ENODEV, dos_code::kDiskNotReady},
    {ENXIO, dos_code::kDiskNotReady},
    {ENOMEDIUM, dos_code::kDiskNotReady},
    {ESTALE, dos_code::kDiskNotReady},
    {ENOTCONN, dos_code::kDiskNotReady},
    {EHOSTDOWN, dos_code::kDiskNotReady},
    {EHOSTUNREACH, dos_code::kDiskNotReady},
    {ETIMEDOUT, dos_code::kDiskNotReady},
    {EUCLEAN, dos_code::kDiskMedia},
    {EBADMSG, dos_code::kDiskMedia},
    {EMEDIUMTYPE, dos_code::kDiskMedia},
    {EISDIR, dos_code::kPathFileAccess},
    {ENOEXEC, dos_code::kPathFileAccess},
    {ENOTDIR, dos_code::kPathNotFound},
    {ENAMETOOLONG, dos_code::kPathNotFound},
    {ELOOP, dos_code::kPathNotFound},
};

// Without detail the colon is left out too, so code 7 alone gives "DOS error 7".
std::string Message(int code, const std::string& detail) {
  std::string m = "DOS error " + std::to_string(code);
  if (!detail.empty()) m += ": " + detail;
  return m;
}

// The failures a report can meet, in its words.
struct Cause {
  int code;
  std::string_view text;
};
// A number without a row here is still reported, only without words: 63 comes out as "error 63".
constexpr Cause kCauses[] = {
    {dos_code::kOutOfMemory, "out of memory"},
    {dos_code::kFileNotFound, "file not found"},
    {dos_code::kDeviceIo, "input/output error"},
    {dos_code::kDiskFull, "disk full"},
    {dos_code::kBadFileName, "bad file name"},
    {dos_code::kTooManyFiles, "too many open files"},
    {dos_code::kPermissionDenied, "permission denied"},
    {dos_code::kDiskNotReady, "drive not mapped or not ready"},
    {dos_code::kDiskMedia, "damaged medium"},
    {dos_code::kPathFileAccess, "not a file"},
    {dos_code::kPathNotFound, "path not found"},
    {dos_code::kDeviceUnavailable, "device unavailable"},
    {dos_code::kBadChannel, "bad file channel"},
};

}  // namespace

std::string CauseText(int code) {
  for (const Cause& c : kCauses) {
    if (c.code == code) return std::string(c.text) + " (error " + std::to_string(code) + ")";
  }
  return "error " + std::to_string(code);
}

// The message is built from the members, since the detail parameter has already been moved from.
// This relies on message_ being declared last in the class, as members are initialised in
// declaration order.
DosError::DosError(int code, std::string detail)
    : code_(code), detail_(std::move(detail)), message_(Message(code_, detail_)) {}

int DosCodeFromErrno(int err) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.err == err) return row.code;
  }
  // Also reached for an err of 0, so a result of 57 does not prove that the host reported EIO.
  return dos_code::kDeviceIo;
}

// ENOENT with "opening X" throws code 53 with the detail "opening X: " followed by the host's text
// for ENOENT.
void ThrowErrno(int err, const std::string& what) {
  throw DosError(DosCodeFromErrno(err), what + ": " + std::strerror(err));
}

}  // namespace lk::platform
