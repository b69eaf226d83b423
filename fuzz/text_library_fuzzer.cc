// The text library reader over any file: every line comes back as the file's
// 70 bytes at its offset (what a short file holds of them), without trailing
// blanks and with everything else as stored, control bytes included; the
// title screen and the about window draw from a file of whole records without failing,
// and the window gives back the screen it covered (the status line keeps its
// page prompt, as the caller repaints it).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_library.h"
#include "core/help_screens.h"
#include "files/text_library_open.h"
#include "fuzz/fuzz_support.h"
#include "platform/machine/keys.h"
#include "screens/title_screen.h"

namespace {

void Prepare(const lk::fuzz::RunFolder& folder) { folder.Write("c/LK/LANTKIT.DAT", "x"); }

std::string Expected(std::string_view file, int n) {
  const auto offset = static_cast<std::size_t>(lk::core::TextLineOffset(n));
  if (offset >= file.size()) return {};
  std::string field(file.substr(offset, lk::core::kTextLineLength));
  const std::size_t end = field.find_last_not_of(' ');
  field.resize(end == std::string::npos ? 0 : end + 1);
  return field;
}

// Replaces the library's bytes in place, so the open channel sees them.
void Rewrite(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) std::abort();
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lk::fuzz::RunFolder& folder = lk::fuzz::PreparedFolder(Prepare);
  static lk::fuzz::FuzzProgram program(folder, {"LANTKIT=C:\\LK;NS"});
  lk::core::Program& p = program.p;
  // The channel stays open across inputs and sees each one's bytes.
  if (!p.files.IsOpen(lk::core::kTextLibraryChannel)) lk::config::OpenTextLibrary(p);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Rewrite(folder.PathOf("c/LK/LANTKIT.DAT"), bytes);

  const int last = static_cast<int>(size / lk::core::kTextLineLength) + 2;
  for (int n : {1, 2, 59, 204, 592, 593, last - 1, last, 40000}) {
    if (n < 1) continue;
    const std::string line = lk::core::GetTextLine(p, n);
    LK_FUZZ_CHECK(line == Expected(bytes, n), "line " + std::to_string(n));
    const std::string left = lk::core::GetTextLineLeftTrimmed(p, n);
    LK_FUZZ_CHECK(left.empty() || left.front() != ' ', "line " + std::to_string(n));
  }

  // The screens cost far more than the reads; they draw from libraries of
  // whole records (70 N + 69 bytes), as a truncated or damaged one still is.
  if (size % lk::core::kTextLineLength != lk::core::kTextLineLength - 1) return 0;
  lk::core::PaintTitleScreen(p);
  const lk::platform::Screen& s = p.machine.screen();
  std::vector<std::string> before;
  for (int row = 1; row < lk::platform::kScreenRows; ++row) before.push_back(s.RowText(row));
  program.host.Key(std::string(1, lk::platform::keys::kEsc));
  lk::core::ShowAboutScreen(p);
  // The page prompt stays on the status line for the caller to repaint.
  for (int row = 1; row < lk::platform::kScreenRows; ++row) {
    LK_FUZZ_CHECK(s.RowText(row) == before[static_cast<std::size_t>(row - 1)],
                  "the about window left row " + std::to_string(row) + " changed");
  }
  p.files.CloseAll();
  return 0;
}
