// The viewer's line index over any file, read in blocks of any size (the
// first input byte picks it; the rest is the file). Whatever the file holds:
// the pass finds one start per line as a plain count finds them (line 1 at 0,
// each later line right after a CR LF, an LF or a lone CR), its marks are
// every spacing-th of them, whatever the block size; the walks forwards from
// line 1 and backwards from the end meet every start in order; and the
// number of each line is its place in that order.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dos_files.h"
#include "utilities/line_index.h"
#include "utilities/text_viewer.h"

namespace {

void Prepare(const lk::fuzz::RunFolder& folder) { folder.Write("c/VIEW.TXT", ""); }

// Line starts found the plain way.
std::vector<std::int64_t> Starts(std::string_view file) {
  std::vector<std::int64_t> starts;
  std::size_t at = 0;
  while (at < file.size()) {
    starts.push_back(static_cast<std::int64_t>(at));
    const std::size_t end = file.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    at = end + (file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n' ? 2 : 1);
  }
  return starts;
}

lk::utilities::LineIndex Index(lk::platform::DosFiles& files, std::size_t block) {
  lk::utilities::LineIndex index =
      lk::utilities::MakeLineIndex(files.Length(lk::utilities::kViewerChannel), block);
  while (lk::utilities::ScanNextBlock(files, lk::utilities::kViewerChannel, index)) {
  }
  return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lk::fuzz::RunFolder& folder = lk::fuzz::PreparedFolder(Prepare);
  static lk::fuzz::FuzzProgram program(folder);
  if (size == 0) return 0;
  const std::size_t block = 1 + data[0] % 64;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    const int fd = open(folder.PathOf("c/VIEW.TXT").c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
      std::abort();
    }
    close(fd);
  }
  const std::string shown = lk::fuzz::Shown(file.substr(0, 200));
  const std::vector<std::int64_t> expected = Starts(file);
  constexpr int ch = lk::utilities::kViewerChannel;
  program.files.Open(ch, "C:\\VIEW.TXT", lk::platform::OpenMode::kInput,
                     lk::platform::Access::kRead);
  const lk::utilities::LineIndex small = Index(program.files, block);
  const lk::utilities::LineIndex large = Index(program.files, lk::utilities::kIndexBlockSize);
  const auto lines = static_cast<std::int64_t>(expected.size());
  LK_FUZZ_CHECK(small.lines == lines && large.lines == lines, shown);
  LK_FUZZ_CHECK(small.marks == large.marks && small.spacing == large.spacing, shown);
  for (std::size_t i = 0; i < large.marks.size(); ++i) {
    LK_FUZZ_CHECK(large.marks[i] == expected[i * static_cast<std::size_t>(large.spacing)], shown);
  }
  if (!expected.empty()) {
    std::vector<std::int64_t> forward = {0};
    const std::vector<std::int64_t> rest =
        lk::utilities::StartsAfter(program.files, ch, small, 0, expected.size());
    forward.insert(forward.end(), rest.begin(), rest.end());
    LK_FUZZ_CHECK(forward == expected, shown + " forwards, block " + std::to_string(block));
    std::vector<std::int64_t> backward =
        lk::utilities::StartsBefore(program.files, ch, small, small.length, expected.size() + 1);
    std::reverse(backward.begin(), backward.end());
    LK_FUZZ_CHECK(backward == expected, shown + " backwards, block " + std::to_string(block));
    for (std::size_t k = 0; k < expected.size(); k += 1 + expected.size() / 64) {
      LK_FUZZ_CHECK(lk::utilities::LineNumberAt(program.files, ch, small, expected[k]) ==
                        static_cast<std::int64_t>(k) + 1,
                    shown + " line " + std::to_string(k + 1));
    }
  }
  program.files.Close(ch);
  return 0;
}
