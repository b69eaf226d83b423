// SplitFirst and SplitString over any text and separators (the input is the
// separators, a NUL byte, then the text): a token never holds a separator and
// never is empty while the text held a non-separator; the token and what is
// left are cut out of the text in order (the token at the first
// non-separator, the rest after the separators that follow it); taking tokens
// until none is left yields exactly the text's non-separator runs; and
// SplitString fills its parts with the same tokens, keeping what later parts
// held after the first empty one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

// The runs of non-separators, found the plain way.
std::vector<std::string> Runs(std::string_view text, std::string_view separators) {
  std::vector<std::string> runs;
  std::string run;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!run.empty()) runs.push_back(run);
      run.clear();
    } else {
      run += c;
    }
  }
  if (!run.empty()) runs.push_back(run);
  return runs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = bytes.find('\0');
  const std::string_view separators = bytes.substr(0, std::min(nul, bytes.size()));
  const std::string_view text = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
  const std::string shown = lk::fuzz::Shown(bytes);
  const std::vector<std::string> runs = Runs(text, separators);

  std::string rest(text);
  std::vector<std::string> tokens;
  for (std::size_t guard = 0; guard <= text.size() + 1; ++guard) {
    const std::string before = rest;
    std::string token = "left alone";
    lk::core::SplitFirst(rest, separators, token);
    LK_FUZZ_CHECK(token.find_first_of(separators) == std::string::npos || separators.empty(),
                  shown);
    LK_FUZZ_CHECK(rest.size() < before.size() || before.empty(), shown);
    LK_FUZZ_CHECK(before.ends_with(rest), shown);
    if (token.empty()) {
      LK_FUZZ_CHECK(rest.empty(), shown);
      break;
    }
    LK_FUZZ_CHECK(before.find(token) != std::string::npos, shown);
    tokens.push_back(token);
  }
  LK_FUZZ_CHECK(rest.empty(), shown);
  LK_FUZZ_CHECK(tokens == runs || (separators.empty() && tokens.size() <= 1), shown);

  std::array<std::string, 4> parts = {"a", "b", "c", "d"};
  lk::core::SplitString(text, separators, parts);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i < tokens.size()) {
      LK_FUZZ_CHECK(parts[i] == tokens[i], shown);
    } else if (i == tokens.size()) {
      LK_FUZZ_CHECK(parts[i].empty(), shown);
    } else {
      LK_FUZZ_CHECK(parts[i] == std::string(1, static_cast<char>('a' + i)), shown);
    }
  }
  return 0;
}
