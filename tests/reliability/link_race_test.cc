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
#include <cstdlib>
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
// A short run here; bench/link_race.sh sets LK_RACE_ROUNDS for the long one.
int Rounds() {
  const char* rounds = std::getenv("LK_RACE_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 400;
}

bool Exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

class LinkRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.host.SetInteractive(false);  // the zero-byte run's alerts wait for nobody
    // Each zero-byte run waits two virtual seconds on "Done!"; the long run's
    // 25,000 of them are no forgotten script.
    s.host.SetIdleLimit(1e9);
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

  // Whether the files outside are as they were; puts them back if not, so
  // each round counts on its own.
  bool OutsideIntact() {
    bool intact = true;
    for (const char* name : {"beside/R/VICTIM.TXT", "beside/VICTIM.TXT"}) {
      if (fs::exists(s.outer.PathOf(name)) && s.outer.Read(name) == kOutside) continue;
      intact = false;
      s.outer.Write(name, std::string(kOutside));
    }
    return intact;
  }

  // Runs `operation` Rounds() times while the racer swaps; DOS errors and
  // program ends are the operation's answers, not failures. Counts the
  // rounds after which something outside had changed.
  void Race(const std::function<void()>& operation) {
    std::atomic<bool> done{false};
    long swaps = 0;
    std::thread racer([&] {
      const std::string folder = s.c("R"), folder_link = s.c("X");
      while (!done.load(std::memory_order_relaxed)) {
        Exchange(folder, folder_link);
        // The file swap goes through the real folder's descriptor.
        renameat2(real_, "VICTIM.TXT", real_, "V.LNK", RENAME_EXCHANGE);
        swaps += 2;
      }
    });
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
      try {
        operation();
      } catch (const platform::DosError&) {
      } catch (const platform::ProgramExit&) {
      }
      s.files_->CloseAll();
      if (!OutsideIntact()) ++touched_;
      Refill();
    }
    done = true;
    racer.join();
    // The long run's figure, read by bench/link_race.sh.
    std::printf("link race: %d rounds, %d with a file outside touched, %ld swaps\n", rounds,
                touched_, swaps);
  }

  void ExpectOutsideUntouched() {
    EXPECT_EQ(touched_, 0);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(s.c("X"))) ||
                fs::is_symlink(fs::symlink_status(s.c("R"))));
  }

  Sandbox s;
  int real_ = -1;
  int touched_ = 0;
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
