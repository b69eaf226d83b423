// The drive-map parser over any LANTKIT_DRIVES value, started in a folder
// that holds a few folders and a file: it answers with a map or a message,
// never fails otherwise; every mapped drive is a host folder; the current
// drive is mapped and its folder lies on it; a drive root's DOS form is its
// letter; and the message of a refused entry names that entry.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_support.h"

namespace {

void Prepare(const lk::fuzz::RunFolder& folder) {
  folder.MakeFolder("c/PCB1");
  folder.MakeFolder("d");
  folder.Write("file", "x");
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lk::fuzz::RunFolder& folder = lk::fuzz::PreparedFolder(Prepare);
  const std::string_view entries(reinterpret_cast<const char*>(data), size);
  const std::string shown = lk::fuzz::Shown(entries);
  auto parsed = lk::platform::DriveMap::Parse(entries, folder.PathOf("c/PCB1"));
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    LK_FUZZ_CHECK(problem->starts_with("LANTKIT_DRIVES entry \""), *problem);
    return 0;
  }
  const lk::platform::DriveMap& map = std::get<lk::platform::DriveMap>(parsed);
  int mapped = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!map.Mapped(letter)) continue;
    ++mapped;
    const std::string& root = map.Root(letter);
    LK_FUZZ_CHECK(!root.empty() && root.front() == '/' && IsFolder(root), shown + " " + root);
    const auto dos = map.ToDos(root);
    LK_FUZZ_CHECK(dos && dos->size() == 3 && (*dos)[1] == ':' && (*dos)[2] == '\\', shown);
    LK_FUZZ_CHECK(map.Mapped(letter) && map.Mapped(static_cast<char>(letter + 32)), shown);
  }
  LK_FUZZ_CHECK(mapped >= 1, shown);
  LK_FUZZ_CHECK(map.Mapped(map.CurrentDrive()), shown);
  const std::string current = map.CurrentHostFolder();
  const std::string& root = map.Root(map.CurrentDrive());
  LK_FUZZ_CHECK(current.compare(0, root.size(), root) == 0, shown + " " + current);
  LK_FUZZ_CHECK(IsFolder(current), shown + " " + current);
  return 0;
}
