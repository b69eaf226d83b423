// Records between instances, the long run: torn reads of a node record that
// crosses a 4 KB page while two instances of ours write it, and updates lost
// when two instances change different settings of one options file at
// interleaved moments. Each figure is set beside the same run made the way
// that loses data (a single read that takes no lock; a save of the record as
// it was read before the sysop's answer), which shows that the race was met.
//
//   lk_bench_records [--reads N] [--updates N] FOLDER...
//
// Each FOLDER (tmpfs, a disk) gets both runs. The lines with five "|" are
// rows of the benchmark table (bench/run); the rest is detail. Exits 1 when
// any read of ours was torn or any update of ours was lost.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "base/node_record.h"
#include "base/options_record.h"
#include "base/program.h"
#include "files/options_file.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/machine/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"

namespace {

using lk::platform::Access;
using lk::platform::OpenMode;

// Node 48 of 87-byte records: bytes 4089-4175.
constexpr int kPageCrossing = 48;
constexpr auto kRecord = lk::config::kNodeRecordSize;
static_assert((kPageCrossing - 1) * kRecord < 4096 && kPageCrossing * kRecord > 4096);
constexpr int kChannel = 7;

// What the processes share: the writers run until the reader is done.
struct Shared {
  std::atomic<bool> done{false};
  std::atomic<long> value[4]{};
};

Shared* MapShared() {
  void* at =
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) {
    std::perror("mmap");
    std::exit(2);
  }
  return new (at) Shared;
}

std::vector<pid_t> children;

void Spawn(const std::function<int()>& work) {
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    int code = 3;
    try {
      code = work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    std::_Exit(code);
  }
  children.push_back(pid);
}

bool WaitAll() {
  bool ok = true;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  children.clear();
  return ok;
}

// One instance's view of drive C: on the folder.
struct Instance {
  explicit Instance(const std::string& c_root)
      : drives(MapOn(c_root)), files(drives), environment({"LANTKIT=C:\\LK;NS"}, drives) {}
  static lk::platform::DriveMap MapOn(const std::string& c_root) {
    auto parsed = lk::platform::DriveMap::Parse("C=" + c_root, c_root);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
      std::fprintf(stderr, "drive map: %s\n", problem->c_str());
      std::exit(2);
    }
    return std::get<lk::platform::DriveMap>(std::move(parsed));
  }
  lk::platform::HeadlessHost host;
  lk::platform::Machine machine{host};
  lk::platform::DriveMap drives;
  lk::platform::DosFiles files;
  lk::platform::Toolkit toolkit{machine};
  lk::platform::Environment environment;
  lk::platform::FakeChildPrograms children;
  lk::platform::FakeProbes probes;
  lk::core::Program p{machine, files, toolkit, environment, children, probes};
};

// Writer w's i-th record (i is 1 or 2): every byte differs between any two
// of the four, so a record made of two writes shows wherever it splits.
std::string Signed(int w, int i) {
  std::string r(kRecord, '\0');
  for (std::size_t k = 0; k < r.size(); ++k) {
    r[k] = static_cast<char>((w * 31 + i * 7 + static_cast<int>(k)) & 0xFF);
  }
  return r;
}

