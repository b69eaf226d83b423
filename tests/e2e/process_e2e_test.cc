// The real program at the edges of its process: started with standard
// output closed, writing into a pipe nobody reads, under a file-size limit,
// and without its text library. Each end is one a script can tell apart, and
// nothing the program writes lands in a file it did not mean to write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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

struct ProcessE2eTest : ::testing::Test {
  ProcessE2eTest() {
    c.MakeFolder("LK");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
    c.Write("LK/Lantkit.opt", ValidOptions());
  }
  std::vector<std::string> Environment() const {
    return XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"});
  }
  // Runs build/lantkit with one argument; `prepare` sets up descriptors 0-2 in
  // the child. The wait status.
  int Run(const std::string& arg, const std::function<void()>& prepare) const {
    std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = LK_BINARY_DIR "/lantkit";
    std::string argument = arg;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
      prepare();
      execve(argv[0], argv, envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  testing::TempFolder c;
};

TEST_F(ProcessE2eTest, WithStandardStreamsClosedNoFileTakesTheProgramsOutput) {
  const std::string library = c.Read("LK/Lantkit.dat");
  for (bool also_input : {false, true}) {
    const int status = Run("/?", [&] {
      close(STDOUT_FILENO);
      if (also_input) close(STDIN_FILENO);
    });
    ASSERT_TRUE(WIFEXITED(status)) << also_input;
    EXPECT_EQ(WEXITSTATUS(status), 0) << also_input;
    EXPECT_TRUE(c.Read("LK/Lantkit.dat") == library) << "the text library was written into";
    EXPECT_EQ(c.Read("LK/Lantkit.opt"), ValidOptions());
  }
}

// On the terminal with only standard error closed, the program runs its main
// screen; the descriptor is taken by /dev/null before any file could take it.
TEST_F(ProcessE2eTest, AClosedStandardErrorIsTakenByDevNull) {
  PtyOptions options{{"-c", "exec \"$0\" 2>&-", LK_BINARY_DIR "/lantkit"}, Environment()};
  options.program = "/bin/sh";
  PtySession s(options);
  ASSERT_TRUE(s.WaitForText("[ESC] Exit")) << s.output();
  std::error_code error;
  const auto target =
      std::filesystem::read_symlink("/proc/" + std::to_string(s.pid()) + "/fd/2", error);
  EXPECT_EQ(target, "/dev/null") << error.message();
  s.Send("\x1b");
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_F(ProcessE2eTest, APipeNobodyReadsEndsTheOutputQuietly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const int status = Run("/?", [&] {
    dup2(fds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
  });
  close(fds[1]);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessE2eTest, AFileSizeLimitIsAFullDiskForTheErrorTrap) {
  std::filesystem::remove(c.path() / "LK/Lantkit.opt");
  PtyOptions options{{}, Environment()};
  options.file_size_limit = 200;  // room for the log, not for the 285-byte record
  PtySession s(options);
  ASSERT_TRUE(s.WaitForText("Continue")) << s.output();
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText("Disk full")) << s.output();
  s.Send(" ");  // ends the report's wait
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 61);
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_EQ(s.screen().mouse_mode(), 0);
  EXPECT_NE(c.Read("LANTKIT.ERR").find("Disk full\r\n"), std::string::npos);
}

TEST_F(ProcessE2eTest, AMissingTextLibraryEndsWithItsCodeAndLeavesItsWords) {
  std::filesystem::remove(c.path() / "LK/Lantkit.dat");
  PtySession s({{}, Environment()});
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 53);
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_TRUE(s.screen().Contains("Lanternkit Text File Not Found!")) << s.output();
  EXPECT_TRUE(s.screen().Contains("File name : C:\\LK\\Lantkit.dat"));
}

}  // namespace
}  // namespace lk::e2e
