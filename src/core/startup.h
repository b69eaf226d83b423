// The program's start-up and its three roads. In this order: the options and
// the text library are loaded, "Initalizing..." shows, the program refuses to
// run without DOS SHARE or a NetWare shell (unless LANTKIT carries NS), the
// toolkit starts, the options file is checked (a missing or foreign one is
// rebuilt through the first-run dialogs), and then the command line decides:
//
//   "/ZeroByte;SPEC" (also "\ZeroByte;", "ZeroByte;", any case, any first
//   word that begins with ZEROBYTE)  the zero-byte utility on SPEC
//   anything else that is not blank the syntax screen, then the end
//   nothing                          the main screen and the main loop
//
// The command tail is taken as DOS passes it: up to the first CR or NUL,
// without its leading blanks, with a..z in capitals. After an error the
// zero-byte utility returns, and the start-up goes on to the syntax screen.
//
// Without a terminal (standard output not a terminal) the zero-byte and
// syntax roads still run; the main screen says in one line that it needs a
// terminal and ends with exit code 1, before the options check could open a
// first-run dialog nobody can answer.
#pragma once

#include <string>
#include <string_view>

#include "base/actions.h"

namespace lk::core {

struct Program;

inline constexpr int kNeedsTerminalExitCode = 1;
inline constexpr std::string_view kNeedsTerminalMessage =
    "Lanternkit needs a terminal for its menus; /ZeroByte;FileSpec runs without one.";

// The tail as the program sees it, from the text the shell passed.
std::string NormalizeCommandTail(std::string_view raw);

enum class Road { kZeroByte, kSyntax, kInteractive };

// Which road a (normalized) tail takes, and the zero-byte pattern: the
// second ";"-separated token of the tail after its leading "/" or "\" (runs of
// ";" count as one; empty when there is none).
Road ChooseRoad(const std::string& tail);
std::string ZeroBytePattern(const std::string& tail);

// Runs the program from its start to its end, which is always a ProgramExit.
[[noreturn]] void RunLanternkit(Program& p);

}  // namespace lk::core
