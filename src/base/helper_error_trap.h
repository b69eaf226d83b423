// The short trap in force while the text-centring helper runs. It is not the
// error trap: a helper failing means the program itself is broken, so it
// writes no log and offers no retry; it shows "Error" and the code on a
// cleared screen and ends the program.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::errors {

// Yellow on blue "Error  N " on a cleared screen; the clock switched off and
// every file closed; the failure's code is the exit code.
[[noreturn]] void HelperErrorTrap(core::Program& p, int code);

}  // namespace lk::errors
