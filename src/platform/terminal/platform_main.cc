#include "platform/terminal/platform_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

void WriteLine(std::string_view line) {
  std::string out(line);
  out += '\n';
  std::string_view rest = out;
  while (!rest.empty()) {
    const ssize_t n = write(STDOUT_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a closed pipe: the reader does not want more
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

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

int RunPlain(const TerminalEnvironment& env, const std::function<int(Machine&)>& program) {
  PlainHost host(WriteLine, LocaleIsUtf8(env), EpochSeconds);
  Machine machine(host);
  host.Attach(machine.screen());
  // The last pending line goes out however the program ends, and before the
  // screen the host follows is gone.
  struct FinishFirst {
    PlainHost& host;
    ~FinishFirst() { host.Finish(); }
  } finish{host};
  try {
    return program(machine);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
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
    return RunPlain(env, program);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (...) {
    // Unwound this far, the terminal is given back; the failure goes on.
    throw;
  }
}

}  // namespace lk::platform
