#include "files/home.h"

#include <array>
#include <string>

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "files/options_file.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/environment.h"

namespace lk::config {

namespace {

constexpr std::size_t kVariableItems = 3;
constexpr std::size_t kPathDirectories = 25;

bool StartsWithName(const std::string& env_string, std::string_view prefix) {
  return platform::AsciiUpper(env_string.substr(0, prefix.size())) == prefix;
}

std::string WithBackslash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Splits a variable's value into at most N items, each upper-cased and
// trimmed.
template <std::size_t N>
std::array<std::string, N> Items(std::string_view value) {
  std::array<std::string, N> items;
  core::SplitString(value, ";", items);
  for (std::string& item : items) item = core::TrimBlanks(platform::AsciiUpper(item));
  return items;
}

void ReadHomeVariable(core::Program& p) {
  const auto items = Items<kVariableItems>(p.environment.Get("LANTKIT"));
  for (const std::string& item : items) {
    if (item == "NS") p.NsOverride = true;
  }
  for (const std::string& item : items) {
    if (item.find(":\\") == std::string::npos) continue;
    p.HomeDir = WithBackslash(item);
    p.HomeFoundHow = core::kHomeFromVariable;
    return;
  }
}

// A search-path directory is the home when both the program itself and its
// text library lie there.
bool SearchPath(core::Program& p) {
  for (std::string dir : Items<kPathDirectories>(p.environment.Get("PATH"))) {
    if (dir.empty()) continue;
    dir = WithBackslash(dir);
    if (core::FileExists(p, dir + p.environment.ProgramName()) &&
        core::FileExists(p, dir + std::string(core::kTextLibraryName))) {
      p.HomeDir = dir;
      p.HomeFoundHow = core::kHomeFromPath;
      return true;
    }
  }
  return false;
}

}  // namespace

void FindHome(core::Program& p) {
  p.NsOverride = false;
  for (int n = 1;; ++n) {
    const std::string s = p.environment.String(n);
    if (s.empty()) break;
    if (StartsWithName(s, "LANTKIT=")) ReadHomeVariable(p);
  }
  // A home search must never leave the options file open.
  p.files.Close(kOptionsChannel);
  if (core::TrimBlanks(p.HomeDir).empty()) {
    for (int n = 1;; ++n) {
      const std::string s = p.environment.String(n);
      if (s.empty()) break;
      if (StartsWithName(s, "PATH=") && SearchPath(p)) break;
    }
  }
  if (p.HomeFoundHow == core::kHomeNotFound) p.HomeDir.clear();
}

std::string HomePath(const core::Program& p, std::string_view bare_name) {
  return p.HomeDir + std::string(bare_name);
}

}  // namespace lk::config
