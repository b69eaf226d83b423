// The built-in text viewer: pages through any text file in window 6 with the
// keyboard, clicks on the frame and the mouse wheel, keeping only a sparse
// index of where lines start and reading the visible lines from the file
// again for every page.
//
// A file of any length opens at once: the loading pass reads its first
// megabyte (Esc stops it and leaves), the first page shows, and the index
// goes on filling between keys until the status can say how many lines the
// file has ("Line 12 of 48211+" meanwhile). End reads backwards from the end
// of the file, so the last page never waits for the pass. "Error = 9" means
// the index's memory cannot be had.
//
// Besides its own keys (arrows, PgUp, PgDn, Home, End, Esc), the viewer takes
// the keys of `less` that mean nothing else here: Space and b page, g and G
// go to the top and the end, q leaves, / and ? find a text forwards and
// backwards (case-blind, every match on the page highlighted), n and N find
// it again. A search reads the file in blocks and Esc stops it.
//
// Every byte of the file shows as its CP437 glyph in a screen cell, control
// characters and escape sequences included: nothing the file holds ever acts
// on the terminal.
//
// An empty file (or a device such as NUL) has no lines: the viewer shows an
// empty page whose status reads "Line 0 of 0", and no key moves it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "utilities/line_index.h"

namespace lk::core {
struct Program;
}

namespace lk::platform {
class Screen;
}  // namespace lk::platform

namespace lk::utilities {

inline constexpr int kViewerWindow = 6;
// A channel of its own: the file stays open on it while the viewer runs, and
// the caller's channels are left as they are.
inline constexpr int kViewerChannel = 30;
// The loading pass reads this much before the first page shows.
inline constexpr std::int64_t kLoadingPassBytes = 1024 * 1024;
// Its blocks, small enough that Esc is seen soon on a slow share.
inline constexpr std::size_t kLoadBlockSize = 64 * 1024;
// The wheel scrolls this many lines a notch.
inline constexpr int kWheelLines = 3;

// Shows the file (a DOS path, passed upper-cased) until Esc or a right click.
void ViewTextFile(core::Program& p, std::string file_name);

// Clears the screen and says the file is missing; leaves the clock off.
void ReportMissingFile(core::Program& p, std::string file_name);

// The viewer's error box, drawn straight onto the screen over rows 9 to 15:
// "Not Enough Memory" for code 7, otherwise "Error =" and the code.
void DrawLoadErrorBox(platform::Screen& s, std::string_view file_name, int code);

}  // namespace lk::utilities
