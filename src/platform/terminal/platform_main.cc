#include "platform/terminal/platform_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine/program_exit.h"
#include "platform/terminal/cell_encoding.h"
#include "platform/terminal/plain_host.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/wall_clock.h"

namespace lk::platform {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string{} : std::string(value);
}

TerminalEnvironment ReadEnvironment() {
  return {Env("TERM"), Env("COLORTERM"), Env("LC_ALL"),  Env("LC_CTYPE"),
          Env("LANG"), Env("NO_COLOR"),  Env("ESCDELAY")};
}

// Writes all of `bytes`; the errno of a failure, 0 when all went out.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void WriteLine(std::string_view line) {
  std::string out(line);
  out += '\n';
  // A closed pipe or a full disk here (after a terminal session) loses
  // only the copy of the last screen.
  (void)WriteAll(STDOUT_FILENO, out);
}

// The plain lines, written in blocks rather than a line at a time (a
// zero-byte run over 100,000 files makes 200,000 of them), and the first
// failure to write them, which becomes the program's exit code. A closed pipe
// is no failure: its reader wanted no more.
class PlainOutput {
 public:
  ~PlainOutput() { Flush(); }
  PlainOutput() = default;
  PlainOutput(const PlainOutput&) = delete;
  PlainOutput& operator=(const PlainOutput&) = delete;

  void Line(std::string_view line) {
    (buffer_ += line) += '\n';
    if (buffer_.size() >= kBlock) Flush();
  }
  void ErrorLine(std::string_view line) {
    Flush();
    std::string out = "lantkit: ";
    (out += line) += '\n';
    (void)WriteAll(STDERR_FILENO, out);
  }
  void Flush() {
    if (buffer_.empty()) return;
    const int err = failed_ ? 0 : WriteAll(STDOUT_FILENO, buffer_);
    buffer_.clear();
    if (err != 0 && err != EPIPE) failed_ = err;
  }
  // The exit code of a run whose output could not be written: 61 for a full
  // disk or a size limit, 57 for any other failure; 0 when all went out.
  int FailureCode() const {
    if (failed_ == 0) return 0;
    return failed_ == ENOSPC || failed_ == EDQUOT || failed_ == EFBIG ? 61 : 57;
  }
  int failed_errno() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = std::size_t{64} * 1024;
  std::string buffer_;
  int failed_ = 0;
};

// The rows of the last screen down to its last one with text, right-trimmed,
// in the glyphs the locale can show.
std::vector<std::string> FinalRows(const Screen& screen, bool utf8) {
  TerminalCaps caps;
  caps.utf8 = utf8;
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string cells = screen.RowText(r);
    const auto end = cells.find_last_not_of(std::string_view(" \0\xFF", 3));
    cells.resize(end == std::string::npos ? 0 : end + 1);
    std::string line;
    for (char c : cells) line += GlyphFor(static_cast<std::uint8_t>(c), caps).bytes;
    rows.push_back(std::move(line));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// A DOS program's last words stay on the screen when it ends: the exit screen,
// the missing text library report, an error. Here the program's screen is the
// alternate one, which goes when the terminal is given back, so its text is
// written once more onto the terminal's own screen after that.
int RunOnTerminal(std::unique_ptr<TerminalHost> host, const TerminalEnvironment& env,
                  const std::function<int(Machine&)>& program) {
  int code = 0;
  std::vector<std::string> last_rows;
  {
    Machine machine(*host);
    try {
      code = program(machine);
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    last_rows = FinalRows(machine.screen(), LocaleIsUtf8(env));
  }
  host.reset();
  for (const std::string& row : last_rows) WriteLine(row);
  return code;
}

int RunPlain(const TerminalEnvironment& env, const std::function<int(Machine&)>& program,
             std::string no_terminal_cause) {
  PlainOutput output;
  int code = 0;
  {
    PlainHost host([&output](std::string_view line) { output.Line(line); }, LocaleIsUtf8(env),
                   EpochSeconds);
    host.SetErrorSink([&output](std::string_view line) { output.ErrorLine(line); });
    host.SetNoTerminalCause(std::move(no_terminal_cause));
    Machine machine(host);
    host.Attach(machine.screen());
    // The last pending line goes out however the program ends, and before the
    // screen the host follows is gone.
    struct FinishFirst {
      PlainHost& host;
      ~FinishFirst() { host.Finish(); }
    } finish{host};
    try {
      code = program(machine);
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
  }
  output.Flush();
  if (output.FailureCode() == 0) return code;
  output.ErrorLine(std::string("standard output: ") + std::strerror(output.failed_errno()));
  // The run's own failure, where it had one, says more than the lost lines.
  return code != 0 ? code : output.FailureCode();
}

}  // namespace

int RunOnPlatform(const std::function<int(Machine&)>& program) {
  const TerminalEnvironment env = ReadEnvironment();
  try {
    TerminalHost::Options options;
    options.env = env;
    options.full_repaint = Env("LANTKIT_FULL_REPAINT") == "1";
    if (std::unique_ptr<TerminalHost> host = TerminalHost::Open(options)) {
      return RunOnTerminal(std::move(host), env, program);
    }
    // On a terminal, plain mode means terminfo cannot drive it: the sysop is
    // told that, not that there is no terminal.
    std::string cause;
    if (isatty(options.in_fd) && isatty(options.out_fd))
      cause = NoProfileCause(env, options.out_fd);
    return RunPlain(env, program, std::move(cause));
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (...) {
    // Unwound this far, the terminal is given back; the failure goes on.
    throw;
  }
}

}  // namespace lk::platform
