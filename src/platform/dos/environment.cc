/*
 * Keeps two lists of environment strings with the same order and count, both filled once by the
 * constructor and differing only in PATH. Lookups by number or by name read the DOS list, while
 * HostGet reads the untouched host list. DosPathList makes the DOS form of PATH by asking the
 * drive map about each folder.
 */
#include "platform/dos/environment.h"

#include <unistd.h>

#include <algorithm>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_folder.h"

namespace lk::platform {

namespace {

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::string_view ValueOf(std::string_view entry) {
  const std::size_t eq = entry.find('=');
  return eq == std::string_view::npos ? std::string_view{} : entry.substr(eq + 1);
}

// The first hit in list order wins, so a caller that prefers the exact spelling has to search with
// any_case false first. The pointer leads into `strings` and lasts only as long as that vector is
// unchanged.
const std::string* FindEntry(const std::vector<std::string>& strings, std::string_view name,
                             bool any_case) {
  for (const std::string& entry : strings) {
    const std::string_view n = NameOf(entry);
    if (n == name || (any_case && EqualsNoCase(n, name))) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string DosPathList(std::string_view host_path, const DriveMap& drives,
                        const std::string& base_dir) {
  std::string out;
  // The last entry has no colon after it, so its end is the size and `from` becomes size + 1,
  // which ends the loop. With "/a:/b" (size 5) `from` runs 0, 3, 6.
  for (std::size_t from = 0; from <= host_path.size();) {
    const std::size_t colon = std::min(host_path.find(':', from), host_path.size());
    const std::string folder(host_path.substr(from, colon - from));
    from = colon + 1;
    // An empty entry means the current folder to a POSIX shell; a DOS
    // search path has no such entry, so it is left out.
    if (folder.empty()) continue;
    const auto dos = drives.ToDos(folder.front() == '/' ? folder : JoinHost(base_dir, folder));
    if (!dos) continue;
    if (!out.empty()) out += ';';
    out += *dos;
  }
  return out;
}

Environment::Environment(std::vector<std::string> host_strings, const DriveMap& drives,
                         std::string program_name)
    : host_strings_(std::move(host_strings)), program_name_(std::move(program_name)) {
  dos_strings_.reserve(host_strings_.size());
  for (const std::string& entry : host_strings_) {
    // Only the exact spelling "PATH" is translated; "Path=..." is copied as it is, and so is a
    // bare "PATH", which would otherwise gain a "=".
    if (NameOf(entry) == "PATH" && entry.find('=') != std::string::npos) {
      dos_strings_.push_back("PATH=" + DosPathList(ValueOf(entry), drives, drives.StartDir()));
    } else {
      dos_strings_.push_back(entry);
    }
  }
}

Environment Environment::FromHost(const DriveMap& drives, std::string_view argv0) {
  std::vector<std::string> strings;
  for (char** e = environ; e && *e; ++e) strings.emplace_back(*e);
  const std::size_t slash = argv0.rfind('/');
  std::string name(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
  // An empty argv0, or one ending in a slash, leaves no name.
  return Environment(std::move(strings), drives, name.empty() ? "lantkit" : name);
}

std::string Environment::String(int n) const {
  if (n < 1 || n > Count()) return {};
  return dos_strings_[static_cast<std::size_t>(n - 1)];
}

std::string Environment::Get(std::string_view name) const {
  const std::string* entry = FindEntry(dos_strings_, name, false);
  // Runs only after the whole list held no exact match, so an earlier "Path=" cannot hide a later
  // "PATH=".
  if (!entry) entry = FindEntry(dos_strings_, name, true);
  return entry ? std::string(ValueOf(*entry)) : std::string{};
}

std::optional<std::string> Environment::HostGet(std::string_view name) const {
  // Exact spelling only, as host names differ by case; an unset variable gives nullopt, an empty
  // one "".
  const std::string* entry = FindEntry(host_strings_, name, false);
  if (!entry) return std::nullopt;
  return std::string(ValueOf(*entry));
}

}  // namespace lk::platform
