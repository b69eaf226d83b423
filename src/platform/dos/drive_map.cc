/*
 * Turns a list of drive entries into a table of DOS drives, and DOS path texts into places on the
 * host beneath the drives' roots. Building comes first: Parse or FromEntries fills the 26 slots
 * through AddDrive, then ChooseCurrent picks the current drive and folder from the start folder;
 * the lookups after that are const. Locate is the centre of the lookups: it normalizes the path
 * against the current folder, then opens one folder after another, each relative to the descriptor
 * of the one before. Links met on the way go through ChaseLink, Walk and OpenFolderIn, which call
 * each other and pass a depth along to end loops. Problems in the set-up come back as message
 * text, while problems in a lookup are raised as DosError.
 */
#include "platform/dos/drive_map.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos_error.h"
#include "platform/dos/host_folder.h"

namespace lk::platform {

namespace {

// Letters in either case; anything else falls outside 0..25.
int Index(char letter) { return (letter >= 'a' && letter <= 'z' ? letter - 'a' : letter - 'A'); }

// Strips spaces and tabs only, so a carriage return or newline stays part of the text. The result
// is a view into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Gives nothing when any part of the path is missing or cannot be reached, so callers choose their
// own fallback for paths that need not exist.
std::optional<std::string> RealPath(const std::string& path) {
  // With a null buffer realpath allocates the result itself, so it has to be released with free,
  // not delete.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// "." and ".." taken out and separators collapsed, for paths that need not exist.
std::string LexicalNormal(const std::string& absolute) {
  std::vector<std::string_view> parts;
  std::string_view rest = absolute;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." at the root stays at the root, as on the host: "/../srv/./bbs//x/.." becomes
      // "/srv/bbs".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) (out += '/') += part;
  return out.empty() ? "/" : out;
}

// The rest of `path` below `root` as components, or nothing when it lies outside.
std::optional<std::vector<std::string>> Below(const std::string& root, const std::string& path) {
  if (path.compare(0, root.size(), root) != 0) return std::nullopt;
  std::string_view rest = std::string_view(path).substr(root.size());
  // A matching prefix must end at a separator: for the root "/srv/bbs" the path "/srv/bbs2/a"
  // leaves "2/a" and lies outside. The root "/" is exempt because its own slash is already cut
  // off, so the rest starts with a name.
  if (root != "/" && !rest.empty() && rest.front() != '/') return std::nullopt;
  std::vector<std::string> parts;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    if (slash != 0) parts.emplace_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return parts;
}

// The host entry of one DOS name in a folder: the exact spelling when it is
// there, else the case-blind pick among the folder's names.
std::optional<std::string> FindEntry(const HostDir& dir, const std::string& name) {
  struct stat st {};
  if (LookAt(dir, name, st)) return name;
  // errno still belongs to the LookAt above, so nothing may be called between the two. Any other
  // failure goes on to the case-blind search.
  if (errno == ENAMETOOLONG) throw DosError(dos_code::kPathNotFound, "name too long");
  std::vector<std::string> names;
  for (FolderEntry& entry : ListFolder(dir)) {
    if (EqualsNoCase(entry.name, name)) names.push_back(std::move(entry.name));
  }
  return PickCaseBlind(name, names);
}

// Empty parts from doubled or trailing slashes are dropped, but "." and ".." are kept, because
// Walk has to apply them folder by folder.
std::vector<std::string> SplitHost(std::string_view text) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    if (slash != 0) parts.emplace_back(text.substr(0, slash));
    text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
  }
  return parts;
}

// Links met on one resolution before it gives up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

#ifdef O_PATH
// With O_PATH the descriptor serves only as a starting point for further lookups, so opening a
// folder needs no read permission on it; the fallback with O_RDONLY does need it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string EntryText(std::string_view entry, const char* problem) {
  return "LANTKIT_DRIVES entry \"" + std::string(entry) + "\": " + problem;
}

}  // namespace

