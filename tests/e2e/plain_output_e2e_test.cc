// The real program with its output going into a pipe, as from cron: no
// escape sequences, the screens' texts as plain lines, and no waiting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// Each test runs the built program once in a shell pipeline and judges it by its exit code and its
// collected text. The fixture prepares a program home with a valid options file, and Run hands
// both results back in a PlainRun. The status is the raw wait status from pclose, so tests check
// WIFEXITED before they take the exit code. It stays -1 when no pipe could be opened.
struct PlainRun {
  std::string output;
  int status = -1;
};

struct PlainOutputE2eTest : ::testing::Test {
  PlainOutputE2eTest() {
    config::OptionsRecord options;
    config::StoreText(options.VersionTag, "v1.0 ");
    options.SaverMinutes = 5;
    MakeProgramHome(c, options);
  }

  // Runs build/lantkit with `args` (no shell characters in them), stdin from
  // /dev/null and stdout into a pipe.
  PlainRun Run(const std::string& args) {
    // A shell parses this line. The single quotes keep the backslash of C:\LK, but `args` goes in
    // as it is, so an argument holding ; or * or ? must bring its own quotes.
    const std::string command = "env LANTKIT_DRIVES='C=" + c.str() + "' LANTKIT='C:\\LK' '" +
                                LK_BINARY_DIR + "/lantkit' " + args + " </dev/null 2>&1";
    PlainRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    // Reads up to end of file before pclose, so the program cannot block on a full pipe while it
    // is being waited for.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    run.status = pclose(pipe);
    return run;
  }

  testing::TempFolder c;
};

TEST_F(PlainOutputE2eTest, WithoutATerminalTheMenusRefuseInOneLine) {
  const PlainRun run = Run("");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_NE(WEXITSTATUS(run.status), 0);
  EXPECT_NE(run.output.find("needs a terminal"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
}

TEST_F(PlainOutputE2eTest, AFreshInstallationShowsTheFirstRunMessageAndQuits) {
  std::filesystem::remove(c.path() / "LK/Lantkit.opt");
  const PlainRun run = Run("'/ZeroByte;C:\\*.LOG'");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_NE(run.output.find("Continue starts, Quit leaves."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("needs a terminal for its first run"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Good bye"), std::string::npos) << run.output;
  // Nothing was agreed to, so nothing was made.
  EXPECT_FALSE(std::filesystem::exists(c.path() / "LK/LANTKIT.OPT"));
  EXPECT_FALSE(std::filesystem::exists(c.path() / "LK/LANTKIT.CFG"));
}

// Run by mistake in a folder that is no home: it ends, and leaves the folder
// empty.
TEST_F(PlainOutputE2eTest, AHelpAskedForInAnyFolderLeavesItEmpty) {
  testing::TempFolder any;
  const std::string command = "cd '" + any.str() + "' && env -u LANTKIT -u LANTKIT_DRIVES '" +
                              LK_BINARY_DIR + "/lantkit' -h </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::is_empty(any.path()));
}

TEST_F(PlainOutputE2eTest, TheSyntaxScreenComesOutAsPlainLines) {
  const PlainRun run = Run("'/?'");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  // The line breaks on both sides require the text to fill a line of its own, without padding.
  EXPECT_NE(run.output.find("\nLantkit /ZeroByte;Drive:\\Dir\\FileSpec\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lk::e2e
