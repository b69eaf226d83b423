// Faults at the worst moment: a disk that fills up during an options save or
// a node-record write (a file size limit in a forked child, and a small tmpfs
// where this machine lets a test mount one), a file that is read-only while a
// save retries, a child program that cannot start. Each ends in the program's
// message and exit code, keeps what was saved before and leaves no half
// record behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/node_record.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "platform/dos/child_programs.h"
#include "reliability/sandbox.h"
#include "support/error_of.h"
#include "support/run_child.h"
#include "utilities/zero_byte.h"

namespace lk {
namespace {

using platform::Access;
using platform::OpenMode;
using testing::Sandbox;

// Runs `f` in a forked child and returns its exit code; 255 when it died.
int InChild(const std::function<int()>& f) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 254;
    try {
      code = f();
    } catch (...) {
      code = 253;
    }
    std::_Exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// The file size limit a full disk shows as (EFBIG once it is reached). The
// program does not die of SIGXFSZ: it sees the failing write.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::string NodeRecordBytes(int n) {
  config::NodeRecord r;
  r.NodeNumber = static_cast<std::int16_t>(n);
  config::StoreText(r.NodePath, "C:\\PCB" + std::to_string(n));
  config::StoreText(r.NodeTag, "PCB");
  return config::EncodeNode(r);
}

// The trap's exit code when it ended `f` reporting a full disk: in its box,
// or, when the full disk refused its log too, in its plain report.
int DiskFullExit(Sandbox& s, const std::function<void()>& f) {
  const auto exit = s.ExitOf([&] { errors::UnderTrap(s.p(), errors::TrapInstance::kA, f); });
  if (!exit) return 0;
  const bool boxed = s.screen().Find("Disk full").has_value();
  const bool plain = s.screen().Find("error 61").has_value() &&
                     s.screen().Find("The error log could not be written (error 61)").has_value();
  return boxed || plain ? *exit : 100 + *exit % 100;
}

void WriteNodeRecord(Sandbox& s, int n) {
  errors::OpenGuarded(s.p(), 7, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kReadWrite,
                      static_cast<int>(config::kNodeRecordSize));
  s.files_->PutRecord(7, n, NodeRecordBytes(n));
  s.files_->Close(7);
}

TEST(DiskFullTest, ANewOptionsFileThatCannotBeWrittenWholeStaysEmpty) {
  Sandbox s;
  std::filesystem::remove(s.c("LK/LANTKIT.OPT"));
  EXPECT_EQ(InChild([&] {
              LimitFileSize(100);
              return DiskFullExit(s, [&] {
                config::LoadOptions(s.p());
                config::StoreText(s.p().Options.VersionTag, "v1.0 ");
                config::SaveOptions(s.p());
              });
            }),
            61);
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), "");
}

TEST(DiskFullTest, ANodeRecordThatCannotBeAppendedWholeLeavesTheOthers) {
  Sandbox s;
  const std::string three = NodeRecordBytes(1) + NodeRecordBytes(2) + NodeRecordBytes(3);
  s.outer.Write("c/LK/LANTKIT.CFG", three);
  EXPECT_EQ(InChild([&] {
              LimitFileSize(300);  // 39 bytes of the fourth record would fit
              return DiskFullExit(s, [&] {
                config::LoadOptions(s.p());
                WriteNodeRecord(s, 4);
              });
            }),
            61);
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.CFG"), three);
}

TEST(DiskFullTest, ASaveOverTheRecordNeedsNoRoomAndSucceeds) {
  Sandbox s;
  EXPECT_EQ(InChild([&] {
              LimitFileSize(config::kOptionsRecordSize);
              return DiskFullExit(s, [&] {
                config::LoadOptions(s.p());
                s.p().Options.SoundTone = 440;
                config::SaveOptions(s.p());
              });
            }),
            0);
  config::LoadOptions(s.p());
  EXPECT_EQ(s.p().Options.SoundTone, 440);
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT").size(), config::kOptionsRecordSize);
}

// A real full disk: a tmpfs of 16 pages, filled up, mounted over the program
// home in a mount namespace of the child's own. Skipped where the test may
// not mount.
TEST(DiskFullTest, OnAFullTmpfsNothingHalfWrittenIsLeft) {
  Sandbox s;
  const std::string three = NodeRecordBytes(1) + NodeRecordBytes(2) + NodeRecordBytes(3);
  // Inside the child: 0 on success, 1 when the mount is refused.
  const int result = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return 1;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 1;
    if (mount("tmpfs", s.c("LK").c_str(), "tmpfs", 0, "size=64k") != 0) return 1;
    s.Remap();
    s.outer.Write("c/LK/LANTKIT.CFG", three);
    {
      // Fill every page that is left.
      const int fd = open(s.c("LK/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string page(4096, 'f');
      while (write(fd, page.data(), page.size()) > 0) {
      }
      while (write(fd, page.data(), 1) > 0) {
      }
      close(fd);
    }
    if (DiskFullExit(s, [&] {
          config::LoadOptions(s.p());  // a missing file: created, empty
          config::StoreText(s.p().Options.VersionTag, "v1.0 ");
          config::SaveOptions(s.p());
        }) != 61) {
      return 10;
    }
    if (s.outer.Read("c/LK/LANTKIT.OPT") != "") return 11;
    if (DiskFullExit(s, [&] {
          config::LoadOptions(s.p());
          for (int n = 4; n <= 100; ++n) WriteNodeRecord(s, n);
        }) != 61) {
      return 12;
    }
    const std::string nodes = s.outer.Read("c/LK/LANTKIT.CFG");
    if (nodes.size() % config::kNodeRecordSize != 0 || nodes.substr(0, three.size()) != three) {
      return 13;
    }
    return 0;
  });
  if (result == 1) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(result, 0);
}

