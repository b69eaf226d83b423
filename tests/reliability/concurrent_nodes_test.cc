// Several nodes at once: processes that save the options file and write node
// records while others read them, the program's own loads and raw reads as
// the package's other programs make them, and processes whose error traps
// append to one error log. Opens take no lock; each record goes out in one
// write under a lock on its bytes, and the program's reads take the same
// lock: a reader of ours never sees a torn record or one that nobody wrote,
// and the log keeps whole lines. Each test prints how many operations ran.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/node_record.h"
#include "base/options_record.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "reliability/sandbox.h"
#include "support/headless_program.h"

namespace lk {
namespace {

using platform::Access;
using platform::OpenMode;

// The program's state in a process of its own, on a drive C: that other
// processes share.
struct NodeProcess : testing::ProgramOnDrive {
  explicit NodeProcess(const std::string& c_root) : ProgramOnDrive(c_root, {"LANTKIT=C:\\LK;NS"}) {
    host.SetIdleLimit(1e12);
  }
};

// Children that start together when the gate opens and report by exit code.
class Processes {
 public:
  Processes() {
    if (pipe(gate_) != 0) std::abort();
  }
  ~Processes() {
    if (gate_[1] >= 0) close(gate_[1]);
    close(gate_[0]);
  }
  void Start(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(gate_[1]);
      char c;
      while (read(gate_[0], &c, 1) > 0) {
      }
      int code = 250;
      try {
        code = work();
      } catch (...) {
        code = 251;
      }
      std::_Exit(code);
    }
    pids_.push_back(pid);
  }
  // Opens the gate and returns every child's exit code.
  std::vector<int> Run() {
    close(gate_[1]);
    gate_[1] = -1;
    std::vector<int> codes;
    for (pid_t pid : pids_) {
      int status = 0;
      waitpid(pid, &status, 0);
      codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    }
    return codes;
  }

 private:
  int gate_[2] = {-1, -1};
  std::vector<pid_t> pids_;
};

// ---------------------------------------------------------------- options

// The record writer w saves in its i-th save: every field and reserved byte
// depends on both, so a mix of two saves shows.
config::OptionsRecord SignedOptions(int w, int i) {
  config::OptionsRecord r = config::DecodeOptions(testing::ValidOptionsRecord());
  r.SaverMinutes = static_cast<std::int16_t>(w);
  r.SoundTone = static_cast<std::int16_t>(i);
  config::StoreText(r.BltPath, "C:\\W" + std::to_string(w) + "\\I" + std::to_string(i) + "\\");
  for (std::size_t k = 0; k < r.Reserved183.size(); ++k) {
    r.Reserved183[k] = static_cast<std::uint8_t>(w * 31 + i * 7 + static_cast<int>(k));
  }
  r.Flags1 = static_cast<std::uint8_t>(i * 13 + w);
  return r;
}

// Whether the bytes are a record some writer saved whole.
bool WholeOptions(const std::string& bytes) {
  if (bytes.size() != config::kOptionsRecordSize) return false;
  const config::OptionsRecord r = config::DecodeOptions(bytes);
  return config::EncodeOptions(SignedOptions(r.SaverMinutes, r.SoundTone)) == bytes;
}

TEST(ConcurrentNodesTest, OptionsSavedWhileOthersLoadAndReadThem) {
  constexpr int kWriters = 4, kSaves = 1500, kLoaders = 3, kLoads = 2000, kRaw = 2,
                kRawReads = 10000;
  testing::Sandbox s;
  s.outer.Write("c/LK/LANTKIT.OPT", config::EncodeOptions(SignedOptions(0, 0)));
  const std::string root = s.outer.PathOf("c");
  const std::string host_file = s.c("LK/LANTKIT.OPT");
  Processes procs;
  for (int w = 1; w <= kWriters; ++w) {
    procs.Start([&, w] {
      NodeProcess node(root);
      for (int i = 1; i <= kSaves; ++i) {
        node.p.HomeDir = "C:\\LK\\";
        node.p.Options = SignedOptions(w, i);
        config::SaveOptions(node.p);
      }
      return 0;
    });
  }
  for (int r = 0; r < kLoaders; ++r) {
    procs.Start([&] {
      NodeProcess node(root);
      for (int n = 0; n < kLoads; ++n) {
        config::LoadOptions(node.p);
        if (!WholeOptions(config::EncodeOptions(node.p.Options))) return 1;
      }
      return 0;
    });
  }
  for (int r = 0; r < kRaw; ++r) {
    procs.Start([&, r] {
      // As another program of the package may read it: open, read, close. A
      // single read can come back torn (the host does not keep reads and
      // writes of a file apart); read until two agree, it never does.
      const auto read_once = [&](std::string& bytes) {
        bytes.assign(config::kOptionsRecordSize, '\0');
        const int fd = open(host_file.c_str(), O_RDONLY);
        const ssize_t got = pread(fd, bytes.data(), bytes.size(), 0);
        close(fd);
        return got;
      };
      int torn = 0;
      std::string bytes, again;
      for (int n = 0; n < kRawReads; ++n) {
        read_once(bytes);
        if (!WholeOptions(bytes)) ++torn;
        for (;;) {
          const int fd = open(host_file.c_str(), O_RDONLY);
          lseek(fd, 0, SEEK_DATA);
          close(fd);
          read_once(again);
          if (again == bytes) break;
          bytes.swap(again);
        }
        if (!WholeOptions(bytes)) return 1;
      }
      s.outer.Write("torn" + std::to_string(r), std::to_string(torn));
      return 0;
    });
  }
  const std::vector<int> codes = procs.Run();
  for (std::size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], 0) << "process " << k;
  EXPECT_TRUE(WholeOptions(s.outer.Read("c/LK/LANTKIT.OPT")));
  int torn = 0;
  for (int r = 0; r < kRaw; ++r)
    torn += std::atoi(s.outer.Read("torn" + std::to_string(r)).c_str());
  std::printf(
      "options file: %d writers x %d saves, %d loaders x %d loads, %d raw readers x %d "
      "reads: %d operations; %d single raw reads came back torn, none read with the check\n",
      kWriters, kSaves, kLoaders, kLoads, kRaw, kRawReads,
      kWriters * kSaves + kLoaders * kLoads + kRaw * kRawReads, torn);
}

