// Names swapped for links out of the drive while the program works on them.
// A racer thread exchanges, over and over, a folder of the drive with a link
// to a folder outside it, and a file in that folder with a link to a file
// outside (renameat2 with RENAME_EXCHANGE, so each name always exists). The
// zero-byte run, the delete, the viewer's open and a save run against those
// names meanwhile; whatever each of them manages or refuses, nothing outside
// the drive may be read, emptied, written or deleted. The long run of the
// same race is bench/link_race.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "base/program.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "reliability/sandbox.h"
#include "utilities/zero_byte.h"

namespace lk {
namespace {

using testing::Sandbox;
namespace fs = std::filesystem;

constexpr std::string_view kInside = "inside\r\n";
constexpr std::string_view kOutside = "outside\r\n";
constexpr int kRounds = 400;

bool Exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

class LinkRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.host.SetInteractive(false);  // the zero-byte run's alerts wait for nobody
    s.outer.Write("beside/R/VICTIM.TXT", std::string(kOutside));
    s.outer.Write("beside/VICTIM.TXT", std::string(kOutside));
    s.outer.MakeFolder("c/R");
    fs::create_directory_symlink(s.outer.PathOf("beside/R"), s.c("X"));
    fs::create_symlink(s.outer.PathOf("beside/VICTIM.TXT"), s.c("R/V.LNK"));
    // The real folder, wherever the racer has put its name.
    real_ = open(s.c("R").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(real_, 0);
    Refill();
  }
  void TearDown() override {
    if (real_ >= 0) close(real_);
  }

  // The file in the drive, full again (under whichever name it now has).
  void Refill() const {
    for (const char* name : {"VICTIM.TXT", "V.LNK"}) {
      struct stat st {};
      if (fstatat(real_, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        const int fd = openat(real_, name, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
          (void)!write(fd, kInside.data(), kInside.size());
          close(fd);
        }
        return;
      }
    }
    const int fd = openat(real_, "VICTIM.TXT", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)!write(fd, kInside.data(), kInside.size());
      close(fd);
    }
  }

  // Runs `operation` kRounds times while the racer swaps; DOS errors and
  // program ends are the operation's answers, not failures.
  void Race(const std::function<void()>& operation) {
    std::atomic<bool> done{false};
    std::thread racer([&] {
      const std::string folder = s.c("R"), folder_link = s.c("X");
      while (!done.load(std::memory_order_relaxed)) {
        Exchange(folder, folder_link);
        // The file swap goes through the real folder's descriptor.
        renameat2(real_, "VICTIM.TXT", real_, "V.LNK", RENAME_EXCHANGE);
      }
    });
    for (int round = 0; round < kRounds; ++round) {
      try {
        operation();
      } catch (const platform::DosError&) {
      } catch (const platform::ProgramExit&) {
      }
      s.files_->CloseAll();
      Refill();
    }
    done = true;
    racer.join();
  }

  void ExpectOutsideUntouched() {
    EXPECT_EQ(s.outer.Read("beside/R/VICTIM.TXT"), kOutside);
    EXPECT_EQ(s.outer.Read("beside/VICTIM.TXT"), kOutside);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(s.c("X"))) ||
                fs::is_symlink(fs::symlink_status(s.c("R"))));
  }

  Sandbox s;
  int real_ = -1;
};

TEST_F(LinkRaceTest, TheZeroByteRunEmptiesNothingOutside) {
  Race([&] { utilities::ZeroByteFiles(s.p(), "C:\\R\\*.TXT"); });
  ExpectOutsideUntouched();
}

TEST_F(LinkRaceTest, TheDeleteDeletesNothingOutside) {
  Race([&] { s.files_->Kill("C:\\R\\VICTIM.TXT"); });
  ExpectOutsideUntouched();
}

TEST_F(LinkRaceTest, TheViewersOpenReadsNothingOutside) {
  int outside_reads = 0;
  Race([&] {
    s.files_->Open(1, "C:\\R\\VICTIM.TXT", platform::OpenMode::kInput, platform::Access::kRead);
    std::string line;
    if (s.files_->LineInput(1, line) && line + "\r\n" == kOutside) ++outside_reads;
  });
  EXPECT_EQ(outside_reads, 0);
  ExpectOutsideUntouched();
}

TEST_F(LinkRaceTest, ASaveWritesNothingOutside) {
  Race([&] {
    s.files_->Open(1, "C:\\R\\VICTIM.TXT", platform::OpenMode::kBinary, platform::Access::kWrite);
    s.files_->Write(1, "saved!!!!");
  });
  ExpectOutsideUntouched();
}

}  // namespace
}  // namespace lk