// The zero-byte run on a full disk, every inode in use: emptying a file in
// place needs neither room nor an inode, so every match ends empty and the
// rest of the disk is as it was.
TEST(DiskFullTest, AZeroByteRunOnAFullTmpfsEmptiesEveryMatch) {
  Sandbox s;
  const int result = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return 1;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 1;
    if (mount("tmpfs", s.c("LOGS").c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0) {
      std::filesystem::create_directory(s.c("LOGS"));
      if (mount("tmpfs", s.c("LOGS").c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0) return 1;
    }
    s.Remap();
    for (int n = 1; n <= 3; ++n)
      s.outer.Write("c/LOGS/N" + std::to_string(n) + ".LOG", std::string(4096, 'l'));
    {
      const int fd = open(s.c("LOGS/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string page(4096, 'f');
      while (write(fd, page.data(), page.size()) > 0) {
      }
      close(fd);
      // Every inode in use as well.
      for (int n = 0; n < 16; ++n)
        close(open(s.c("LOGS/I" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0644));
    }
    const std::uintmax_t filler = std::filesystem::file_size(s.c("LOGS/FILLER"));
    const auto exit = s.ExitOf([&] { utilities::ZeroByteFiles(s.p(), "C:\\LOGS\\*.LOG"); });
    if (exit != 0) return 10;
    for (int n = 1; n <= 3; ++n) {
      const std::string name = s.c("LOGS/N" + std::to_string(n) + ".LOG");
      if (!std::filesystem::exists(name) || std::filesystem::file_size(name) != 0) return 11;
    }
    if (std::filesystem::file_size(s.c("LOGS/FILLER")) != filler) return 12;
    return 0;
  });
  if (result == 1) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(result, 0);
}

// ---------------------------------------------------------------- read-only

class ReadOnlyAtSaveTest : public ::testing::Test {
 protected:
  void SetReadOnly(bool on) { s.outer.ReadOnly("c/LK/LANTKIT.OPT", on); }
  std::optional<int> Save() {
    return s.ExitOf([&] {
      errors::UnderTrap(s.p(), errors::TrapInstance::kB, [&] {
        config::LoadOptions(s.p());
        s.p().Options.SoundTone = 880;
        config::SaveOptions(s.p());
      });
    });
  }
  Sandbox s;
};

TEST_F(ReadOnlyAtSaveTest, TheSaveWaitsAndGoesThroughWholeOnceTheFileIsFree) {
  SetReadOnly(true);
  s.machine.SetTickHandler([&] {
    if (s.host.Elapsed() > 17) SetReadOnly(false);
  });
  EXPECT_EQ(Save(), std::nullopt);
  EXPECT_EQ(s.p().errors.RetryCount[1], 4);
  config::OptionsRecord expected = config::DecodeOptions(testing::ValidOptionsRecord());
  expected.SoundTone = 880;
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), config::EncodeOptions(expected));
  // The retries are logged on the current drive's root, the node being blank.
  EXPECT_NE(s.outer.Read("c/LANTKIT.ERR").find("  Tried 3 Times.  Aborting."), std::string::npos);
}

TEST_F(ReadOnlyAtSaveTest, FortyRetriesThenTheProgramEndsAndTheFileIsAsItWas) {
  SetReadOnly(true);
  EXPECT_EQ(Save(), 70);  // the give-up ends with the failure's code
  EXPECT_EQ(s.p().errors.RetryCount[1], 40);
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), testing::ValidOptionsRecord());
  EXPECT_NE(s.outer.Read("c/LANTKIT.ERR").find("  Tried 40 Times.  Aborting."), std::string::npos);
}

// ---------------------------------------------------------------- children

TEST(ChildStartTest, AProgramThatCannotStartIsAFailureAndTheTerminalComesBack) {
  testing::TempFolder tools;
  tools.Write("broken", "#!/no/such/interpreter\n");
  std::filesystem::permissions(tools.path() / "broken", std::filesystem::perms::owner_all);
  tools.Write("noexec", "#!/bin/sh\n");
  Sandbox s({"LANTKIT=C:\\LK;NS", "PATH=" + tools.str()});
  s.outer.Write("c/A.TXT", "x");
  platform::HostChildPrograms children(*s.drives_, *s.environment_);
  struct Case {
    const char* program;
    int code;
  };
  for (const Case& c : {Case{"MISSING", 53}, Case{"BROKEN", 53}, Case{"NOEXEC", 53}}) {
    EXPECT_EQ(testing::ErrorOf([&] {
                testing::RunToEnd(children, children.PlanProgram(c.program, "C:\\A.TXT"));
              }),
              c.code)
        << c.program;
  }
}

}  // namespace
}  // namespace lk