bool Whole(const std::string& r) {
  for (int w = 1; w <= 2; ++w) {
    for (int i = 1; i <= 2; ++i) {
      if (r == Signed(w, i)) return true;
    }
  }
  return false;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Kind(const std::string& folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return "?";
  switch (fs.f_type) {
    case 0x01021994:
      return "tmpfs";
    case 0xEF53:
      return "ext4";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    default:
      return "disk";
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::perror(path.c_str());
    std::exit(2);
  }
  close(fd);
}

enum class Reader { kOurs, kSingleUnlocked };

// Two writers of ours keep writing node 48 while one reader reads it `reads`
// times; returns the torn reads.
long TornReads(const std::string& c_root, long reads, Reader how, double& seconds) {
  std::string file;
  for (int n = 1; n <= kPageCrossing + 2; ++n) file += Signed(1, 1);
  WriteFile(c_root + "/LK/LANTKIT.CFG", file);
  Shared* shared = MapShared();
  for (int w = 1; w <= 2; ++w) {
    Spawn([&, w] {
      Instance node(c_root);
      node.files.Open(kChannel, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kReadWrite,
                      static_cast<int>(kRecord));
      const std::string records[] = {Signed(w, 1), Signed(w, 2)};
      long writes = 0;
      for (int i = 0; !shared->done.load(std::memory_order_relaxed); i ^= 1, ++writes) {
        node.files.PutRecord(kChannel, kPageCrossing, records[i]);
      }
      shared->value[w].store(writes);
      return 0;
    });
  }
  const auto start = std::chrono::steady_clock::now();
  Spawn([&] {
    long torn = 0;
    if (how == Reader::kOurs) {
      Instance node(c_root);
      node.files.Open(kChannel, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kRead,
                      static_cast<int>(kRecord));
      for (long k = 0; k < reads; ++k) {
        if (!Whole(node.files.GetRecord(kChannel, kPageCrossing))) ++torn;
      }
    } else {
      // As a program that reads the record once and takes no lock.
      const int fd = open((c_root + "/LK/LANTKIT.CFG").c_str(), O_RDONLY);
      std::string r(kRecord, '\0');
      for (long k = 0; k < reads; ++k) {
        if (pread(fd, r.data(), r.size(), (kPageCrossing - 1) * kRecord) !=
                static_cast<ssize_t>(kRecord) ||
            !Whole(r)) {
          ++torn;
        }
      }
      close(fd);
    }
    shared->value[0].store(torn);
    shared->done.store(true);
    return 0;
  });
  const bool ok = WaitAll();
  seconds = Seconds(start);
  const long torn = shared->value[0].load();
  std::fprintf(stderr, "  %s reader: %ld reads, %ld torn, writers %ld + %ld writes, %.2f s\n",
               how == Reader::kOurs ? "our" : "single unlocked", reads, torn,
               shared->value[1].load(), shared->value[2].load(), seconds);
  munmap(shared, sizeof(Shared));
  if (!ok) {
    std::fprintf(stderr, "a process of the torn-read run failed\n");
    std::exit(2);
  }
  return torn;
}

enum class Update { kOurs, kHeldCopy };

std::int16_t& CounterOf(lk::config::OptionsRecord& r, int instance) {
  return instance == 1 ? r.SaverMinutes : r.UpgradeNumber;
}

// Two instances each count `updates` times in a setting of their own: each
// time the setting's question reads the options (LoadOptions), then the
// answer stores one more. A lost update leaves a count short.
long LostUpdates(const std::string& c_root, long updates, Update how, double& seconds) {
  lk::config::OptionsRecord start;
  lk::config::StoreText(start.VersionTag, "v1.0 ");
  lk::config::StoreText(start.ViewerProgram, "@INT");
  start.SoundTone = 7000;
  WriteFile(c_root + "/LK/LANTKIT.OPT", lk::config::EncodeOptions(start));
  const auto began = std::chrono::steady_clock::now();
  for (int instance = 1; instance <= 2; ++instance) {
    Spawn([&, instance] {
      Instance node(c_root);
      for (long k = 0; k < updates; ++k) {
        lk::config::LoadOptions(node.p);
        if (how == Update::kOurs) {
          lk::config::UpdateOptions(node.p, [instance](lk::config::OptionsRecord& r) {
            CounterOf(r, instance) = static_cast<std::int16_t>(CounterOf(r, instance) + 1);
          });
        } else {
          CounterOf(node.p.Options, instance) =
              static_cast<std::int16_t>(CounterOf(node.p.Options, instance) + 1);
          lk::config::SaveOptions(node.p);
        }
      }
      return 0;
    });
  }
  const bool ok = WaitAll();
  seconds = Seconds(began);
  if (!ok) {
    std::fprintf(stderr, "a process of the lost-update run failed\n");
    std::exit(2);
  }
  Instance check(c_root);
  lk::config::LoadOptions(check.p);
  long lost = 0;
  for (int instance = 1; instance <= 2; ++instance) {
    // The counts wrap at 16 bits.
    const long counted = static_cast<std::uint16_t>(CounterOf(check.p.Options, instance));
    lost += (static_cast<long>(static_cast<std::uint16_t>(updates)) - counted + 65536) % 65536;
  }
  std::fprintf(stderr, "  %s: 2 instances x %ld updates, %ld lost, %.2f s\n",
               how == Update::kOurs ? "read again before the write" : "save of the held copy",
               updates, lost, seconds);
  return lost;
}

}  // namespace

int main(int argc, char** argv) {
  long reads = 1000000, updates = 20000;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--reads" || arg == "--updates") && i + 1 < argc) {
      (arg == "--reads" ? reads : updates) = std::atol(argv[++i]);
    } else {
      folders.push_back(arg);
    }
  }
  if (folders.empty() || reads <= 0 || updates <= 0 || updates > 65535) {
    std::fprintf(stderr,
                 "usage: lk_bench_records [--reads N] [--updates N (up to 65535)] FOLDER...\n");
    return 2;
  }
  bool kept = true;
  for (const std::string& folder : folders) {
    const std::string c_root = folder + "/c";
    mkdir(c_root.c_str(), 0755);
    mkdir((c_root + "/LK").c_str(), 0755);
    const std::string kind = Kind(folder);
    std::fprintf(stderr, "%s (%s):\n", folder.c_str(), kind.c_str());

    double ours_s = 0, theirs_s = 0;
    const long torn = TornReads(c_root, reads, Reader::kOurs, ours_s);
    const long torn_unlocked = TornReads(c_root, reads, Reader::kSingleUnlocked, theirs_s);
    std::printf(
        "torn reads of node %d (bytes 4089-4175), 2 writers of ours, %s | %ld of %ld | %ld "
        "(one read, no lock) | %.3f | 0 | %s\n",
        kPageCrossing, kind.c_str(), torn, reads, torn_unlocked,
        torn_unlocked > 0 ? static_cast<double>(torn) / static_cast<double>(torn_unlocked) : 0.0,
        torn == 0 ? "met" : "NOT MET: a read of ours came back torn");

    const long lost = LostUpdates(c_root, updates, Update::kOurs, ours_s);
    const long lost_held = LostUpdates(c_root, updates, Update::kHeldCopy, theirs_s);
    std::printf(
        "lost updates, 2 instances x %ld changes of their own setting, %s | %ld | %ld (save "
        "of the copy read before) | %.3f | 0 | %s\n",
        updates, kind.c_str(), lost, lost_held,
        lost_held > 0 ? static_cast<double>(lost) / static_cast<double>(lost_held) : 0.0,
        lost == 0 ? "met" : "NOT MET: an update of ours was lost");
    kept = kept && torn == 0 && lost == 0;
  }
  return kept ? 0 : 1;
}
