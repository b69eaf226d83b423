// The text library builder's source parser over any text: it reports problems
// instead of failing, a problem names a real row (or none, for a missing
// line), parsed lines come in rising order within 70 CP437 bytes, and a source
// it accepts builds an image of the fixed size whose records hold exactly the
// parsed texts. Each input is parsed as it is, and some also as a row of
// the real source.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "base/text_library.h"
#include "base/text_library_source.h"
#include "fuzz/fuzz_support.h"

namespace {

void Check(std::string_view text);

// An input that starts with a NUL byte (no source does) stands for the real
// source with the row its next two bytes number replaced by the rest of its
// first line: small inputs then reach the building of a whole library.
std::string Edited(std::string_view input) {
  static const std::string source = [] {
    std::ifstream in(LK_SOURCE_DIR "/data/Lantkit.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  if (input.size() < 3 || input[0] != '\0' || source.empty()) return {};
  std::size_t row =
      (static_cast<unsigned char>(input[1]) << 8 | static_cast<unsigned char>(input[2]));
  std::size_t start = 0;
  for (; row > 0 && start < source.size(); --row) start = source.find('\n', start) + 1;
  if (start == 0 || start >= source.size()) start = 0;
  const std::size_t end = std::min(source.find('\n', start), source.size());
  const std::string_view line = input.substr(3, input.find('\n', 3) - 3);
  return source.substr(0, start) + std::string(line) + source.substr(end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  if (const std::string edited = Edited(input); !edited.empty()) Check(edited);
  return 0;
}

namespace {

void Check(std::string_view text) {
  const lk::core::TextSource source = lk::core::ParseTextLibrarySource(text);
  const int rows = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  int previous = 0;
  for (const lk::core::TextSourceLine& line : source.lines) {
    LK_FUZZ_CHECK(line.number > previous, "line " + std::to_string(line.number));
    LK_FUZZ_CHECK(line.text.size() <= lk::core::kTextRecordSize, lk::fuzz::Shown(line.text));
    LK_FUZZ_CHECK(line.source_row >= 1 && line.source_row <= rows, std::to_string(line.source_row));
    previous = line.number;
  }
  const std::vector<lk::core::TextSourceProblem> problems =
      lk::core::FindTextLibraryProblems(source);
  for (const lk::core::TextSourceProblem& problem : problems) {
    LK_FUZZ_CHECK(problem.source_row >= 0 && problem.source_row <= rows, problem.message);
    LK_FUZZ_CHECK(!problem.message.empty(), "a problem without words");
    (void)lk::core::DescribeProblem("Lantkit.txt", problem);
  }
  if (!problems.empty() || source.lines.empty()) return;
  if (source.lines.back().number > lk::core::kHighestTextLine) return;
  const std::string image = lk::core::BuildTextLibraryImage(source.lines);
  LK_FUZZ_CHECK(image.size() == lk::core::kTextLibrarySize, std::to_string(image.size()));
  for (const lk::core::TextSourceLine& line : source.lines) {
    std::string record = line.text;
    record.resize(lk::core::kTextRecordSize, ' ');
    const auto at = static_cast<std::size_t>(lk::core::TextLineOffset(line.number));
    LK_FUZZ_CHECK(image.compare(at, lk::core::kTextRecordSize, record) == 0,
                  "line " + std::to_string(line.number));
  }
}

}  // namespace
