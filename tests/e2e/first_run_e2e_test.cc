// A sysop's first start end to end: build/lantkit in a pseudo-terminal on an
// installation with no options file, every first-run dialog answered by keys
// as a terminal sends them, each once its dialog shows. The options and node
// files come out as the package's programs read them, and the configuration
// status screen shows what was chosen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/dialog_walk.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

struct FirstRunE2eTest : ::testing::Test {
  FirstRunE2eTest() {
    MakeProgramHome(c, std::nullopt);
    for (const char* node : {"PCB1", "PCB2"}) {
      c.MakeFolder(node);
      c.Write(std::string(node) + "/PCBoard.dat", "");
    }
    for (const char* file : {"LK/QUARN.CFG", "LK/PLIMSY.CFG", "LK/VANTRO.CFG"}) c.Write(file, "");
  }
  // PATH holds only a folder with "nano" (and EDITOR names it), so the first
  // run's proposals do not depend on what this machine has installed.
  PtyOptions Options() {
    c.MakeFolder("hostbin");
    c.Write("hostbin/nano", "#!/bin/sh\n");
    std::filesystem::permissions(c.PathOf("hostbin/nano"), std::filesystem::perms::owner_all);
    std::vector<std::string> env =
        XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK", "EDITOR=nano"});
    for (std::string& e : env) {
      if (e.rfind("PATH=", 0) == 0) e = "PATH=" + c.PathOf("hostbin");
    }
    return {{}, env};
  }
  static bool MainScreenShows(const PtySession& s) {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  testing::TempFolder c;
};

TEST_F(FirstRunE2eTest, AFirstRunAnsweredByKeysWritesBothFilesAndTheStatusScreenShowsThem) {
  PtySession s(Options());
  const std::string del = Repeat(kDel, 6);  // empties any proposal of these fields
  Walk(s, {
              {"< Continue >", kEnter},
              {"Text editor program", kEnter},  // the host's editor, as proposed
              {"Text viewer program", kEnter},
              {"Idle Minutes", std::string(kHome) + Repeat(kDown, 14) + kEnter},  // it opens on 40
              {"the Memory Display is OFF", kEnter},
              {"the Sound is OFF", std::string(kTab) + kEnter},
              {"Select Tone", std::string(kEnd) + kEnter},
              {"the Super Shell is OFF", kEnter},
              {"the Clock display is OFF", kEnter},
              {"the 24 Hour Clock is OFF", kEnter},
              {"the Clock Seconds display is OFF", kEsc},
              {"Do you want to ADD NEW nodes?", kEsc},
              {"PCBoard Node 1.", kEnter},
              {"Do you want to ADD NEW nodes?", std::string(kTab) + kEnter},
              {"PCBoard Node 2.", kEnter},
              {"Do you want to ADD NEW nodes?", kEnter},
              {"Path to all BLTs", std::string("c:\\pcb\\gen") + kEnter},
              {"Setup file 1", std::string("quarn.cfg") + kEnter},
              {"Setup number 1", del + "12" + kEnter},
              {"Setup file 2", std::string("plimsy.cfg") + kEnter},
              {"Do you want Plimsy to Upgrade NEW users?", kEnter},
              {"Upgrade number", del + "100" + kEnter},
              {"Setup file 3", std::string("vantro.cfg") + kEnter},
              {"Setup number 2", kEnter},
              {"Setup time 1", kEnter},
              {"Setup time 2", del + "23:30" + kEnter},
              {"Setup number 3", del + "-5" + kEnter},
              {"Setup number 4", del + "2" + kEnter},
              {"Do you want Quarn to ZERO", kEnter},
              {"Do you want Quarn to SHELL out to Mirrel?", std::string(kTab) + kEnter},
              {"Do you want to use Extended Logging?", kEnter},
              {"Do you want Vantro to Stamp the Caller Log?", kEnter},
          });
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << s.output();

  const std::string options = c.Read("LK/LANTKIT.OPT");
  ASSERT_EQ(options.size(), 285u);
  EXPECT_EQ(options.substr(0, 21), "v1.0 NANO    @INT    ");
  EXPECT_EQ(options.substr(23, 4), std::string("\x0F\x00\x65\x1D", 4)) << "15 minutes, 7525 Hz";
  EXPECT_EQ(options.substr(27, 10), std::string("\x18\x00\x0C\x00\xFB\xFF\x02\x00\x64\x00", 10));
  EXPECT_EQ(options.substr(37, 10), "00:0123:30");
  EXPECT_EQ(options.substr(47, 36), "QUARN.CFG   VANTRO.CFG  PLIMSY.CFG  ");
  EXPECT_EQ(options.substr(133, 50), "C:\\PCB\\GEN\\" + std::string(39, ' '));
  EXPECT_EQ(options.substr(283, 2), std::string("\xB7\xC0", 2));
  for (std::size_t at : {21u, 22u}) EXPECT_EQ(options[at], '\0');
  EXPECT_EQ(options.substr(83, 50), std::string(50, '\0'));
  EXPECT_EQ(options.substr(183, 100), std::string(100, '\0'));
  const std::string nodes = c.Read("LK/LANTKIT.CFG");
  auto node = [](char n, const std::string& path) {
    return std::string("\0\0", 2) + n + '\0' + path + std::string(50 - path.size(), ' ') +
           std::string(30, '\0') + "PCB";
  };
  EXPECT_EQ(nodes, node('\x01', "C:\\PCB1") + node('\x02', "C:\\PCB2"));

  s.Send("\x1b[21~");  // F10
  ASSERT_TRUE(s.WaitForText("Lanternkit Configuration Information")) << s.output();
  for (const char* line :
       {"Lanternkit Path = C:\\LK\\", "(Found in SET varible)", "Super Shell is On",
        "Clock Display is On", "Clock Seconds is Off", "Clock is in 24 Hour format", "Sound is Off",
        "Memory Display is On", "Extended logging is On", "DOS Share is detected",
        "Share/Novell override is Off"}) {
    // The window may reach the terminal in more than one read.
    EXPECT_TRUE(s.WaitForText(line)) << line;
  }
  s.Send("x");
  ASSERT_TRUE(s.WaitFor(
      [&] { return !s.screen().Contains("Configuration Information") && MainScreenShows(s); }));
  s.Send(kEsc);
  ExpectCleanExit(s);
}

// Quit on the first-run alert: the program ends cleanly and the home holds
// what it held, no options or node file made.
TEST_F(FirstRunE2eTest, QuitOnTheFirstRunAlertLeavesTheHomeAsItWas) {
  const PtyOptions options = Options();
  std::vector<std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(c.path() / "LK")) {
    before.push_back(e.path().filename().string());
  }
  PtySession s(options);
  ASSERT_TRUE(s.WaitForText("< Continue >")) << s.output();
  s.Send(std::string(kTab) + kEnter);
  ExpectCleanExit(s);
  std::vector<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(c.path() / "LK")) {
    after.push_back(e.path().filename().string());
  }
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace lk::e2e
