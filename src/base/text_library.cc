#include "base/text_library.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/program.h"
#include "platform/dos/dos_files.h"

namespace lk::core {

std::string GetTextLine(Program& p, int n) {
  assert(n >= 1);
  const std::int64_t offset = TextLineOffset(n);
  p.files.Seek(kTextLibraryChannel, offset);
  std::string field = p.files.Read(kTextLibraryChannel, kTextLineLength);
  // Read pads past the end with zero bytes; a line the file does not hold is
  // empty rather than a run of NULs.
  const std::int64_t present = p.files.Length(kTextLibraryChannel) - offset;
  field.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(present, 0, kTextLineLength)));
  const std::size_t end = field.find_last_not_of(' ');
  field.resize(end == std::string::npos ? 0 : end + 1);
  return field;
}

std::string GetTextLineLeftTrimmed(Program& p, int n) {
  std::string line = GetTextLine(p, n);
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
  return line;
}

}  // namespace lk::core
