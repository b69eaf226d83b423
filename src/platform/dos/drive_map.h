// The drive map: which host folder stands for each DOS drive letter, and how a
// DOS path becomes a host path. It is read once at start from LANTKIT_DRIVES,
// a list of LETTER=HOSTDIR entries separated by ";" (the letter in any case, an
// optional ":" after it, the folder absolute or relative to the start
// directory, then options, each after a ",": "ro" for a drive that refuses
// writes, "links" for one whose links may lead out of the mapped folders).
// Unset or empty, C: is the start directory.
//
// The current drive and folder follow the start directory when it lies inside
// a mapped drive (longest match), else the root of C: or of the lowest mapped
// letter. Other drives' current folder is their root.
//
// Resolution never leaves a drive: ".." is applied to the DOS path before any
// host lookup and refused above the root (76), host names never carry a
// separator, and every host path built here is a drive root plus looked-up
// components. Each component is found without regard to letter case: the
// exact spelling first, then among case-blind matches the all-capitals name,
// then the all-lower-case one, then the smallest by bytes.
//
// Each drive's folder is opened once, when the map is made, and every path is
// resolved beneath that descriptor, one component at a time, never by a path
// string: a folder is opened relative to the one above it without following
// a link (O_NOFOLLOW), and the result carries the descriptor of the folder
// that holds the target, which the file channels then act on (openat,
// unlinkat). A name swapped for a link between two calls is therefore never
// followed out of a drive.
//
// Links the sysop put inside a drive are followed as long as they lead into a
// mapped folder (of any drive): the link's text is read and resolved beneath
// the drive it names, the same way, component by component, ".." not above
// that drive's root. One that leads out of every mapped folder is, to the
// program, not there: the file is missing (53), a folder on the way is
// missing (76), and a directory search does not list it; so nothing is read,
// written or created outside the drives. A drive mapped with ",links" follows
// its links wherever they lead.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_folder.h"

namespace lk::platform {

// One drive as a set-up states it, before its folder is looked at.
struct DriveEntry {
  char letter = 'C';   // A..Z
  std::string folder;  // absolute, or relative to the start folder
  bool read_only = false;
  std::string source;      // names the entry in messages: where it was written
  bool links_out = false;  // its links may lead outside the mapped folders
};

// Where a DOS path leads on the host.
struct Located {
  std::string folder;  // host folder holding the target (the target itself for a root)
  std::string name;    // last component as the DOS path spells it; "" for a root
  std::optional<std::string> host_name;  // the existing host entry it matched
  std::optional<std::string> device;     // set when the name is a device (NUL, CON, ...)
  char drive = 'C';
  bool links_out = false;  // the drive follows links wherever they lead
  // The folder holding the entry, held open; for a root the root itself.
  HostDirRef dir;
  // Where the entry's data is: the entry itself, or for a link inside the
  // drives the entry it leads to (target_name "" when that is a folder). For
  // a missing entry, the name a new file gets in `dir`.
  HostDirRef target_dir;
  std::string target_name;
  bool via_link = false;  // the entry is a link, followed beneath the drives
  bool IsRoot() const { return name.empty(); }
  // The existing entry, or the name a new file gets (last component in capitals).
  std::string HostPath() const;
};

class DriveMap {
 public:
  // An error text naming the bad entry instead of a map: a missing folder, a
  // file where a folder is meant, a letter given twice, a malformed entry.
  static std::variant<DriveMap, std::string> Parse(std::string_view entries,
                                                   const std::string& start_dir);
  // The same from entries read elsewhere (a DOSBox set-up). No entries: C:
  // is the start folder.
  static std::variant<DriveMap, std::string> FromEntries(const std::vector<DriveEntry>& entries,
                                                         const std::string& start_dir);

  // Host path of an existing file or folder. DosError 71 unmapped drive, 76
  // missing folder on the way or ".." above a root, 53 missing last
  // component, 64 bad name or wildcards. Device names give "/dev/null".
  std::string ResolveExisting(std::string_view dos_path) const;
  // Host path for a file about to be created or rewritten: an existing entry
  // under its host name, whatever its case, else the last component in
  // capitals. The folders on the way must exist.
  std::string ResolveForCreate(std::string_view dos_path) const;
  // The general form behind both; wildcards in the last component are
  // allowed only when asked for (directory search patterns).
  Located Locate(std::string_view dos_path, bool wildcards_allowed = false) const;

  // DOS form ("C:\BIN") of a host path on a mapped drive, else nothing.
  std::optional<std::string> ToDos(const std::string& host_path) const;

  // Where entry `name` of folder `dir` (one this map resolved) holds its
  // data: the entry itself, or where its link leads beneath the drives (the
  // folder holding the final entry and that entry's name, "" for the folder
  // itself). Nothing when it leads out of every mapped folder. On a ",links"
  // drive, the entry itself: opening it follows the link.
  struct Chased {
    HostDirRef dir;
    std::string name;
  };
  std::optional<Chased> EntryTarget(const HostDirRef& dir, const std::string& name) const;
  bool FollowsLinks(char letter) const;

  bool Mapped(char letter) const;
  bool ReadOnlyDrive(char letter) const;
  bool LinksAllowed(char letter) const;
  // The map as LANTKIT_DRIVES would state it: "C=/srv/bbs;D=/mnt/cd,ro".
  std::string Describe() const;
  const std::string& Root(char letter) const;  // host folder; the drive must be mapped
  char CurrentDrive() const { return current_drive_; }
  // "\" or "\PCB1\NODE", as the host spells the folders.
  std::string CurrentFolder() const;
  // Host folder of the current DOS folder.
  std::string CurrentHostFolder() const;
  // The canonical host folder the program was started in.
  const std::string& StartDir() const { return start_dir_; }

 private:
  struct Drive {
    std::string root;  // canonical absolute host folder
    bool read_only = false;
    bool links_out = false;  // links may lead outside the mapped folders
    HostDirRef dir;          // the root, opened once
  };
  std::optional<Chased> ChaseLink(const HostDirRef& dir, const std::string& name, int depth) const;
  std::optional<Chased> Walk(HostDirRef base, const std::vector<std::string>& parts,
                             int depth) const;
  // Folder `name` in `parent`; null when it is a link leading out of the
  // drives. DosError 76 when it is missing or no folder.
  HostDirRef OpenFolderIn(const HostDirRef& parent, const std::string& name, int depth) const;
  void FindTarget(Located& loc) const;
  DriveMap() = default;
  static std::optional<std::string> AddDrive(DriveMap& map, const DriveEntry& entry,
                                             const std::string& start_dir);
  void ChooseCurrent(const std::string& start_dir);
  std::vector<std::string> Normalize(const DosPath& path, char drive) const;

  std::array<std::optional<Drive>, 26> drives_;
  std::string start_dir_;
  char current_drive_ = 'C';
  std::vector<std::string> current_folder_;  // host names below the root
};

// Picks the host entry a DOS name refers to among a folder's names: the exact
// spelling, else the case-blind tie-break above. Nothing when none matches.
std::optional<std::string> PickCaseBlind(std::string_view wanted,
                                         const std::vector<std::string>& names);

// The entries of a LANTKIT_DRIVES list, or the text naming a malformed one.
std::variant<std::vector<DriveEntry>, std::string> ParseDriveList(std::string_view entries);

}  // namespace lk::platform
