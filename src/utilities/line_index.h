// Where the lines of a text file start, for a viewer that must open a file of
// any length at once: a sparse index of line starts, filled by a pass that
// reads the file from the start in blocks and can stop between any two, and
// walks from any known line start to the lines just after or before it.
//
// A line ends at CR LF, LF or a lone CR, the same rule the file layer's line
// input follows, and the last line may have no end at all. A line therefore
// starts at offset 0 and right after each end that is not the file's last
// byte; a walk backwards finds the same starts as the pass going forwards.
//
// The index keeps the start of every `spacing`-th line (lines 1,
// spacing + 1, 2 * spacing + 1, ...) and no more than kMaxIndexMarks of them:
// when it is full, every other mark goes and the spacing doubles, so its
// memory is fixed (half a megabyte) whatever the file holds. The number of a
// line the pass has passed is then its nearest mark's plus a short count.
//
// Every read is clamped to the length the file had when the index was made:
// a log that grows meanwhile shows as it was, and one cut shorter reads as
// zeros, never beyond what the index knows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::platform {
class DosFiles;
}

namespace lk::utilities {

inline constexpr std::size_t kMaxIndexMarks = 64 * 1024;
inline constexpr std::int64_t kFirstMarkSpacing = 16;
// The pass and the walks read blocks of this size.
inline constexpr std::size_t kIndexBlockSize = 256 * 1024;
// The failure raised when the index's memory cannot be had.
inline constexpr int kIndexUnavailable = 9;

// The pass's state between two blocks.
struct LineScan {
  bool at_line_start = true;  // the next byte, if there is one, starts a line
  bool after_cr = false;      // a CR ended the last block: a leading LF is its pair
};

struct LineIndex {
  std::int64_t length = 0;  // the file's length when the index was made
  std::int64_t spacing = kFirstMarkSpacing;
  std::vector<std::int64_t> marks;  // marks[i]: the start of line i * spacing + 1
  std::int64_t scanned = 0;         // bytes the pass has read from the start
  std::int64_t lines = 0;           // lines that start before `scanned`
  LineScan scan;
  std::size_t block_size = kIndexBlockSize;

  bool Complete() const { return scanned >= length; }
};

// An empty index for a file of `length` bytes, its marks' memory taken at
// once; raises kIndexUnavailable when it cannot be had.
LineIndex MakeLineIndex(std::int64_t length, std::size_t block_size = kIndexBlockSize);

// Calls `on_start(offset)` for every line that starts in `block`, which
// begins at file offset `base`, carrying the state across blocks.
template <typename OnStart>
void ScanLineStarts(std::string_view block, std::int64_t base, LineScan& scan, OnStart&& on_start);

// The pass: reads on from where it stands, one block (the last may be
// shorter); returns false when the file was already read to its end.
bool ScanNextBlock(platform::DosFiles& files, int channel, LineIndex& index);

// The number (from 1) of the line that starts at `start`, once the pass has
// read past it; empty before.
std::optional<std::int64_t> LineNumberAt(platform::DosFiles& files, int channel,
                                         const LineIndex& index, std::int64_t start);

// The starts of up to `count` lines after the line starting at `start`, in
// order; fewer where the file ends.
std::vector<std::int64_t> StartsAfter(platform::DosFiles& files, int channel,
                                      const LineIndex& index, std::int64_t start,
                                      std::size_t count);

// The starts of up to `count` lines before `start` (a line start, or the
// file's length for the lines before its end), nearest first.
std::vector<std::int64_t> StartsBefore(platform::DosFiles& files, int channel,
                                       const LineIndex& index, std::int64_t start,
                                       std::size_t count);

// The start of the line that holds byte `at` (at most the file's length).
std::int64_t StartOfLineAt(platform::DosFiles& files, int channel, const LineIndex& index,
                           std::int64_t at);

// The file's bytes [from, from + n), cut at the file's length.
std::string ReadClamped(platform::DosFiles& files, int channel, const LineIndex& index,
                        std::int64_t from, std::size_t n);

// --- template definition -----------------------------------------------------

namespace line_index_detail {
std::size_t Find(std::string_view block, std::size_t from, char byte);
}

template <typename OnStart>
void ScanLineStarts(std::string_view block, std::int64_t base, LineScan& scan, OnStart&& on_start) {
  using line_index_detail::Find;
  const std::size_t n = block.size();
  std::size_t p = 0;
  if (scan.after_cr && n > 0) {
    if (block[0] == '\n') p = 1;
    scan.after_cr = false;
  }
  // The next LF and the next CR are each searched for again only once the
  // scan has passed them, so every byte is looked at once for each.
  std::size_t lf = Find(block, p, '\n');
  std::size_t cr = Find(block, p, '\r');
  while (p < n) {
    if (scan.at_line_start) {
      on_start(base + static_cast<std::int64_t>(p));
      scan.at_line_start = false;
    }
    if (lf < p) lf = Find(block, p, '\n');
    if (cr < p) cr = Find(block, p, '\r');
    const std::size_t end = lf < cr ? lf : cr;
    if (end == n) return;  // the line goes on in the next block
    scan.at_line_start = true;
    p = end + 1;
    if (end == cr) {
      if (p == n) {
        scan.after_cr = true;
      } else if (block[p] == '\n') {
        ++p;
      }
    }
  }
}

}  // namespace lk::utilities
