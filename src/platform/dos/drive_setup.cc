/*
 * Turns the drive sources into one finished drive map, or into a line of text saying why there is
 * none. SetUpDrives chooses between the variable's list and a dosbox.conf; for the latter, data
 * goes from ReadConf through ReadDosboxMounts into DriveMap::FromEntries. A string coming back
 * from a step is that step's error and is returned as it stands, so later steps run on good
 * results. Refused mounts are held against the program home's drive before the map is built, and
 * skipped ones become warnings beside it.
 */
#include "platform/dos/drive_setup.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/dos/dos_path.h"
#include "platform/dos/dosbox_conf.h"
#include "platform/dos/small_file.h"

namespace lk::platform {

namespace {

// A value such as " ; ;" holds no entry, so it counts as unset and a dosbox.conf may still be
// used.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t;") == std::string::npos; }

// What a file that is not a regular one is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The whole file, or why it is not read. A file that grows past the limit
// while it is read is refused too.
bool ReadConf(const std::string& path, std::string& text, std::string& problem) {
  SmallFile file(path);
  // Asks for the error when called, not where it is defined, so one text serves both a failed open
  // and a failed read.
  const auto cannot_read = [&] {
    problem = path + ": cannot be read (" + std::strerror(file.error()) + ")";
    return false;
  };
  if (!file.ok()) return cannot_read();
  const std::string too_large =
      path + ": larger than " + std::to_string(kMaxDosboxConf / 1024) + " KB; not a dosbox.conf";
  const struct stat& st = file.status();
  if (!S_ISREG(st.st_mode)) {
    problem = path + ": " + KindOf(st.st_mode) + ", not a regular file; not a dosbox.conf";
    return false;
  }
  // A file of exactly 1048576 bytes passes; one byte more is refused before any of it is read.
  if (st.st_size > kMaxDosboxConf) {
    problem = too_large;
    return false;
  }
  switch (file.ReadAll(static_cast<std::size_t>(kMaxDosboxConf), text)) {
    case SmallFile::Read::kRead:
      return true;
    case SmallFile::Read::kTooLarge:
      problem = too_large;
      return false;
    case SmallFile::Read::kFailed:
      break;
  }
  return cannot_read();
}

std::string LeftUnmapped(const SkippedMount& s) {
  if (s.letter == 0) return s.message + "; it maps no drive";
  return s.message + "; drive " + std::string(1, s.letter) + ": is left unmapped";
}

}  // namespace

char ProgramHomeDrive(std::string_view lantkit) {
  // As the home's own reading: up to three items between ";", the first one
  // holding ":\" names the home.
  int items = 0;
  while (!lantkit.empty() && items < 3) {
    const std::size_t cut = std::min(lantkit.find(';'), lantkit.size());
    std::string_view item = lantkit.substr(0, cut);
    // The list's last item has no ";" after it, so cut is the whole size there and cut + 1 would
    // reach past the end.
    lantkit.remove_prefix(std::min(cut + 1, lantkit.size()));
    const std::size_t first = item.find_first_not_of(" \t");
    // Blank items are dropped before the count, so they use up none of the three: " ;x;c:\lk"
    // passes over the first, counts "x" and gives 'C' from the last.
    if (first == std::string_view::npos) continue;
    item.remove_prefix(first);
    ++items;
    const std::size_t at = item.find(":\\");
    if (at == std::string_view::npos) continue;
    // The first item holding ":\" decides even when it gives no letter: in "XC:\LK" the colon is
    // at 2, so the result is 0 and later items are not tried.
    if (at != 1) return 0;
    const char letter = AsciiUpper(item.substr(0, 1))[0];
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
  }
  return 0;
}

std::variant<DriveSetup, std::string> SetUpDrives(const DriveSources& sources) {
  // An empty file name counts as none named. Parse therefore serves both a filled list and the
  // case where neither source is given.
  if (!Blank(sources.drives_variable) || !sources.dosbox_conf || sources.dosbox_conf->empty()) {
    auto map = DriveMap::Parse(sources.drives_variable, sources.start_dir);
    if (auto* problem = std::get_if<std::string>(&map)) return std::move(*problem);
    return DriveSetup{std::move(std::get<DriveMap>(map)), {}};
  }
  const std::string& path = *sources.dosbox_conf;
  std::string text;
  std::string problem;
  if (!ReadConf(path, text, problem)) return problem;
  auto read = ReadDosboxMounts({text, path, sources.home});
  if (auto* whole = std::get_if<std::string>(&read)) return std::move(*whole);
  const DosboxMounts& mounts = std::get<DosboxMounts>(read);
  const char home_drive = ProgramHomeDrive(sources.program_home);
  for (const SkippedMount& refused : mounts.refused) {
    if (refused.letter == home_drive) {
      return LeftUnmapped(refused) +
             ", the drive of the program home (LANTKIT=" + sources.program_home + ")";
    }
  }
  auto map = DriveMap::FromEntries(mounts.drives, sources.start_dir);
  if (auto* bad = std::get_if<std::string>(&map)) return std::move(*bad);
  DriveSetup setup{std::move(std::get<DriveMap>(map)), {}};
  // Warnings are gathered only once the map stands, so a failed set-up returns its one problem and
  // nothing else.
  for (const SkippedMount& skipped : mounts.skipped)
    setup.warnings.push_back(LeftUnmapped(skipped));
  return setup;
}

}  // namespace lk::platform
