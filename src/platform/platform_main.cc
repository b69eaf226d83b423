/*
 * Runs the program on a Machine over a terminal host, or over a plain line-writing host when no
 * terminal can be opened. The environment is read once and serves both choices. An exit thrown
 * anywhere in the program becomes the return value here, just like a normal return.
 */
#include "platform/platform_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/plain_host.h"
#include "platform/program_exit.h"
#include "platform/terminal_host.h"
#include "platform/wall_clock.h"

namespace lk::platform {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string{} : std::string(value);
}

TerminalEnvironment ReadEnvironment() {
  return {Env("TERM"), Env("COLORTERM"), Env("LC_ALL"), Env("LC_CTYPE"), Env("LANG")};
}

// write may accept only part of the line, so the loop drops what went out and sends the rest; an
// interrupted call is repeated.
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

int RunOnTerminal(TerminalHost& host, const std::function<int(Machine&)>& program) {
  Machine machine(host);
  return program(machine);
}

int RunPlain(const TerminalEnvironment& env, const std::function<int(Machine&)>& program) {
  PlainHost host(WriteLine, LocaleIsUtf8(env), EpochSeconds);
  // The Machine keeps a reference to the host, so the host is declared first and destroyed last.
  Machine machine(host);
  host.Attach(machine.screen());
  const int code = program(machine);
  host.Finish();
  return code;
}

}  // namespace

int RunOnPlatform(const std::function<int(Machine&)>& program) {
  const TerminalEnvironment env = ReadEnvironment();
  try {
    TerminalHost::Options options;
    options.env = env;
    options.full_repaint = Env("LANTKIT_FULL_REPAINT") == "1";
    if (std::unique_ptr<TerminalHost> host = TerminalHost::Open(options)) {
      return RunOnTerminal(*host, program);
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
