// Opening the text library for a screen that is about to read its lines. The
// library lives in the program home, which only the options load finds, and
// its open runs under the error trap; so the opening sits here, above both,
// while reading a line needs neither (base/text_library.h).
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::config {

// Leaves the text library open on its channel, for reading only. A library
// that is missing ends the program with a three-line report (exit code 53,
// file not found); one that exists but cannot be opened raises its failure
// with the file kind of the text library.
void OpenTextLibrary(core::Program& p);

}  // namespace lk::config
