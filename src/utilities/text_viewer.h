// The built-in text viewer: pages through any text file in window 6 with the
// keyboard and clicks on the frame, keeping only where each line starts and
// reading the visible lines from the file again for every page.
//
// The line start table holds the byte offset of each line, up to 16384
// lines. A line ends at CR LF, LF or a lone CR, the same rule the file layer's
// line input follows, and the last line may have no end at all; the table
// records where each line truly starts, so files written on this host (LF)
// page as exactly as DOS ones (CR LF). A file of more lines is refused with
// error 9, as a full table is.
//
// Every byte of the file shows as its CP437 glyph in a screen cell, control
// characters and escape sequences included: nothing the file holds ever acts
// on the terminal.
//
// An empty file (or a device such as NUL) has no lines: the viewer shows an
// empty page whose status reads "Line 0 of 0", and no key moves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lk::core {
struct Program;
}

namespace lk::platform {
class DosFiles;
class Screen;
}  // namespace lk::platform

namespace lk::utilities {

inline constexpr int kViewerWindow = 6;
// A channel of its own: the file stays open on it while the viewer runs, and
// the caller's channels are left as they are.
inline constexpr int kViewerChannel = 30;
inline constexpr int kMaxViewerLines = 16384;
// The failure a full line table raises.
inline constexpr int kLineTableFull = 9;
// The loading pass reads the file in blocks of this size.
inline constexpr std::size_t kLoadBlockSize = 256 * 1024;

// Shows the file (a DOS path, passed upper-cased) until Esc or a right click.
void ViewTextFile(core::Program& p, std::string file_name);

// Clears the screen and says the file is missing; leaves the clock off.
void ReportMissingFile(core::Program& p, std::string file_name);

// Where each line of the file starts, and how long the file was when read.
struct LineTable {
  std::vector<std::int64_t> starts;  // starts[k] is the offset of line k + 1
  std::int64_t length = 0;
};

// The loading pass over the file open on `channel`: one sequential read in
// blocks of `block_size` bytes. A line beyond kMaxViewerLines raises
// kLineTableFull; read failures raise their own code.
LineTable LoadLineTable(platform::DosFiles& files, int channel,
                        std::size_t block_size = kLoadBlockSize);

// The viewer's error box, drawn straight onto the screen over rows 9 to 15:
// "Not Enough Memory" for code 7, otherwise "Error =" and the code.
void DrawLoadErrorBox(platform::Screen& s, std::string_view file_name, int code);

}  // namespace lk::utilities
