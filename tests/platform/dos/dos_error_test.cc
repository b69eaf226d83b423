/*
 * Pins down how host errno values turn into DOS error numbers and how the exception carries them.
 * DosCodeFromErrno does the mapping, and ThrowErrno uses the same numbers when it raises a
 * DosError with the caller's detail text. Several host conditions share one number, so the mapping
 * cannot be reversed.
 */
#include "platform/dos/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace lk::platform {
namespace {

// One row of the expected mapping; the name serves the failure message alone.
struct ErrnoCase {
  int err;
  const char* name;
  int code;
};

// Written out independently of the table under test: each row is a host
// condition and the number the program must see for it.
constexpr ErrnoCase kCases[] = {
    {ENOENT, "ENOENT missing file", 53},
    {ENOTDIR, "ENOTDIR file on the way", 76},
    {ENAMETOOLONG, "ENAMETOOLONG path too long", 76},
    {ELOOP, "ELOOP link loop", 76},
    {EACCES, "EACCES permission", 70},
    {EPERM, "EPERM not permitted", 70},
    {EROFS, "EROFS read-only file system", 70},
    {EAGAIN, "EAGAIN locked", 70},
    {EBUSY, "EBUSY busy", 70},
    {ETXTBSY, "ETXTBSY text busy", 70},
    {EISDIR, "EISDIR folder as file", 75},
    {ENOEXEC, "ENOEXEC not a program", 75},
    {EINVAL, "EINVAL bad name", 64},
    {EILSEQ, "EILSEQ bad name bytes", 64},
    {ENOSPC, "ENOSPC disk full", 61},
    {EDQUOT, "EDQUOT quota", 61},
    {EFBIG, "EFBIG file too large", 61},
    {EMFILE, "EMFILE process files", 67},
    {ENFILE, "ENFILE system files", 67},
    {EBADF, "EBADF bad descriptor", 52},
    {ENOMEM, "ENOMEM out of memory", 7},
    {E2BIG, "E2BIG arguments too big", 7},
    {EIO, "EIO i/o error", 57},
    {EUCLEAN, "EUCLEAN damaged file system", 72},
    {EBADMSG, "EBADMSG damaged data", 72},
    {EMEDIUMTYPE, "EMEDIUMTYPE wrong medium", 72},
    {ENOMEDIUM, "ENOMEDIUM no medium", 71},
    {ENODEV, "ENODEV device gone", 71},
    {ENXIO, "ENXIO no such device", 71},
    {ESTALE, "ESTALE stale network handle", 71},
    {ENOTCONN, "ENOTCONN not connected", 71},
    {EHOSTDOWN, "EHOSTDOWN host down", 71},
    {EHOSTUNREACH, "EHOSTUNREACH unreachable", 71},
    {ETIMEDOUT, "ETIMEDOUT timed out", 71},
    {EEXIST, "EEXIST already there", 58},
    {EPROTO, "EPROTO unlisted", 57},
};

// The last row stands for any errno without a number of its own: EPROTO falls back to 57, the same
// number as EIO. A new mapping needs its own row here, as an unlisted value would otherwise pass
// unnoticed.
TEST(DosErrorTest, EveryHostConditionHasItsNumber) {
  for (const ErrnoCase& c : kCases) {
    EXPECT_EQ(DosCodeFromErrno(c.err), c.code) << c.name;
  }
}

// The colon belongs to the detail, so an error without one reads "DOS error 70" with nothing after
// the number.
TEST(DosErrorTest, MessageNamesTheNumberAndTheDetail) {
  const DosError e(53, "no file LANTKIT.OPT");
  EXPECT_EQ(e.code(), 53);
  EXPECT_STREQ(e.what(), "DOS error 53: no file LANTKIT.OPT");
  EXPECT_STREQ(DosError(70).what(), "DOS error 70");
}

TEST(DosErrorTest, ThrowErrnoCarriesTheMappedNumber) {
  try {
    ThrowErrno(ENOSPC, "writing LANTKIT.ERR");
    // Reached only if ThrowErrno returns; without it the test would pass with no exception raised.
    FAIL() << "no exception";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 61);
    // The detail is merely searched for, which leaves the wording around it free to change.
    EXPECT_NE(std::string(e.what()).find("writing LANTKIT.ERR"), std::string::npos);
  }
}

}  // namespace
}  // namespace lk::platform
