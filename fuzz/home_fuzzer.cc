// Home discovery over any LANTKIT and PATH values. The input is the LANTKIT
// value, a line feed, the host PATH value, and optionally a line feed and a
// byte that picks how the environment spells and orders them. Whatever they
// hold: the home is empty exactly when it was not found; a home from LANTKIT
// is an item of it in capitals, holds ":\" and ends in a backslash; a home
// from the search path is an item of the DOS search path where both the
// program and its text library exist for the file test (which, as on DOS,
// looks at 79 characters and takes a device name for a file); NS is seen exactly when an item says
// it; and a second search with the same environment finds the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "files/home.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos/dos_path.h"

namespace {

void Prepare(const lk::fuzz::RunFolder& folder) {
  folder.Write("c/LK/lantkit", "program");
  folder.Write("c/LK/Lantkit.dat", "library");
  folder.Write("c/BIN/lantkit", "program only");
  folder.Write("c/DAT/LANTKIT.DAT", "library only");
  folder.MakeFolder("outside");
}

std::vector<std::string> Environment(std::string_view lantkit, std::string_view path, int how) {
  const std::string name = (how & 1) ? "Lantkit=" : "LANTKIT=";
  std::vector<std::string> env;
  if (how & 2) env.push_back("PATH=" + std::string(path));
  if (!(how & 4)) env.push_back(name + std::string(lantkit));
  if (how & 8) env.push_back("OTHER=x");
  if (!(how & 2)) env.push_back("PATH=" + std::string(path));
  if (how & 16) env.push_back(name + "C:\\SECOND");
  return env;
}

// Whether LANTKIT's first three items (split as the search splits them) name NS.
bool SaysNs(std::string_view lantkit) {
  std::array<std::string, 3> items;
  lk::core::SplitString(lantkit, ";", items);
  for (const std::string& item : items) {
    if (lk::core::TrimBlanks(lk::platform::AsciiUpper(item)) == "NS") return true;
  }
  return false;
}

bool IsPathItem(std::string_view path, const std::string& home) {
  std::array<std::string, 25> items;
  lk::core::SplitString(path, ";", items);
  for (std::string item : items) {
    item = lk::core::TrimBlanks(lk::platform::AsciiUpper(item));
    if (!item.empty() && item.back() != '\\') item += '\\';
    if (!item.empty() && item == home) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lk::fuzz::RunFolder& folder = lk::fuzz::PreparedFolder(Prepare);
  static lk::fuzz::FuzzProgram program(folder);
  lk::core::Program& p = program.p;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = bytes.find('\n');
  const std::string_view lantkit = bytes.substr(0, cut);
  std::string_view path = cut == std::string_view::npos ? "" : bytes.substr(cut + 1);
  const std::size_t cut2 = path.find('\n');
  const int how = cut2 != std::string_view::npos && cut2 + 1 < path.size()
                      ? static_cast<unsigned char>(path[cut2 + 1])
                      : 0;
  path = path.substr(0, cut2);

  // An environment string cannot hold a NUL byte.
  if (bytes.substr(0, cut2 == std::string_view::npos ? bytes.size() : cut + 1 + cut2).find('\0') !=
      std::string_view::npos) {
    return -1;
  }
  program.SetEnvironment(Environment(lantkit, path, how));
  p.HomeDir.clear();
  p.HomeFoundHow = lk::core::kHomeNotFound;
  lk::config::FindHome(p);
  const std::string home = p.HomeDir;
  const std::string shown = lk::fuzz::Shown(bytes);
  switch (p.HomeFoundHow) {
    case lk::core::kHomeNotFound:
      LK_FUZZ_CHECK(home.empty(), shown);
      break;
    case lk::core::kHomeFromVariable:
      LK_FUZZ_CHECK(home.find(":\\") != std::string::npos, shown);
      LK_FUZZ_CHECK(home.back() == '\\', shown);
      LK_FUZZ_CHECK(lk::platform::AsciiUpper(home) == home, shown);
      LK_FUZZ_CHECK(lk::core::TrimBlanks(home) == home, shown);
      break;
    case lk::core::kHomeFromPath:
      LK_FUZZ_CHECK(home.back() == '\\', shown);
      LK_FUZZ_CHECK(lk::core::FileExists(p, home + "lantkit"), shown);
      LK_FUZZ_CHECK(lk::core::FileExists(p, home + "Lantkit.dat"), shown);
      // One of the first 25 items of the DOS search path.
      LK_FUZZ_CHECK(IsPathItem(program.environment.Get("PATH"), home), shown);
      break;
    default:
      LK_FUZZ_CHECK(false, "HomeFoundHow " + std::to_string(p.HomeFoundHow));
  }
  if (!(how & 4)) LK_FUZZ_CHECK(p.NsOverride == SaysNs(lantkit), shown);
  LK_FUZZ_CHECK(!p.files.IsOpen(2), "the options channel was left open");
  const std::int16_t how_found = p.HomeFoundHow;
  lk::config::FindHome(p);
  LK_FUZZ_CHECK(p.HomeDir == home && p.HomeFoundHow == how_found, shown);
  return 0;
}
