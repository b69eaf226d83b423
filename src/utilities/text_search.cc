#include "utilities/text_search.h"

#include <algorithm>

namespace lk::utilities {

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

TextSearch StartSearch(std::string_view text, bool forward, std::int64_t from) {
  TextSearch s;
  s.folded = FoldCase(text);
  s.forward = forward;
  s.at = std::max<std::int64_t>(from, 0);
  s.limit = s.at;
  s.done = s.folded.empty();
  return s;
}

void SearchNextBlock(platform::DosFiles& files, int channel, const LineIndex& index,
                     TextSearch& search) {
  if (search.done) return;
  const auto block = static_cast<std::int64_t>(index.block_size);
  // Each block overlaps the next by one byte less than the text, so a match
  // across their border is found once.
  const auto overlap = static_cast<std::int64_t>(search.folded.size()) - 1;
  if (search.forward) {
    const std::string bytes = FoldCase(
        ReadClamped(files, channel, index, search.at, static_cast<std::size_t>(block + overlap)));
    const std::size_t hit = bytes.find(search.folded);
    if (hit != std::string::npos) {
      search.match = search.at + static_cast<std::int64_t>(hit);
      search.done = true;
    } else if (search.at + block + overlap >= index.length) {
      search.done = true;
    } else {
      search.at += block;
    }
    return;
  }
  const std::int64_t from = std::max<std::int64_t>(0, search.at - block);
  const std::int64_t end = std::min(search.at + overlap, search.limit);
  if (end > from) {
    const std::string bytes =
        FoldCase(ReadClamped(files, channel, index, from, static_cast<std::size_t>(end - from)));
    // The last of the block's matches, found going forwards: rfind tries
    // every offset in turn and made a backward search several times slower.
    std::size_t hit = std::string::npos;
    for (std::size_t at = bytes.find(search.folded); at != std::string::npos;
         at = bytes.find(search.folded, at + 1)) {
      hit = at;
    }
    if (hit != std::string::npos) {
      search.match = from + static_cast<std::int64_t>(hit);
      search.done = true;
      return;
    }
  }
  search.at = from;
  if (from == 0) search.done = true;
}

}  // namespace lk::utilities
