// The error trap: where every failure of a file, device or memory operation
// ends that an operation does not handle itself. The trap names the failing
// file (from ErrorFileKind), appends a report to the error log "LANTKIT.ERR"
// in the current node's directory (or the root of the current drive), shows
// the failure in a red "Error!" box and ends the program with the failure's
// code as its exit code.
//
// One failure is different: permission denied (70), typically a file another
// node holds, is retried every 5 seconds up to 40 times before the program
// gives up (with exit code 70, its window left on the screen). The retry repeats the open that
// failed, not the whole operation: opens that may meet a locked file go through OpenGuarded, which
// hands a permission-denied failure to the trap in force and opens again when the trap says so. A
// permission-denied failure from anything else repeats the whole operation that runs under the
// trap.
//
// The trap is entered, not called: UnderTrap runs an operation with a trap
// instance in force and receives every numbered failure raised inside it
// that nothing handled before. There are two instances, A and B, each with its
// own retry count; the innermost UnderTrap decides which one is in force.
//
// The error log is a text file of CR LF lines, always appended to and shared
// with every other opener. A report looks like this:
//
//   ***************************************************************
//   04-17-94 (21:05) Lanternkit v1.0
//   File not found:
//     Error Code 0:66
//
// (the header only while the instance's retry count is 0 or 1).
#pragma once

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "base/error_state.h"
#include "base/program.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"

namespace lk::errors {

inline constexpr int kLogChannel = 5;
inline constexpr int kMaxRetries = 40;
inline constexpr double kRetrySeconds = 5;
inline constexpr double kReportSeconds = 10;

// The name the trap gives the file ErrorFileKind says was being opened.
std::string FailingFileName(const core::Program& p);

// "Error Code 0:" followed by ErrorLocation.
std::string CodeLine(const core::Program& p);

// The two message lines for a failure code other than 70, as the trap fills
// ErrorLines. `line2_before` is what line 2 held, which code 68 keeps.
struct TrapMessage {
  std::string line1;
  std::string line2;
};
TrapMessage MessageFor(core::Program& p, TrapInstance instance, int code,
                       const std::string& line2_before);

// Entered with the code of a failure. Returns only when the failure was a
// permission denied that is to be tried again; every other way out ends the
// program.
void ErrorTrap(core::Program& p, TrapInstance instance, int code);

// For a failure the program lives through (a command interpreter that does
// not start): appends to the error log what the trap in force would log for
// `code`, header included while its retry count is 0 or 1, and returns (a
// permission denied as one line, without retries). A log that
// cannot be written costs nothing more: the caller tells the sysop anyway.
void LogFailure(core::Program& p, int code);

// The red "Error!" box the trap draws straight onto the screen, rows 10 to 17,
// columns 10 to 69.
void ErrorFrame(platform::Screen& s);

// Makes `instance` the trap in force for the lifetime of the scope.
class TrapScope {
 public:
  TrapScope(core::Program& p, TrapInstance instance) : p_(p), before_(p.errors.active) {
    p.errors.active = instance;
  }
  ~TrapScope() { p_.errors.active = before_; }
  TrapScope(const TrapScope&) = delete;
  TrapScope& operator=(const TrapScope&) = delete;

 private:
  core::Program& p_;
  TrapInstance before_;
};

// Runs `operation` with `instance` in force. A numbered failure that escapes
// it enters the trap; after a permission-denied delay the operation runs
// again from its start.
template <class F>
decltype(auto) UnderTrap(core::Program& p, TrapInstance instance, F&& operation) {
  const TrapScope scope(p, instance);
  for (;;) {
    try {
      return operation();
    } catch (const platform::DosError& e) {
      ErrorTrap(p, instance, e.code());
    } catch (const std::bad_alloc&) {
      ErrorTrap(p, instance, platform::dos_code::kOutOfMemory);
    }
  }
}

// DosFiles::Open under the trap in force: a permission-denied failure is
// handed to the trap, and the same open runs again when the trap returns.
// Other failures go on to the caller.
void OpenGuarded(core::Program& p, int channel, std::string_view dos_name, platform::OpenMode mode,
                 platform::Access access, int record_length = 128);
// The same for DosFiles::OpenIfExists: false when there is no such file.
bool OpenGuardedIfExists(core::Program& p, int channel, std::string_view dos_name,
                         platform::OpenMode mode, platform::Access access, int record_length = 128);

}  // namespace lk::errors
