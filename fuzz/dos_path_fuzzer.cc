// The DOS path resolver over any path text, on drives C: and D: whose folders
// hold folders, files, names differing only in case, links inside the drive,
// a link into the other drive, a dangling link, a link loop, and links
// leading out (relative, absolute, above the root, to a file and to a
// folder), with a folder beside the drives that no path may reach. Whatever
// the text: the resolver answers with a place or a numbered failure of the
// documented kinds; the host path of a place is a drive's folder or lies
// below it with no ".", ".." or empty component; the folder descriptors it
// hands on (the entry's folder and the folder of its data) are open on real
// folders inside the drives, as the kernel sees them; an existing file it
// names is there; a device is the null device.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"

namespace {

void Prepare(const lk::fuzz::RunFolder& folder) {
  folder.MakeFolder("c/PCB1/NODE");
  folder.Write("c/PCB1/NODE/PCBOARD.DAT", "x");
  folder.Write("c/pcb1.txt", "x");
  folder.Write("c/PCB1.TXT", "x");
  folder.Write("c/Mixed.Txt", "x");
  folder.Write("c/a b", "x");
  folder.Write("c/...", "x");
  folder.MakeFolder("c/LK");
  folder.Write("c/LK/Lantkit.dat", "x");
  if (symlink("PCB1", folder.PathOf("c/INLINK").c_str()) != 0) std::abort();
  if (symlink("nowhere", folder.PathOf("c/DANGLE").c_str()) != 0) std::abort();
  folder.Write("d/DATA.TXT", "x");
  folder.Write("outside/SECRET.TXT", "x");
  const std::string outside = folder.PathOf("outside");
  for (const auto& [target, name] : {std::pair<std::string, const char*>{"../outside", "c/OUTDIR"},
                                     {outside, "c/OUTABS"},
                                     {"../../outside/SECRET.TXT", "c/LK/SECRET.TXT"},
                                     {outside + "/SECRET.TXT", "c/LK/ABS.TXT"},
                                     {"../..", "c/PCB1/UP"},
                                     {"..", "c/ROOTUP"},
                                     {folder.PathOf("d"), "c/TOD"},
                                     {"LOOP", "c/LOOP"},
                                     {"../PCB1/NODE/PCBOARD.DAT", "c/LK/NODE.DAT"}}) {
    if (symlink(target.c_str(), folder.PathOf(name).c_str()) != 0) std::abort();
  }
}

// Where an open descriptor is, as the kernel sees it.
std::string FdPath(int fd) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  return n < 0 ? std::string() : std::string(path, static_cast<std::size_t>(n));
}

std::string Real(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool Below(const std::string& root, const std::string& path) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

bool CleanBelow(const std::string& root, const std::string& path) {
  if (!Below(root, path)) return false;
  const std::string rest = path.substr(root.size());
  return rest.find("//") == std::string::npos && rest.find("/./") == std::string::npos &&
         rest.find("/../") == std::string::npos && !rest.ends_with("/.") &&
         !rest.ends_with("/..") && !rest.ends_with("/");
}

bool Documented(int code) {
  using namespace lk::platform::dos_code;
  return code == kBadFileName || code == kPathNotFound || code == kDiskNotReady ||
         code == kFileNotFound || code == kPathFileAccess;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lk::fuzz::RunFolder& folder = lk::fuzz::PreparedFolder(Prepare);
  static const lk::platform::DriveMap drives = lk::fuzz::MapOrDie(
      "C=" + folder.PathOf("c") + ";D=" + folder.PathOf("d") + ",ro", folder.PathOf("c/PCB1"));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = lk::fuzz::Shown(text);

  try {
    const lk::platform::DosPath path = lk::platform::ParseDosPath(text);
    for (const std::string& part : path.components) {
      LK_FUZZ_CHECK(!part.empty() && part.find_first_of("\\/:") == std::string::npos, shown);
      for (char c : part) LK_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20, shown);
    }
  } catch (const lk::platform::DosError& e) {
    LK_FUZZ_CHECK(e.code() == 64 || e.code() == 76, shown + " " + e.what());
  }

  for (bool wildcards : {false, true}) {
    try {
      const lk::platform::Located loc = drives.Locate(text, wildcards);
      LK_FUZZ_CHECK(loc.drive == 'C' || loc.drive == 'D', shown);
      const std::string& root = drives.Root(loc.drive);
      const std::string host = loc.HostPath();
      if (loc.device) {
        LK_FUZZ_CHECK(host == "/dev/null", shown);
        continue;
      }
      const std::string& other = drives.Root(loc.drive == 'C' ? 'D' : 'C');
      const auto inside = [&](const std::string& path) {
        return Below(Real(root), path) || Below(Real(other), path);
      };
      LK_FUZZ_CHECK(CleanBelow(root, host) || CleanBelow(other, host), shown + " -> " + host);
      LK_FUZZ_CHECK(CleanBelow(root, loc.folder) || CleanBelow(other, loc.folder),
                    shown + " -> " + loc.folder);
      LK_FUZZ_CHECK(inside(Real(loc.folder)), shown + " -> " + Real(loc.folder));
      LK_FUZZ_CHECK(loc.dir && inside(FdPath(loc.dir->fd())),
                    shown + " dir " + FdPath(loc.dir->fd()));
      LK_FUZZ_CHECK(loc.target_dir && inside(FdPath(loc.target_dir->fd())),
                    shown + " target " + FdPath(loc.target_dir->fd()));
      if (loc.host_name) {
        struct stat st {};
        LK_FUZZ_CHECK(lstat(host.c_str(), &st) == 0, shown + " -> " + host);
        LK_FUZZ_CHECK(loc.host_name->find('/') == std::string::npos, shown);
      }
      if (!wildcards) LK_FUZZ_CHECK(!lk::platform::HasWildcards(loc.name), shown);
    } catch (const lk::platform::DosError& e) {
      LK_FUZZ_CHECK(Documented(e.code()), shown + " " + e.what());
    }
  }
  try {
    const std::string host = drives.ResolveExisting(text);
    struct stat st {};
    LK_FUZZ_CHECK(host == "/dev/null" || lstat(host.c_str(), &st) == 0, shown + " -> " + host);
  } catch (const lk::platform::DosError& e) {
    LK_FUZZ_CHECK(Documented(e.code()), shown + " " + e.what());
  }
  try {
    const std::string host = drives.ResolveForCreate(text);
    const std::string parent = host.substr(0, host.rfind('/'));
    LK_FUZZ_CHECK(host == "/dev/null" || Below(Real(drives.Root('C')), Real(parent)) ||
                      Below(Real(drives.Root('D')), Real(parent)),
                  shown + " -> " + host);
  } catch (const lk::platform::DosError& e) {
    LK_FUZZ_CHECK(Documented(e.code()), shown + " " + e.what());
  }
  return 0;
}
