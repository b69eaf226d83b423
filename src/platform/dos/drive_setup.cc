#include "platform/dos/drive_setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos_path.h"
#include "platform/dos/dosbox_conf.h"

namespace lk::platform {

namespace {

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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The whole file, or why it is not read: it is opened once, without waiting
// for a writer (a FIFO would block), and everything is checked on that
// descriptor, so the file checked is the file read. A file that grows past
// the limit while it is read is refused too.
bool ReadConf(const std::string& path, std::string& text, std::string& problem) {
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    problem = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) {
    problem = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  const std::string too_large =
      path + ": larger than " + std::to_string(kMaxDosboxConf / 1024) + " KB; not a dosbox.conf";
  if (!S_ISREG(st.st_mode)) {
    problem = path + ": " + KindOf(st.st_mode) + ", not a regular file; not a dosbox.conf";
    return false;
  }
  if (st.st_size > kMaxDosboxConf) {
    problem = too_large;
    return false;
  }
  text.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = path + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
    if (got == 0) return true;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > static_cast<std::size_t>(kMaxDosboxConf)) {
      problem = too_large;
      return false;
    }
  }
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
    lantkit.remove_prefix(std::min(cut + 1, lantkit.size()));
    const std::size_t first = item.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    item.remove_prefix(first);
    ++items;
    const std::size_t at = item.find(":\\");
    if (at == std::string_view::npos) continue;
    if (at != 1) return 0;
    const char letter = AsciiUpper(item.substr(0, 1))[0];
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
  }
  return 0;
}

std::variant<DriveSetup, std::string> SetUpDrives(const DriveSources& sources) {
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
  for (const SkippedMount& skipped : mounts.skipped)
    setup.warnings.push_back(LeftUnmapped(skipped));
  return setup;
}

}  // namespace lk::platform
