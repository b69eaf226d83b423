// A terminal that stops reading (a stalled connection, a frozen emulator):
// the program's writes block once the terminal's buffer is full. A signal
// that ends the program must still end it, although the terminal cannot take
// the bytes that would give it back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/options_record.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// Whether the process ends within `seconds`, without reading its terminal.
bool EndsUnread(int pid, double seconds) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  const int n = poll(&p, 1, static_cast<int>(seconds * 1000));
  close(fd);
  return n == 1;
}

TEST(StalledTerminalE2eTest, AnEndingSignalEndsTheProgramWhoseTerminalReadsNothing) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    testing::TempFolder c;
    c.MakeFolder("LK");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
    config::OptionsRecord r;
    config::StoreText(r.VersionTag, "v1.0 ");
    r.SaverMinutes = 30;
    r.SoundTone = 7000;
    c.Write("LK/Lantkit.opt", config::EncodeOptions(r));
    PtySession s({{}, XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})});
    ASSERT_TRUE(s.WaitFor([&] { return s.screen().Contains("[ESC] Exit"); })) << s.output();
    // Every resize repaints the whole screen; nobody reads it any more.
    for (int i = 0; i < 400; ++i) s.Resize(i % 2 ? 30 : 25, i % 2 ? 100 : 80);
    // Blocked in its write to the terminal by now (wchan n_tty's wait).
    s.Signal(sig);
    EXPECT_TRUE(EndsUnread(s.pid(), 10)) << "signal " << sig << ": the program hangs";
    const std::optional<int> status = s.WaitExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
  }
}

}  // namespace
}  // namespace lk::e2e
