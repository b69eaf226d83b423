// Finding a text in a file of any length, case-blind, one block at a time so
// that the caller can look at the keyboard between blocks and stop. A search
// goes forwards from an offset, or backwards for the last match that starts
// before one; the text holds no line end, so a match never spans two lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utilities/line_index.h"

namespace lk::platform {
class DosFiles;
}

namespace lk::utilities {

struct TextSearch {
  std::string folded;  // the text, letters folded to lower case
  bool forward = true;
  std::int64_t at = 0;     // forwards: the next offset to look from
  std::int64_t limit = 0;  // backwards: matches start in [0, at) and end by this
  std::optional<std::int64_t> match;
  bool done = false;
};

// A search for `text` (not empty) from `from`: forwards from it, or
// backwards for a match that ends at or before it.
TextSearch StartSearch(std::string_view text, bool forward, std::int64_t from);

// Looks through one more block; `done` once a match is found or the file
// has no more to look through.
void SearchNextBlock(platform::DosFiles& files, int channel, const LineIndex& index,
                     TextSearch& search);

// ASCII letters folded to lower case; every other byte as it is.
std::string FoldCase(std::string_view text);

}  // namespace lk::utilities
