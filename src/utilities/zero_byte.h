// The zero-byte utility of the command line: every ordinary file that the
// pattern matches is emptied to zero bytes and reported on the screen,
// and the program ends: exit code 0 when files were processed, 5 when nothing
// matched. After an error it shows an alert, records the failure's code and
// returns to its caller, which then ends through the syntax screen with that
// code.
//
// Each file is emptied in place, never deleted and made again: a node's
// program that holds its log open goes on writing into the same file (a new
// file of the same name would leave its writes in a deleted one), and the file
// keeps its owner, group and permissions. A read-only file (or one on a
// read-only drive, or one that other hard links reach) keeps its contents;
// its rows still appear, the second saying it was not emptied and why, and
// the run goes on, as the delete-and-recreate of DOS left such a file as it
// was; the run then ends with 70 instead of 0. Each match is opened through
// the searched folder's descriptor, never through its path again.
//
// All names are collected before the first file is touched, and every match
// is processed however many there are. Without a terminal (cron) the same
// rows come out as plain lines.
#pragma once

#include <cstdint>
#include <string>

namespace lk::core {
struct Program;
}

namespace lk::utilities {

inline constexpr int kZeroByteChannel = 1;
inline constexpr int kZeroByteNoMatchExitCode = 5;
// Every match was tried and at least one was left as it was (read-only, on a
// read-only drive, reached by other links): permission denied.
inline constexpr int kZeroByteNotEmptiedExitCode = 70;
inline constexpr std::int16_t kZeroByteLocation = 3;

void ZeroByteFiles(core::Program& p, std::string pattern);

}  // namespace lk::utilities