// Several host names can differ only in case, so they are ranked: the exact spelling, then all
// upper case, then all lower case, then any mix. For "File.txt" among "file.txt" and "FILE.TXT"
// the second wins. Equal ranks go to the smaller name in byte order, so the pick does not depend
// on the order in which the folder was listed.
std::optional<std::string> PickCaseBlind(std::string_view wanted,
                                         const std::vector<std::string>& names) {
  const std::string upper = AsciiUpper(wanted);
  const std::string lower = AsciiLower(wanted);
  const std::string* best = nullptr;
  auto rank = [&](const std::string& n) {
    return n == wanted ? 0 : n == upper ? 1 : n == lower ? 2 : 3;
  };
  for (const std::string& name : names) {
    if (!EqualsNoCase(name, wanted)) continue;
    if (!best || rank(name) < rank(*best) || (rank(name) == rank(*best) && name < *best)) {
      best = &name;
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

// Any device maps to /dev/null, whichever one the name stands for. A name with no host entry gets
// upper case, which is how a newly created file will be spelled. For a link this is the path of
// the link itself, not of its target.
std::string Located::HostPath() const {
  if (device) return "/dev/null";
  if (IsRoot()) return folder;
  return JoinHost(folder, host_name ? *host_name : AsciiUpper(name));
}

std::variant<std::vector<DriveEntry>, std::string> ParseDriveList(std::string_view entries) {
  std::vector<DriveEntry> out;
  // The bound is inclusive, and "from" moves past the end after the last entry, which ends the
  // loop. Empty entries, as in "C=/a;;D=/b;", are skipped below.
  for (std::size_t from = 0; from <= entries.size();) {
    const std::size_t semi = std::min(entries.find(';', from), entries.size());
    const std::string_view text = Trim(entries.substr(from, semi - from));
    from = semi + 1;
    if (text.empty()) continue;
    DriveEntry entry;
    entry.source = "LANTKIT_DRIVES entry \"" + std::string(text) + "\"";
    std::string_view rest = text;
    // The text is not empty here, so the first character exists. Lower-case letters are accepted
    // and stored in upper case, as AddDrive requires.
    entry.letter = AsciiUpper(rest.substr(0, 1))[0];
    if (entry.letter < 'A' || entry.letter > 'Z')
      return EntryText(text, "not of the form LETTER=FOLDER");
    rest.remove_prefix(1);
    // The colon is optional: "C=/srv" and "C:=/srv" mean the same. A blank before the equals sign
    // is refused.
    if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '=')
      return EntryText(text, "not of the form LETTER=FOLDER");
    rest = Trim(rest.substr(1));
    // Options stand after the folder, each after a comma, in any order.
    for (bool more = true; more;) {
      // Options are peeled off the end until a whole pass finds none, which allows any order and
      // repeats: "/srv/bbs,links,ro" loses ",ro", then ",links", and leaves "/srv/bbs". An unknown
      // ending stays in the folder name, and AddDrive reports it if no such folder exists.
      more = false;
      for (auto [option, flag] : {std::pair{std::string_view(",ro"), &entry.read_only},
                                  std::pair{std::string_view(",links"), &entry.links_out}}) {
        if (rest.size() >= option.size() &&
            EqualsNoCase(rest.substr(rest.size() - option.size()), option)) {
          *flag = true;
          rest = Trim(rest.substr(0, rest.size() - option.size()));
          more = true;
        }
      }
    }
    // Checked after the options are gone, so that "C=,ro" also counts as having no folder.
    if (rest.empty()) return EntryText(text, "no folder given");
    entry.folder = std::string(rest);
    out.push_back(std::move(entry));
  }
  return out;
}

std::variant<DriveMap, std::string> DriveMap::Parse(std::string_view entries,
                                                    const std::string& start_dir) {
  auto parsed = ParseDriveList(entries);
  if (auto* problem = std::get_if<std::string>(&parsed)) return std::move(*problem);
  return FromEntries(std::get<std::vector<DriveEntry>>(parsed), start_dir);
}

// The first bad entry refuses the whole list, and no partly filled map is handed out. The start
// folder must be usable even when every entry is absolute, since it also decides the current
// drive.
std::variant<DriveMap, std::string> DriveMap::FromEntries(const std::vector<DriveEntry>& entries,
                                                          const std::string& start_dir) {
  const std::optional<std::string> start = RealPath(start_dir);
  if (!start || !IsHostFolder(*start)) return "start folder " + start_dir + " cannot be used";
  DriveMap map;
  map.start_dir_ = *start;
  for (const DriveEntry& entry : entries) {
    if (auto problem = AddDrive(map, entry, *start)) return *problem;
  }
  // Without entries the start folder itself becomes C:, writable and with links kept inside the
  // drives.
  if (entries.empty()) {
    try {
      map.drives_[Index('C')] = Drive{*start, false, false, OpenHostDir(*start, 'C')};
    } catch (const DosError&) {
      return "start folder " + start_dir + " cannot be used";
    }
  }
  // Has to come after all drives are in, since it compares their roots.
  map.ChooseCurrent(*start);
  return map;
}

// Adds one drive to the map and returns the problem, or nothing on success. Relative folders are
// taken from start_dir. The letter must already be upper case, because it indexes the table
// directly.
std::optional<std::string> DriveMap::AddDrive(DriveMap& map, const DriveEntry& entry,
                                              const std::string& start_dir) {
  assert(entry.letter >= 'A' && entry.letter <= 'Z');
  const auto problem = [&](const char* text) { return entry.source + ": " + text; };
  if (entry.folder.empty()) return problem("no folder given");
  const std::string folder =
      entry.folder.front() == '/' ? entry.folder : JoinHost(start_dir, entry.folder);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    // A folder's name may hold a comma, so only where the name before a
    // comma is a folder is the rest taken for options, one of them mistyped.
    for (std::size_t comma = folder.rfind(','); comma != std::string::npos && comma > 0;
         comma = folder.rfind(',', comma - 1)) {
      const std::string before(Trim(std::string_view(folder).substr(0, comma)));
      struct stat before_st {};
      if (stat(before.c_str(), &before_st) != 0 || !S_ISDIR(before_st.st_mode)) continue;
      std::string_view rest = std::string_view(folder).substr(comma + 1);
      // Stays the whole tail when each option in it is a known one that ParseDriveList did not
      // take, such as ", ro" with a blank after the comma.
      std::string_view unknown = rest;
      while (!rest.empty()) {
        const std::size_t next = std::min(rest.find(','), rest.size());
        const std::string_view option = Trim(rest.substr(0, next));
        if (!EqualsNoCase(option, "ro") && !EqualsNoCase(option, "links")) {
          unknown = option;
          break;
        }
        // The last option has no comma after it, so the cut is limited to what is left.
        rest.remove_prefix(std::min(next + 1, rest.size()));
      }
      return entry.source + ": unknown option \"," + std::string(unknown) +
             "\" (the options are ,ro and ,links)";
    }
    return problem("no such folder");
  }
  if (!S_ISDIR(st.st_mode)) return problem("not a folder");
  // A repeated letter is an error here, unlike in a dosbox.conf, where the first mount stands.
  if (map.drives_[entry.letter - 'A']) return problem("drive letter given twice");
  const std::string root = RealPath(folder).value_or(folder);
  try {
    map.drives_[entry.letter - 'A'] =
        Drive{root, entry.read_only, entry.links_out, OpenHostDir(root, entry.letter)};
  } catch (const DosError&) {
    return problem("cannot be opened");
  }
  return std::nullopt;
}

// The drive with the longest root that contains the start folder wins. With C: at /srv and D: at
// /srv/bbs, starting in /srv/bbs/doors gives D: and the folder \doors. When two drives share a
// root, the earlier letter is kept, as only a longer root replaces it.
void DriveMap::ChooseCurrent(const std::string& start_dir) {
  std::optional<int> best;
  for (int i = 0; i < 26; ++i) {
    if (!drives_[i] || (best && drives_[i]->root.size() <= drives_[*best]->root.size())) continue;
    if (auto below = Below(drives_[i]->root, start_dir)) {
      best = i;
      current_folder_ = std::move(*below);
    }
  }
  if (best) {
    current_drive_ = static_cast<char>('A' + *best);
    return;
  }
  // The start folder lies on no drive: begin at the root of C:, or of the first mapped letter when
  // there is no C:.
  current_folder_.clear();
  current_drive_ = 'C';
  for (int i = 0; i < 26 && !drives_[Index('C')]; ++i) {
    if (drives_[i]) {
      current_drive_ = static_cast<char>('A' + i);
      break;
    }
  }
}

// Applies "." and ".." to the names alone, before any link is looked at, so LINK\.. is the folder
// that holds LINK.
std::vector<std::string> DriveMap::Normalize(const DosPath& path, char drive) const {
  std::vector<std::string> out;
  // Only the current drive has a current folder. A relative path on another drive starts at that
  // drive's root: with C: current, "D:X" means D:\X.
  if (!path.from_root && drive == current_drive_) out = current_folder_;
  for (const std::string& part : path.components) {
    if (part == ".") continue;
    if (part == "..") {
      if (out.empty()) throw DosError(dos_code::kPathNotFound, "above the drive root");
      out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

// Finds the place a DOS path names. All folders on the way must exist, but the last name need not:
// host_name then stays empty and the caller decides whether that is an error. The link's own place
// is kept in dir and host_name, the place of its data in target_dir and target_name.
Located DriveMap::Locate(std::string_view dos_path, bool wildcards_allowed) const {
  const DosPath path = ParseDosPath(dos_path);
  Located loc;
  loc.drive = path.drive.value_or(current_drive_);
  if (!Mapped(loc.drive)) {
    throw DosError(dos_code::kDiskNotReady, std::string("drive ") + loc.drive + ": not mapped");
  }
  std::vector<std::string> parts = Normalize(path, loc.drive);
  const Drive& drive = *drives_[Index(loc.drive)];
  loc.links_out = drive.links_out;
  loc.dir = drive.dir;
  loc.folder = Root(loc.drive);
  loc.target_dir = loc.dir;
  // A drive root has no name, so name and host_name stay empty and target_dir is the root itself.
  if (parts.empty()) return loc;
  loc.name = parts.back();
  parts.pop_back();
  for (const std::string& part : parts) {
    if (HasWildcards(part)) throw DosError(dos_code::kBadFileName, "wildcards in a folder");
    const std::optional<std::string> host = FindEntry(*loc.dir, part);
    if (!host) throw DosError(dos_code::kPathNotFound, "no folder " + part);
    HostDirRef next = OpenFolderIn(loc.dir, *host, 0);
    // A null result means a link whose target is on no drive; a missing or unreadable folder has
    // already raised its own error.
    if (!next) {
      throw DosError(dos_code::kPathNotFound,
                     "folder " + JoinHost(loc.dir->path(), *host) + " leads out of the drives");
    }
    loc.dir = std::move(next);
  }
  // Taken from the folder actually opened, so after a followed link it is the path of the link's
  // target.
  loc.folder = loc.dir->path();
  loc.target_dir = loc.dir;
  // The spelling for a file still to be created, the same as HostPath gives; FindTarget replaces
  // it when the entry exists.
  loc.target_name = AsciiUpper(loc.name);
  if (HasWildcards(loc.name)) {
    if (!wildcards_allowed) throw DosError(dos_code::kBadFileName, "wildcards in a file name");
    return loc;
  }
  // Decided before the host folder is searched, so a host file called "nul.txt" is not reached by
  // that name. The folders before the name must exist all the same.
  loc.device = DeviceName(loc.name);
  if (loc.device) return loc;
  loc.host_name = FindEntry(*loc.dir, loc.name);
  if (loc.host_name) FindTarget(loc);
  if (path.trailing_separator) {
    struct stat st {};
    // The path ended in a separator, so it must name a folder. An empty target_name means a link
    // that led to target_dir itself. On a drive with links_out the link was not chased and LookAt
    // sees only the link, hence the second question by path.
    const bool folder =
        loc.host_name && (loc.target_name.empty() ||
                          (LookAt(*loc.target_dir, loc.target_name, st) && S_ISDIR(st.st_mode)) ||
                          (loc.links_out && IsHostFolder(loc.HostPath())));
    if (!folder) throw DosError(dos_code::kPathNotFound, "no folder " + loc.name);
  }
  // PATH_MAX counts the terminating NUL, so a path of exactly that length is already too long.
  if (loc.HostPath().size() >= PATH_MAX) throw DosError(dos_code::kPathNotFound, "path too long");
  return loc;
}

// An existing entry's data: itself, or where its link leads. A link whose
// place is outside the drives reads as missing: a file (53) or a folder (76).
void DriveMap::FindTarget(Located& loc) const {
  loc.target_name = *loc.host_name;
  struct stat st {};
  // With links_out the entry itself stays the target and following the link is left to the host.
  if (loc.links_out || !LookAt(*loc.dir, *loc.host_name, st) || !S_ISLNK(st.st_mode)) return;
  loc.via_link = true;
  std::optional<Chased> chased = ChaseLink(loc.dir, *loc.host_name, 0);
  if (!chased) {
    // Only looked at, for the right code; nothing out there is opened. A
    // device or pipe is no file, wherever it is.
    int code = dos_code::kFileNotFound;
    // Flags of 0 make fstatat follow the link. If that fails, as for a link to nothing, the code
    // stays "file not found".
    if (fstatat(loc.dir->fd(), loc.host_name->c_str(), &st, 0) == 0) {
      code = S_ISDIR(st.st_mode)   ? dos_code::kPathNotFound
             : S_ISREG(st.st_mode) ? dos_code::kFileNotFound
                                   : dos_code::kPathFileAccess;
    }
    throw DosError(code, loc.HostPath() + " leads out of the drives");
  }
  loc.target_dir = std::move(chased->dir);
  loc.target_name = std::move(chased->name);
}

// Finds where a link leads, following further links; nothing means a place outside all drives. The
// target is never opened by its full text but walked from a drive root, one name at a time.
std::optional<DriveMap::Chased> DriveMap::ChaseLink(const HostDirRef& dir, const std::string& name,
                                                    int depth) const {
  // Each further link arrives with a greater depth, so links that point at each other end here
  // instead of recursing forever.
  if (depth > kMaxLinks) throw DosError(dos_code::kPathNotFound, "too many links");
  const std::optional<std::string> target = ReadLinkIn(*dir, name);
  // No link any more: whatever is there now is in this folder.
  if (!target) return Chased{dir, name};
  if (target->empty()) return std::nullopt;
  if (target->front() != '/') {
    // A relative link is rebuilt from the drive's root, so that Walk can see how far ".." may
    // climb. In the folder doors, the link "../files/a.txt" becomes doors, .., files, a.txt and
    // ends as a.txt in files.
    std::vector<std::string> parts = dir->below();
    for (std::string& part : SplitHost(*target)) parts.push_back(std::move(part));
    return Walk(drives_[Index(dir->drive())]->dir, parts, depth + 1);
  }
  // An absolute link counts when it names a place below a mapped root; it is
  // resolved beneath that root's descriptor like any other path.
  const std::string normal = LexicalNormal(*target);
  std::optional<int> best;
  std::vector<std::string> parts;
  for (int i = 0; i < 26; ++i) {
    // The deepest root that holds the target wins, as in ChooseCurrent; it may belong to a
    // different drive than the link.
    if (!drives_[i] || (best && drives_[i]->root.size() <= drives_[*best]->root.size())) continue;
    if (auto below = Below(drives_[i]->root, normal)) {
      best = i;
      parts = std::move(*below);
    }
  }
  if (!best) return std::nullopt;
  return Walk(drives_[*best]->dir, parts, depth + 1);
}

// Follows host names from a root's descriptor. The result is the folder reached and the last name
// in it, which may be a file or missing; an empty name means the folder itself, as when the parts
// are empty or end in "..".
std::optional<DriveMap::Chased> DriveMap::Walk(HostDirRef base,
                                               const std::vector<std::string>& parts,
                                               int depth) const {
  // The folders opened so far, root first. Keeping them open lets ".." step back without asking
  // the host for a parent.
  std::vector<HostDirRef> stack{std::move(base)};
  std::string last;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // Not above the root the link was resolved under.
      if (stack.size() == 1) return std::nullopt;
      stack.pop_back();
      continue;
    }
    // The last name is not opened as a folder, since it may be a file or not exist yet.
    if (i + 1 == parts.size()) {
      last = part;
      break;
    }
    HostDirRef next = OpenFolderIn(stack.back(), part, depth);
    if (!next) return std::nullopt;
    stack.push_back(std::move(next));
  }
  struct stat st {};
  if (!last.empty() && LookAt(*stack.back(), last, st) && S_ISLNK(st.st_mode)) {
    return ChaseLink(stack.back(), last, depth + 1);
  }
  return Chased{stack.back(), last};
}

// Opens one folder below an open one. Returns null when the name is a link that leads off the
// drives, and raises DosError for other failures. The name must be a single component, because
// O_NOFOLLOW applies only to the last one.
HostDirRef DriveMap::OpenFolderIn(const HostDirRef& parent, const std::string& name,
                                  int depth) const {
  const bool follow = drives_[Index(parent->drive())]->links_out;
  const int fd = openat(parent->fd(), name.c_str(), kFolderFlags | (follow ? 0 : O_NOFOLLOW));
  if (fd >= 0) {
    // The names from the drive's root down, which ChaseLink needs to resolve relative links found
    // in this folder.
    std::vector<std::string> below = parent->below();
    below.push_back(name);
    return std::make_shared<const HostDir>(fd, JoinHost(parent->path(), name), parent->drive(),
                                           std::move(below));
  }
  // Saved at once, because LookAt below may change errno.
  const int err = errno;
  struct stat st {};
  // Opening a link with O_NOFOLLOW fails with ENOTDIR or ELOOP depending on the flags, and a plain
  // file also gives ENOTDIR. Only a look at the entry tells a link from a file.
  if ((err == ENOTDIR || err == ELOOP) && !follow && LookAt(*parent, name, st) &&
      S_ISLNK(st.st_mode)) {
    std::optional<Chased> chased = ChaseLink(parent, name, depth + 1);
    if (!chased) return nullptr;
    // No name left means the link led to this folder itself, which is already open.
    if (chased->name.empty()) return chased->dir;
    return OpenFolderIn(chased->dir, chased->name, depth + 1);
  }
  if (err == ENOENT || err == ENOTDIR || err == ELOOP) {
    throw DosError(dos_code::kPathNotFound, name + " is no folder");
  }
  ThrowErrno(err, "opening folder " + JoinHost(parent->path(), name));
}

// Roots and devices count as existing although they have no host_name.
std::string DriveMap::ResolveExisting(std::string_view dos_path) const {
  const Located loc = Locate(dos_path);
  if (!loc.IsRoot() && !loc.device && !loc.host_name) {
    throw DosError(dos_code::kFileNotFound, "no file " + loc.name);
  }
  return loc.HostPath();
}

// An existing file is accepted as well and keeps its host spelling; a new one gets upper case. The
// folder it goes into must exist, or Locate raises.
std::string DriveMap::ResolveForCreate(std::string_view dos_path) const {
  const Located loc = Locate(dos_path);
  if (loc.IsRoot()) throw DosError(dos_code::kPathFileAccess, "a drive root is no file");
  return loc.HostPath();
}

// The way back from a host path to DOS text, or nothing for a relative path or one outside all
// drives. Names keep their host spelling and are not cut to 8.3.
std::optional<std::string> DriveMap::ToDos(const std::string& host_path) const {
  if (host_path.empty() || host_path.front() != '/') return std::nullopt;
  // A path that does not exist cannot be resolved, so it is compared as spelled, with only "." and
  // ".." taken out.
  const std::string path = RealPath(host_path).value_or(LexicalNormal(host_path));
  std::optional<int> best;
  std::vector<std::string> parts;
  for (int i = 0; i < 26; ++i) {
    if (!drives_[i] || (best && drives_[i]->root.size() <= drives_[*best]->root.size())) continue;
    if (auto below = Below(drives_[i]->root, path)) {
      best = i;
      parts = std::move(*below);
    }
  }
  if (!best) return std::nullopt;
  std::string dos = std::string(1, static_cast<char>('A' + *best)) + ":";
  for (const std::string& part : parts) (dos += '\\') += part;
  // A root needs its backslash, since "D:" alone would mean the current folder of D:.
  return parts.empty() ? dos + "\\" : dos;
}

// Accepts any character: what is not a letter gives an index outside 0..25, and the range test
// must come before the table is read.
bool DriveMap::Mapped(char letter) const {
  const int i = Index(letter);
  return i >= 0 && i < 26 && drives_[i].has_value();
}

// Gives the data's place for an entry whose host name is already known. A link off the drives
// gives nothing here, where FindTarget raises; a link loop or a missing folder on the way still
// raises DosError.
std::optional<DriveMap::Chased> DriveMap::EntryTarget(const HostDirRef& dir,
                                                      const std::string& name) const {
  struct stat st {};
  if (FollowsLinks(dir->drive()) || !LookAt(*dir, name, st) || !S_ISLNK(st.st_mode)) {
    return Chased{dir, name};
  }
  return ChaseLink(dir, name, 0);
}

bool DriveMap::FollowsLinks(char letter) const {
  return Mapped(letter) && drives_[Index(letter)]->links_out;
}

bool DriveMap::ReadOnlyDrive(char letter) const {
  return Mapped(letter) && drives_[Index(letter)]->read_only;
}

bool DriveMap::LinksAllowed(char letter) const {
  return Mapped(letter) && drives_[Index(letter)]->links_out;
}

// Writes the drives in letter order in the form ParseDriveList reads, such as
// "C=/srv/bbs,ro;D=/srv/cd", with the resolved roots rather than the folders as given.
std::string DriveMap::Describe() const {
  std::string out;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!Mapped(letter)) continue;
    if (!out.empty()) out += ';';
    out += std::string(1, letter) + "=" + Root(letter);
    if (ReadOnlyDrive(letter)) out += ",ro";
    if (LinksAllowed(letter)) out += ",links";
  }
  return out;
}

// The letter must be mapped; the assert is the only check. The reference points into the map and
// lives no longer than it.
const std::string& DriveMap::Root(char letter) const {
  assert(Mapped(letter));
  return drives_[Index(letter)]->root;
}

// Has no drive letter in front: "\doors", or "\" at the root.
std::string DriveMap::CurrentFolder() const {
  std::string out;
  for (const std::string& part : current_folder_) (out += '\\') += part;
  return out.empty() ? "\\" : out;
}

// The parts can be joined as they are, because ChooseCurrent took them from the real host path and
// they carry host spelling.
std::string DriveMap::CurrentHostFolder() const {
  std::string out = Root(current_drive_);
  for (const std::string& part : current_folder_) out = JoinHost(out, part);
  return out;
}

}  // namespace lk::platform