// ---------------------------------------------------------------- nodes

constexpr int kNodes = 16;

// The writer and its write show at both ends of the record, so a record
// read half from one write and half from another shows wherever it splits.
config::NodeRecord SignedNode(int w, int i, int n) {
  config::NodeRecord r;
  r.Reserved0[0] = static_cast<std::uint8_t>(w);
  r.Reserved0[1] = static_cast<std::uint8_t>(i & 0xFF);
  r.NodeNumber = static_cast<std::int16_t>(n);
  config::StoreText(r.NodePath, "C:\\PCB" + std::to_string(n) + "\\W" + std::to_string(w));
  r.Reserved54[0] = static_cast<std::uint8_t>(w);
  r.Reserved54[1] = static_cast<std::uint8_t>(i & 0xFF);
  r.Reserved54[2] = static_cast<std::uint8_t>(i >> 8);
  for (std::size_t k = 3; k < r.Reserved54.size(); ++k) {
    r.Reserved54[k] = static_cast<std::uint8_t>(w * 17 + i * 5 + n + static_cast<int>(k));
  }
  config::StoreText(r.NodeTag, "PCB");
  return r;
}

bool WholeNode(const std::string& bytes, int n) {
  const config::NodeRecord r = config::DecodeNode(bytes);
  const int w = r.Reserved54[0];
  const int i = r.Reserved54[1] | (r.Reserved54[2] << 8);
  return r.NodeNumber == n && config::EncodeNode(SignedNode(w, i, n)) == bytes;
}

