// Builds the text library: build_textlib SOURCE.txt OUTPUT.dat. The output is
// written only when the whole source is sound, so a build never leaves a
// library that would show a screen without its words.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "base/text_library_source.h"

namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Through a temporary name, so that an interrupted build leaves no half file
// that the next build would take as up to date.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  auto temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: build_textlib SOURCE.txt OUTPUT.dat\n";
    return 2;
  }
  const std::filesystem::path source_path = argv[1];
  const std::filesystem::path output_path = argv[2];
  const auto text = ReadWholeFile(source_path);
  if (!text) {
    std::cerr << source_path.string() << ": cannot be read\n";
    return 1;
  }
  const auto source = lk::core::ParseTextLibrarySource(*text);
  const auto problems = lk::core::FindTextLibraryProblems(source);
  if (!problems.empty()) {
    for (const auto& problem : problems) {
      std::cerr << lk::core::DescribeProblem(source_path.string(), problem) << '\n';
    }
    std::cerr << "build_textlib: " << problems.size() << " problem(s); " << output_path.string()
              << " not written\n";
    std::error_code ignored;
    std::filesystem::remove(output_path, ignored);
    return 1;
  }
  if (!WriteWholeFile(output_path, lk::core::BuildTextLibraryImage(source.lines))) {
    std::cerr << output_path.string() << ": cannot be written\n";
    return 1;
  }
  return 0;
}
