// The end of the program. Ending is an exception carrying the exit code, so
// that every end unwinds through the owners of the terminal and the files, and
// tests can run a whole session and look at how it ended.
#pragma once

#include <exception>

namespace lk::platform {

struct ProgramExit : std::exception {
  explicit ProgramExit(int exit_code) : code(exit_code) {}
  const char* what() const noexcept override { return "program exit"; }
  int code;
};

[[noreturn]] inline void EndProgram(int code) { throw ProgramExit(code); }

}  // namespace lk::platform