TEST(ConcurrentNodesTest, NodeRecordsWrittenWhileOthersReadThem) {
  constexpr int kWriters = 4, kWrites = 2000, kReaders = 4, kReads = 4000;
  testing::Sandbox s;
  std::string file;
  for (int n = 1; n <= kNodes; ++n) file += config::EncodeNode(SignedNode(0, 0, n));
  s.outer.Write("c/LK/LANTKIT.CFG", file);
  const std::string root = s.outer.PathOf("c");
  Processes procs;
  for (int w = 1; w <= kWriters; ++w) {
    procs.Start([&, w] {
      NodeProcess node(root);
      node.files.Open(7, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kReadWrite,
                      static_cast<int>(config::kNodeRecordSize));
      for (int i = 1; i <= kWrites; ++i) {
        const int n = (i * 7 + w) % kNodes + 1;
        node.files.PutRecord(7, n, config::EncodeNode(SignedNode(w, i, n)));
      }
      return 0;
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    procs.Start([&, r] {
      NodeProcess node(root);
      for (int k = 0; k < kReads; ++k) {
        // The start-up check's way: open, read, close; and the setup's: one open.
        if (k % 100 == 0) node.files.CloseAll();
        if (!node.files.IsOpen(8)) {
          node.files.Open(8, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kRead,
                          static_cast<int>(config::kNodeRecordSize));
        }
        const int n = (k * 5 + r) % kNodes + 1;
        if (!WholeNode(node.files.GetRecord(8, n), n)) return 1;
      }
      return 0;
    });
  }
  const std::vector<int> codes = procs.Run();
  for (std::size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], 0) << "process " << k;
  const std::string after = s.outer.Read("c/LK/LANTKIT.CFG");
  ASSERT_EQ(after.size(), file.size());
  for (int n = 1; n <= kNodes; ++n) {
    EXPECT_TRUE(
        WholeNode(after.substr((n - 1) * config::kNodeRecordSize, config::kNodeRecordSize), n))
        << "node " << n;
  }
  std::printf(
      "node file: %d writers x %d record writes, %d readers x %d record reads: %d "
      "operations\n",
      kWriters, kWrites, kReaders, kReads, kWriters * kWrites + kReaders * kReads);
}

// Node 48 is bytes 4089-4175 of the file: it straddles a 4 KB page, which the
// host copies in two pieces, so a reader that takes no lock can catch one
// page of a write and not the other. Two writers of ours, each saving its own
// directory for the node again and again, and a reader of ours on that one
// record: the reader must never see a record nobody wrote. On tmpfs (where
// the host has one) a read races a write most often; a preempted writer
// there even leaves a half-copied record long enough for two reads to agree
// on it.
TEST(ConcurrentNodesTest, ARecordAcrossAPageIsNeverReadTornBetweenOurWriters) {
  constexpr int kPageCrossing = 48, kWriters = 2, kReads = 150000;
  static_assert((kPageCrossing - 1) * config::kNodeRecordSize < 4096 &&
                kPageCrossing * config::kNodeRecordSize > 4096);
  const testing::TempFolder s = std::filesystem::is_directory("/dev/shm")
                                    ? testing::TempFolder("/dev/shm")
                                    : testing::TempFolder();
  std::string file;
  for (int n = 1; n <= kPageCrossing + 2; ++n) file += config::EncodeNode(SignedNode(0, 0, n));
  s.Write("c/LK/LANTKIT.CFG", file);
  const std::string root = s.PathOf("c");
  // The writers go on until the reader is done, so every read meets a write.
  auto* done = static_cast<std::atomic<bool>*>(mmap(nullptr, sizeof(std::atomic<bool>),
                                                    PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(done, MAP_FAILED);
  new (done) std::atomic<bool>(false);
  Processes procs;
  for (int w = 1; w <= kWriters; ++w) {
    procs.Start([&, w] {
      NodeProcess node(root);
      node.files.Open(7, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kReadWrite,
                      static_cast<int>(config::kNodeRecordSize));
      for (int i = 1; !done->load(); i = i % 2 + 1) {
        node.files.PutRecord(7, kPageCrossing, config::EncodeNode(SignedNode(w, i, kPageCrossing)));
      }
      return 0;
    });
  }
  procs.Start([&] {
    NodeProcess node(root);
    node.files.Open(8, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kRead,
                    static_cast<int>(config::kNodeRecordSize));
    int torn = 0;
    for (int k = 0; k < kReads; ++k) {
      if (!WholeNode(node.files.GetRecord(8, kPageCrossing), kPageCrossing)) ++torn;
    }
    done->store(true);
    s.Write("torn", std::to_string(torn));
    return 0;
  });
  const std::vector<int> codes = procs.Run();
  munmap(done, sizeof(std::atomic<bool>));
  for (std::size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], 0) << "process " << k;
  EXPECT_EQ(s.Read("torn"), "0") << "torn reads of " << kReads;
  std::printf("node %d across a page: %d writers, %d reads, %s torn\n", kPageCrossing, kWriters,
              kReads, s.Read("torn").c_str());
}

// ---------------------------------------------------------------- error log

TEST(ConcurrentNodesTest, ErrorLogsOfSeveralProcessesKeepWholeLines) {
  constexpr int kProcesses = 4, kTraps = 150, kLinesPerTrap = 4;
  testing::Sandbox s;
  s.outer.MakeFolder("c/LOGS");
  const std::string root = s.outer.PathOf("c");
  Processes procs;
  for (int w = 0; w < kProcesses; ++w) {
    procs.Start([&, w] {
      NodeProcess node(root);
      node.p.HomeDir = "C:\\LK\\";
      config::StoreText(node.p.Node.NodePath, "C:\\LOGS");
      node.p.errors.ErrorFileKind = errors::kOptionsFile;
      node.p.errors.ErrorLocation = static_cast<std::int16_t>(10 + w);
      for (int t = 0; t < kTraps; ++t) {
        try {
          errors::ErrorTrap(node.p, errors::TrapInstance::kA, 53);
        } catch (const platform::ProgramExit&) {
        }
      }
      return 0;
    });
  }
  const std::vector<int> codes = procs.Run();
  for (std::size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(codes[k], 0) << "process " << k;

  const std::string log = s.outer.Read("c/LOGS/LANTKIT.ERR");
  const std::regex date(R"(\d\d-\d\d-\d\d \(\d\d:\d\d\) Lanternkit v1\.0)");
  std::map<std::string, int> counts;
  int lines = 0;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without its end";
    const std::string line = log.substr(at, end - at);
    at = end + 2;
    ++lines;
    if (std::regex_match(line, date)) {
      ++counts["date"];
    } else {
      ++counts[line];
    }
  }
  EXPECT_EQ(lines, kProcesses * kTraps * kLinesPerTrap);
  EXPECT_EQ(counts[std::string(63, '*')], kProcesses * kTraps);
  EXPECT_EQ(counts["date"], kProcesses * kTraps);
  EXPECT_EQ(counts["File not found:"], kProcesses * kTraps);
  for (int w = 0; w < kProcesses; ++w) {
    EXPECT_EQ(counts["  Error Code 0:" + std::to_string(10 + w)], kTraps) << "process " << w;
  }
  EXPECT_EQ(counts.size(), 3u + kProcesses) << "a line no process wrote";
  std::printf("error log: %d processes x %d reports: %d lines, all whole\n", kProcesses, kTraps,
              lines);
}

}  // namespace
}  // namespace lk
