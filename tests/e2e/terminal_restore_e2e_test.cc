// The terminal is given back however the real program ends: through the exit
// screen, the syntax screen, the zero-byte road, the error trap, a missing
// text library, the signals SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGSEGV, and
// a terminal that goes away. Each run checks the terminal's modes, the main
// screen (not the alternate one), the cursor shown, mouse reporting off, and
// that no process of the program's session is left behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/options_record.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

std::string ValidOptions() {
  config::OptionsRecord r;
  config::StoreText(r.VersionTag, "v1.0 ");
  r.SaverMinutes = 30;
  r.SoundTone = 7000;  // silent
  return config::EncodeOptions(r);
}

// Processes whose session is the program's (it leads the session of its
// terminal), other than those already reaped.
std::vector<int> SessionMembers(int session) {
  std::vector<int> members;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return members;
  while (const dirent* e = readdir(proc)) {
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::string text;
    try {
      std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
      text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
      continue;  // the process ended while it was being read: no member
    }
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    int ppid = 0, pgrp = 0, sid = 0;
    rest >> state >> ppid >> pgrp >> sid;
    if (sid == session && state != "Z") members.push_back(pid);
  }
  closedir(proc);
  return members;
}

struct Ending {
  const char* name;
  std::vector<std::string> args;
  std::function<void(testing::TempFolder&)> prepare;  // before the start
  std::function<bool(const PtySession&)> ready;       // the screen to wait for
  std::function<void(PtySession&)> end;               // what ends it
  int exit_code = 0;                                  // or, with `signal`, the signal
  int signal = 0;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

bool MainScreen(const PtySession& s) {
  return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
         s.screen().RowText(1).find("Applications") != std::string::npos;
}

std::function<void(PtySession&)> Send(std::string bytes) {
  return [bytes](PtySession& s) { s.Send(bytes); };
}

std::function<void(PtySession&)> Kill(int sig) {
  return [sig](PtySession& s) { s.Signal(sig); };
}

std::vector<Ending> Endings() {
  const auto nothing = [](testing::TempFolder&) {};
  const auto shows = [](std::string text) {
    return [text](const PtySession& s) { return s.screen().Contains(text); };
  };
  return {
      {"exit screen", {}, nothing, MainScreen, Send("\x1b"), 0},
      {"syntax screen", {"/what"}, nothing, shows("Syntax Information"), Send("x"), 0},
      // Nothing matches: the utility says so and ends by itself with code 5.
      {"zero-byte road",
       {"/ZeroByte;C:\\*.ARC"},
       nothing,
       shows("No match to your file specification could be found."),
       [](PtySession&) {},
       5},
      {"error trap",
       {},
       [](testing::TempFolder& c) {
         std::filesystem::remove(c.path() / "LK/Lantkit.opt");
         c.MakeFolder("LK/LANTKIT.OPT");  // a folder where the file belongs
       },
       shows("Error!"),
       Send("x"),
       75},
      {"missing text library",
       {},
       [](testing::TempFolder& c) { std::filesystem::remove(c.path() / "LK/Lantkit.dat"); },
       [](const PtySession&) { return true; },
       [](PtySession&) {},
       53},
      {"SIGINT", {}, nothing, MainScreen, Kill(SIGINT), 0, SIGINT},
      {"SIGTERM", {}, nothing, MainScreen, Kill(SIGTERM), 0, SIGTERM},
      {"SIGHUP", {}, nothing, MainScreen, Kill(SIGHUP), 0, SIGHUP},
      {"SIGQUIT", {}, nothing, MainScreen, Kill(SIGQUIT), 0, SIGQUIT},
      {"SIGSEGV", {}, nothing, MainScreen, Kill(SIGSEGV), 0, SIGSEGV},
  };
}

class TerminalRestoreE2eTest : public ::testing::TestWithParam<Ending> {
 protected:
  TerminalRestoreE2eTest() {
    // A crash or SIGQUIT leaves no core file behind in the test's folder.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    c.MakeFolder("LK");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
    c.Write("LK/Lantkit.opt", ValidOptions());
  }
  PtyOptions Options(std::vector<std::string> args) {
    return {std::move(args), XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})};
  }
  testing::TempFolder c;
};

TEST_P(TerminalRestoreE2eTest, TheTerminalIsGivenBack) {
  const Ending& e = GetParam();
  e.prepare(c);
  PtySession s(Options(e.args));
  ASSERT_TRUE(s.WaitFor([&] { return e.ready(s); })) << e.name << "\n" << s.output();
  e.end(s);
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status) << e.name << ": the program did not end";
  if (e.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(*status)) << e.name << " status " << *status;
    EXPECT_EQ(WTERMSIG(*status), e.signal) << e.name;
  } else {
    ASSERT_TRUE(WIFEXITED(*status)) << e.name << " status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), e.exit_code) << e.name;
  }
  EXPECT_FALSE(s.screen().alternate_screen()) << e.name;
  EXPECT_TRUE(s.screen().cursor_visible()) << e.name;
  EXPECT_EQ(s.screen().mouse_mode(), 0) << e.name;
  const termios now = s.Modes();
  const tcflag_t kLineModes = ICANON | ECHO | ISIG | IEXTEN;
  EXPECT_EQ(now.c_lflag & kLineModes, s.initial_modes().c_lflag & kLineModes) << e.name;
  EXPECT_EQ(now.c_iflag & (ICRNL | IXON), s.initial_modes().c_iflag & (ICRNL | IXON)) << e.name;
  EXPECT_EQ(now.c_oflag & OPOST, s.initial_modes().c_oflag & OPOST) << e.name;
  EXPECT_EQ(SessionMembers(s.pid()), std::vector<int>{}) << e.name;
}

INSTANTIATE_TEST_SUITE_P(EveryEnding, TerminalRestoreE2eTest, ::testing::ValuesIn(Endings()),
                         [](const ::testing::TestParamInfo<Ending>& ending) {
                           std::string name;
                           for (char ch : std::string(ending.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

// A terminal that goes away (its window closed, the connection dropped): the
// program sees the hang-up or EIO and ends, leaving nothing behind.
TEST(TerminalVanishesE2eTest, TheProgramEndsAndLeavesNothing) {
  testing::TempFolder c;
  c.MakeFolder("LK");
  std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
  c.Write("LK/Lantkit.opt", ValidOptions());
  PtySession s({{}, XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})});
  ASSERT_TRUE(s.WaitFor([&] { return MainScreen(s); })) << s.output();
  s.CloseTerminal();
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status) << "the program did not end";
  EXPECT_TRUE(WIFSIGNALED(*status) ? WTERMSIG(*status) == SIGHUP : WEXITSTATUS(*status) != 0)
      << *status;
  EXPECT_EQ(SessionMembers(s.pid()), std::vector<int>{});
}

}  // namespace
}  // namespace lk::e2e
