// File maintenance of the real program in a pseudo-terminal, with a stand-in
// editor: a script on the PATH that writes down the arguments it was given.
// A file name full of characters a shell would act on reaches it as one
// argument, unchanged, and the program takes the terminal back afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

constexpr const char* kShellishName = "A&B$(X).TXT";

struct FileMaintenanceE2eTest : ::testing::Test {
  FileMaintenanceE2eTest() {
    config::OptionsRecord options = QuietOptions();
    config::StoreText(options.EditorProgram, "RECARGS");
    config::StoreText(options.ViewerProgram, "@INT");
    MakeProgramHome(c, options);
    c.Write(std::string("DOCS/") + kShellishName, "text");
    // The stand-in editor lies outside the mapped drive, as programs do.
    bin.Write("recargs",
              "#!/bin/sh\n"
              "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$RECORD\"\n");
    chmod(bin.PathOf("recargs").c_str(), 0755);
  }
  PtyOptions Options() {
    std::vector<std::string> env = XtermEnvironment(
        {"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK", "RECORD=" + bin.PathOf("record")});
    for (std::string& e : env) {
      if (e.starts_with("PATH=")) e = "PATH=" + bin.str() + ":" + e.substr(5);
    }
    return {{}, env};
  }

  testing::TempFolder c;
  testing::TempFolder bin;
};

TEST_F(FileMaintenanceE2eTest, TheEditorGetsThePathAsOneArgument) {
  PtySession s(Options());
  ASSERT_TRUE(s.WaitFor([&] {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos;
  })) << s.output();
  s.Send("f");
  ASSERT_TRUE(s.WaitForText("Enter a file specification:")) << s.output();
  s.Send("\x1b[3~\x1b[3~\x1b[3~");  // Del three times: the field's "*.*" goes
  s.Send("C:\\DOCS\\*.TXT\r");
  ASSERT_TRUE(s.WaitForText("File List")) << s.output();
  EXPECT_TRUE(s.screen().Contains(kShellishName));
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText("Edit or View File:")) << s.output();
  EXPECT_TRUE(s.screen().Contains(std::string("C:\\DOCS\\") + kShellishName));
  s.Send("\r");
  // Back from the editor: a fresh entry window.
  ASSERT_TRUE(s.WaitFor([&] {
    return s.screen().Contains("Enter a file specification:") &&
           !s.screen().Contains("File List") && std::filesystem::exists(bin.PathOf("record"));
  })) << s.output();
  EXPECT_EQ(bin.Read("record"), "1\n" + c.PathOf(std::string("DOCS/") + kShellishName) + "\n");
  EXPECT_EQ(c.Read(std::string("DOCS/") + kShellishName), "text");
  s.Send("\x1b");  // leave file maintenance
  ASSERT_TRUE(s.WaitFor([&] {
    return !s.screen().Contains("Enter a file specification:") &&
           s.screen().RowText(25).find("[ESC] Exit") != std::string::npos;
  })) << s.output();
  s.Send("\x1b");  // and the program
  ExpectCleanExit(s);
}

}  // namespace
}  // namespace lk::e2e
