#include "utilities/line_index.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"

namespace lk::utilities {

namespace line_index_detail {

std::size_t Find(std::string_view block, std::size_t from, char byte) {
  const void* hit = std::memchr(block.data() + from, byte, block.size() - from);
  return hit == nullptr ? block.size()
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
}

}  // namespace line_index_detail

namespace {

// The walks start small, as a page needs a few kilobytes, and double up to
// the index's block size for long lines.
constexpr std::size_t kFirstWalkBlock = std::size_t{16} * 1024;

// The spacing stays a power of two, so a line's test for a mark is a mask,
// not a division: the pass makes it for every line of the file.
static_assert((kFirstMarkSpacing & (kFirstMarkSpacing - 1)) == 0);

bool OnMark(const LineIndex& index) { return (index.lines & (index.spacing - 1)) == 0; }

void AddMark(LineIndex& index, std::int64_t start) {
  if (OnMark(index)) {
    if (index.marks.size() == kMaxIndexMarks) {
      // Keep lines 1, 2s + 1, 4s + 1, ...: the marks of the doubled spacing.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < index.marks.size(); i += 2) index.marks[kept++] = index.marks[i];
      index.marks.resize(kept);
      index.spacing *= 2;
    }
    if (OnMark(index)) index.marks.push_back(start);
  }
  ++index.lines;
}

std::size_t NextBlock(std::size_t block, std::size_t largest) {
  return std::min(block * 2, largest);
}

// The offset of the last CR or LF in [0, end), if there is one.
std::optional<std::int64_t> LastEndBefore(platform::DosFiles& files, int channel,
                                          const LineIndex& index, std::int64_t end) {
  std::size_t block = std::min(kFirstWalkBlock, index.block_size);
  while (end > 0) {
    const std::int64_t from = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(block));
    const std::string bytes =
        ReadClamped(files, channel, index, from, static_cast<std::size_t>(end - from));
    const auto offset = [&](const void* hit) -> std::int64_t {
      return hit == nullptr ? -1 : static_cast<const char*>(hit) - bytes.data();
    };
    const std::int64_t last = std::max(offset(memrchr(bytes.data(), '\n', bytes.size())),
                                       offset(memrchr(bytes.data(), '\r', bytes.size())));
    if (last >= 0) return from + last;
    end = from;
    block = NextBlock(block, index.block_size);
  }
  return std::nullopt;
}

}  // namespace

LineIndex MakeLineIndex(std::int64_t length, std::size_t block_size) {
  LineIndex index;
  index.length = std::max<std::int64_t>(length, 0);
  index.block_size = std::max<std::size_t>(block_size, 1);
  try {
    index.marks.reserve(kMaxIndexMarks);
  } catch (const std::bad_alloc&) {
    throw platform::DosError(kIndexUnavailable, "no memory for the line index");
  }
  return index;
}

bool ScanNextBlock(platform::DosFiles& files, int channel, LineIndex& index) {
  if (index.Complete()) return false;
  const std::string block = ReadClamped(files, channel, index, index.scanned, index.block_size);
  ScanLineStarts(block, index.scanned, index.scan,
                 [&index](std::int64_t start) { AddMark(index, start); });
  index.scanned += static_cast<std::int64_t>(block.size());
  return true;
}

std::optional<std::int64_t> LineNumberAt(platform::DosFiles& files, int channel,
                                         const LineIndex& index, std::int64_t start) {
  if (index.marks.empty() || (start >= index.scanned && !index.Complete())) return std::nullopt;
  const auto after = std::upper_bound(index.marks.begin(), index.marks.end(), start);
  const auto mark = static_cast<std::int64_t>(after - index.marks.begin()) - 1;
  std::int64_t at = index.marks[static_cast<std::size_t>(mark)];
  std::int64_t before = 0;  // lines that start in [mark's line, start)
  LineScan scan;
  std::size_t block = std::min(kFirstWalkBlock, index.block_size);
  while (at < start) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(block), start - at));
    const std::string bytes = ReadClamped(files, channel, index, at, want);
    if (bytes.empty()) break;
    ScanLineStarts(bytes, at, scan, [&before](std::int64_t) { ++before; });
    at += static_cast<std::int64_t>(bytes.size());
    block = NextBlock(block, index.block_size);
  }
  return mark * index.spacing + 1 + before;
}

