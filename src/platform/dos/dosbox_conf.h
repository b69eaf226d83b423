// The drive map of an existing DOSBox set-up: the "mount" lines of a
// dosbox.conf's [autoexec] section, read so that a sysop states which folder
// is which drive once, where the DOS programs of the package get it too.
//
// What is read, as DOSBox reads it: section names in any case; lines trimmed,
// and those starting with "#" or "%" skipped as comments; a leading "@" is
// dropped; the command word in any case ("MOUNT", also "MOUNT.COM" or
// "Z:\MOUNT"); words separated by blanks, double quotes grouping a folder with
// blanks in it (the quotes themselves are dropped). Every other line of
// [autoexec] (changing drives, starting the BBS, ...) is no concern of ours.
//
//   mount c /srv/bbs            C: is /srv/bbs
//   mount d "/srv/cd one" -t cdrom   a CD-ROM folder: a read-only drive
//   mount a ~/floppy -t floppy  "~" is the home folder, as DOSBox takes it
//   mount e /srv/x -ro          read-only, where the DOSBox has that option
//   mount e rel -pr             relative to the dosbox.conf's folder
//   mount -u e                  E: is no longer mapped
//
// Without -pr a relative folder is taken from the start folder, as DOSBox
// started there would. A letter mounted a second time keeps its first folder,
// as DOSBox refuses to mount over a drive. The options -label, -size,
// -freesize and -usecd take a value that is of no concern here; -ioctl and
// its kinds, -noioctl, -aspi, -nocachedir and -q are accepted and ignored.
//
// A line that cannot be followed refuses only the drive it names, with a
// message that names the line: a disk image ("imgmount": its files are not
// host files that our drives could share), an overlay mount, an unknown type
// or option, a mount with two folders. The drive is then not mapped at all,
// rather than mapped to a folder DOSBox does not use for it; a later mount of
// that letter is refused by DOSBox, so it changes nothing here either. An
// overlay also refuses a drive mounted before it, as it sends that drive's
// writes elsewhere. Only a set-up that maps no drive at all is refused whole.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos/drive_map.h"

namespace lk::platform {

struct DosboxConf {
  std::string_view text;  // the whole file
  std::string path;       // for messages, and the folder of -pr
  std::string home;       // the user's home folder, for "~"
};

// A mount line that was not followed, and the drive it leaves unmapped (0
// when the line names no drive letter, so it maps nothing under DOSBox
// either).
struct SkippedMount {
  char letter = 0;
  std::string message;  // names the file and the line, and why
};

struct DosboxMounts {
  std::vector<DriveEntry> drives;     // in effect at the end, in letter order
  std::vector<SkippedMount> skipped;  // every line not followed, in order
  // The drives left unmapped at the end because of a skipped line, in letter
  // order, each with the line that refused it.
  std::vector<SkippedMount> refused;
};

// The drives in effect at the end of [autoexec], or the text naming why the
// whole file cannot be used.
std::variant<DosboxMounts, std::string> ReadDosboxMounts(const DosboxConf& conf);

// The words of one command line, quotes grouping and removed.
std::vector<std::string> SplitCommandWords(std::string_view line);

}  // namespace lk::platform
