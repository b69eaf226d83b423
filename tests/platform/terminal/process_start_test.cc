#include "platform/terminal/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

// Runs `f` in a child process; its result is the child's exit code (-1 when
// the child died of a signal).
int InChild(const std::function<int()>& f) {
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsDevNull(int fd) {
  struct stat a {
  }, b{};
  return fstat(fd, &a) == 0 && stat("/dev/null", &b) == 0 && a.st_rdev == b.st_rdev &&
         S_ISCHR(a.st_mode);
}

TEST(ProcessStartTest, ClosedStandardStreamsAreOpenedOnDevNullOthersKept) {
  testing::TempFolder t;
  // Each case closes some of 0-2; the child reports which ones failed.
  for (int closed : {0b001, 0b010, 0b100, 0b011, 0b111}) {
    const int bad = InChild([&] {
      const int kept = open(t.PathOf("kept").c_str(), O_WRONLY | O_CREAT, 0600);
      for (int fd = 0; fd <= 2; ++fd) {
        if ((closed & (1 << fd)) != 0) {
          close(fd);
        } else {
          dup2(kept, fd);  // stands for whatever the caller handed over
        }
      }
      OpenClosedStandardStreams();
      int result = 0;
      for (int fd = 0; fd <= 2; ++fd) {
        const bool want_null = (closed & (1 << fd)) != 0;
        if (IsDevNull(fd) != want_null) result |= 1 << fd;
      }
      // The next file opened gets a number above the standard ones.
      if (open(t.PathOf("next").c_str(), O_WRONLY | O_CREAT, 0600) <= STDERR_FILENO) result |= 8;
      return result;
    });
    EXPECT_EQ(bad, 0) << "closed " << closed;
  }
}

TEST(ProcessStartTest, WritesThatCannotGoOnFailInsteadOfEndingTheProcess) {
  testing::TempFolder t;
  t.MakeFolder("c");
  const DriveMap map = testing::MapOf("C=c", t.str());
  // Into a pipe nobody reads: EPIPE, not death by SIGPIPE.
  EXPECT_EQ(InChild([] {
              IgnoreWriteSignals();
              int fds[2];
              if (pipe(fds) != 0) return 2;
              close(fds[0]);
              return write(fds[1], "x", 1) < 0 && errno == EPIPE ? 0 : 1;
            }),
            0);
  // Past the file-size limit: the file layer's full disk, not death by SIGXFSZ.
  EXPECT_EQ(InChild([&] {
              IgnoreWriteSignals();
              try {
                // Lets a sanitizer runtime learn the type before the limit.
                throw DosError(0);
              } catch (const DosError&) {
              }
              const rlimit limit{100, 100};
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
              DosFiles files(map);
              try {
                files.Open(2, "C:\\LANTKIT.OPT", OpenMode::kBinary, Access::kReadWrite);
                files.Write(2, std::string(285, 'x'));
              } catch (const DosError& e) {
                return e.code() == dos_code::kDiskFull ? 0 : 3;
              }
              return 1;
            }),
            0);
}

}  // namespace
}  // namespace lk::platform