std::vector<std::int64_t> StartsAfter(platform::DosFiles& files, int channel,
                                      const LineIndex& index, std::int64_t start,
                                      std::size_t count) {
  std::vector<std::int64_t> starts;
  LineScan scan;
  std::int64_t at = start;
  std::size_t block = std::min(kFirstWalkBlock, index.block_size);
  // The first start the scan meets is `start` itself.
  const auto collect = [&](std::int64_t s) {
    if (s != start && starts.size() < count) starts.push_back(s);
  };
  while (starts.size() < count && at < index.length) {
    const std::string bytes = ReadClamped(files, channel, index, at, block);
    ScanLineStarts(bytes, at, scan, collect);
    at += static_cast<std::int64_t>(bytes.size());
    block = NextBlock(block, index.block_size);
  }
  return starts;
}

std::vector<std::int64_t> StartsBefore(platform::DosFiles& files, int channel,
                                       const LineIndex& index, std::int64_t start,
                                       std::size_t count) {
  // One walk backwards in blocks, each read once: a line starts right after
  // every LF, and after every CR that no LF follows. The byte after an end
  // lies in the same block or is the first of the block read before it.
  std::vector<std::int64_t> starts;
  const std::int64_t at = std::min(start, index.length);
  std::int64_t to = at;
  int after_block = -1;  // the first byte of the block read before, if any
  std::size_t block = std::min(kFirstWalkBlock, index.block_size);
  while (starts.size() < count && to > 0) {
    const std::int64_t from = std::max<std::int64_t>(0, to - static_cast<std::int64_t>(block));
    const std::string bytes =
        ReadClamped(files, channel, index, from, static_cast<std::size_t>(to - from));
    const char* data = bytes.data();
    // An end at the last byte before `at` starts `at` itself, no line before it.
    std::size_t limit = to == at ? bytes.size() - 1 : bytes.size();
    const auto last = [&](char byte) -> std::size_t {
      const void* hit = memrchr(data, byte, limit);
      return hit == nullptr ? bytes.size()
                            : static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    };
    // As in the forward scan, each is searched for again only once passed.
    std::size_t lf = last('\n');
    std::size_t cr = last('\r');
    while (starts.size() < count) {
      const std::size_t none = bytes.size();
      const std::size_t end = lf == none ? cr : cr == none ? lf : std::max(lf, cr);
      if (end == none) break;
      const int next =
          end + 1 < bytes.size() ? static_cast<unsigned char>(bytes[end + 1]) : after_block;
      if (bytes[end] == '\n' || next != '\n')
        starts.push_back(from + static_cast<std::int64_t>(end) + 1);
      limit = end;
      if (end == lf) lf = last('\n');
      if (end == cr) cr = last('\r');
    }
    after_block = bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
    to = from;
    block = NextBlock(block, index.block_size);
  }
  if (starts.size() < count && at > 0) starts.push_back(0);
  return starts;
}

std::int64_t StartOfLineAt(platform::DosFiles& files, int channel, const LineIndex& index,
                           std::int64_t at) {
  const std::optional<std::int64_t> before = LastEndBefore(files, channel, index, at);
  return before ? *before + 1 : 0;
}

std::string ReadClamped(platform::DosFiles& files, int channel, const LineIndex& index,
                        std::int64_t from, std::size_t n) {
  if (from < 0 || from >= index.length) return {};
  const auto want = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(n), index.length - from));
  files.Seek(channel, from);
  return files.ReadText(channel, want);
}

}  // namespace lk::utilities
