// The command line as the program reads it, over any text the shell passes:
// the tail ends before the first CR or NUL, has no leading blank and no small
// letter; it takes the zero-byte road exactly when its first word (after one
// "/" or "\") begins with ZEROBYTE, the interactive road exactly when it is
// blank, the syntax screen otherwise; and the zero-byte pattern is one
// ";"-free token of the tail.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/helpers.h"
#include "core/startup.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const std::string shown = lk::fuzz::Shown(raw);
  const std::string tail = lk::core::NormalizeCommandTail(raw);
  LK_FUZZ_CHECK(tail.find_first_of(std::string_view("\r\0", 2)) == std::string::npos, shown);
  LK_FUZZ_CHECK(tail.empty() || tail.front() != ' ', shown);
  for (char c : tail) LK_FUZZ_CHECK(!(c >= 'a' && c <= 'z'), shown);
  LK_FUZZ_CHECK(lk::core::NormalizeCommandTail(tail) == tail, shown);

  std::string word = tail;
  if (!word.empty() && (word[0] == '/' || word[0] == '\\')) word.erase(0, 1);
  word = lk::core::TrimBlanks(word);
  const lk::core::Road road = lk::core::ChooseRoad(tail);
  if (word.starts_with("ZEROBYTE")) {
    LK_FUZZ_CHECK(road == lk::core::Road::kZeroByte, shown);
    const std::string spec = lk::core::ZeroBytePattern(tail);
    LK_FUZZ_CHECK(spec.find(';') == std::string::npos, shown);
    LK_FUZZ_CHECK(tail.find(spec) != std::string::npos, shown);
  } else if (lk::core::TrimBlanks(tail).empty()) {
    LK_FUZZ_CHECK(road == lk::core::Road::kInteractive, shown);
  } else {
    LK_FUZZ_CHECK(road == lk::core::Road::kSyntax, shown);
  }
  return 0;
}
