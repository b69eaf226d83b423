// The viewer's loading pass over any file, read in blocks of any size (the
// first input byte picks it; the rest is the file). Whatever the file holds:
// line 1 starts at 0, each later line right after a CR LF, an LF or a lone CR,
// in rising order, one start per line as a plain count finds them; the table
// and the recorded length do not depend on the block size; and a file of
// more than 16384 lines is refused with error 9, never loaded in part.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dos_error.h"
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

// The table, or the failure code.
struct Loaded {
  lk::utilities::LineTable table;
  int code = 0;
};

Loaded Load(lk::platform::DosFiles& files, std::size_t block) {
  Loaded out;
  files.Open(lk::utilities::kViewerChannel, "C:\\VIEW.TXT", lk::platform::OpenMode::kInput,
             lk::platform::Access::kRead);
  try {
    out.table = lk::utilities::LoadLineTable(files, lk::utilities::kViewerChannel, block);
  } catch (const lk::platform::DosError& e) {
    out.code = e.code();
  }
  files.Close(lk::utilities::kViewerChannel);
  return out;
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
  const Loaded small = Load(program.files, block);
  const Loaded large = Load(program.files, lk::utilities::kLoadBlockSize);
  if (expected.size() > static_cast<std::size_t>(lk::utilities::kMaxViewerLines)) {
    LK_FUZZ_CHECK(small.code == lk::utilities::kLineTableFull, shown);
    LK_FUZZ_CHECK(large.code == lk::utilities::kLineTableFull, shown);
    return 0;
  }
  LK_FUZZ_CHECK(small.code == 0 && large.code == 0, shown);
  LK_FUZZ_CHECK(large.table.starts == expected, shown);
  LK_FUZZ_CHECK(small.table.starts == expected, shown + " block " + std::to_string(block));
  LK_FUZZ_CHECK(large.table.length == static_cast<std::int64_t>(file.size()), shown);
  LK_FUZZ_CHECK(small.table.length == large.table.length, shown);
  return 0;
}
