// The demo installation that ./run starts on, made fresh by tools/make_demo.sh
// beside a build, and a new sysop's first start on it: Enter throughout, and
// the README's worked example typed as it stands. Both reach the main screen
// without a "Can Not Find" on the way: the demo holds every file the first
// run's questions look for.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/dialog_walk.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "e2e/run_program.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// No dialog on the way may meet a missing file.
constexpr std::string_view kNeverShown = "Can Not Find";

struct DemoFirstRunE2eTest : ::testing::Test {
  // A build folder of its own holding links to the real build's products, so
  // the demo is made exactly as ./run makes it, but fresh for every test.
  DemoFirstRunE2eTest() {
    for (const char* product : {"lantkit", "Lantkit.dat"}) {
      std::filesystem::create_symlink(std::string(LK_BINARY_DIR "/") + product,
                                      build.path() / product);
    }
    const std::optional<int> made = RunToEnd({LK_SOURCE_DIR "/tools/make_demo.sh", build.str()},
                                             {PathVariable()}, build.PathOf("make_demo.log"));
    EXPECT_TRUE(ExitedWith(made, 0)) << build.Read("make_demo.log");
  }
  std::string Drive() const { return build.PathOf("demo/c"); }
  PtyOptions Options() const {
    // As ./run starts it: the demo's home links the program and text library
    // in from the build folder.
    return {{}, XtermEnvironment({"LANTKIT_DRIVES=C=" + Drive() + ",links", "LANTKIT=C:\\LK"})};
  }
  static bool MainScreenShows(const PtySession& s) {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  std::uintmax_t SizeOf(const std::string& relative) const {
    return std::filesystem::file_size(build.path() / "demo/c" / relative);
  }

  testing::TempFolder build;
};

TEST_F(DemoFirstRunE2eTest, EnterThroughoutReachesTheMainScreen) {
  PtySession s(Options());
  // Every dialog's first button or proposal. No node is added (the question's
  // first button is "No"), and the empty BLT path ends the node setup with
  // "Aborted!", keeping every earlier answer.
  ASSERT_NO_FATAL_FAILURE(Walk(s,
                               {
                                   {"< Continue >", kEnter},
                                   {"Text editor program", kEnter},
                                   {"Text viewer program", kEnter},
                                   {"Idle Minutes", kEnter},
                                   {"the Memory Display is OFF", kEnter},
                                   {"the Sound is OFF", kEnter},
                                   {"Select Tone", kEnter},
                                   {"the Super Shell is OFF", kEnter},
                                   {"the Clock display is OFF", kEnter},
                                   {"the 24 Hour Clock is OFF", kEnter},
                                   {"the Clock Seconds display is OFF", kEnter},
                                   {"Do you want to ADD NEW nodes?", kEnter},
                                   {"Path to all BLTs", kEnter},
                               },
                               kNeverShown));
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << ScreenText(s);
  EXPECT_FALSE(s.screen().Contains("Can Not Find"));
  EXPECT_EQ(SizeOf("LK/LANTKIT.OPT"), 285u);
  s.Send(kEsc);
  ExpectCleanExit(s);
}

TEST_F(DemoFirstRunE2eTest, TheReadmesWorkedExampleCompletesOnTheDemo) {
  PtySession s(Options());
  ASSERT_NO_FATAL_FAILURE(
      Walk(s,
           {
               {"< Continue >", kEnter},
               {"Text editor program", std::string("vi") + kEnter},
               {"Text viewer program", std::string("@INT") + kEnter},
               {"Idle Minutes", kHome + Repeat(kDown, 9) + kEnter},  // 10 Minute(s)
               {"the Memory Display is OFF", std::string(kTab) + kEnter},
               {"the Sound is OFF", kEnter},
               {"Select Tone", kEsc},
               {"the Super Shell is OFF", std::string(kTab) + kEnter},
               {"the Clock display is OFF", kEnter},
               {"the 24 Hour Clock is OFF", kEnter},
               {"the Clock Seconds display is OFF", std::string(kTab) + kEnter},
               {"Do you want to ADD NEW nodes?", std::string(kTab) + kEnter},
               {"PCBoard Node 1.", kEnter},
               {"Do you want to ADD NEW nodes?", std::string(kTab) + kEnter},
               {"PCBoard Node 2.", kEnter},
               {"Do you want to ADD NEW nodes?", kEnter},
               {"Path to all BLTs", std::string("c:\\blt") + kEnter},
               {"Setup file 1", std::string("setup1.dat") + kEnter},
               {"Setup number 1", kEnter},
               {"Setup file 2", std::string("setup2.dat") + kEnter},
               {"Do you want Plimsy to Upgrade NEW users?", std::string(kTab) + kEnter},
               {"Setup file 3", std::string("setup3.dat") + kEnter},
               {"Setup number 2", kEnter},
               {"Setup time 1", kEnter},
               {"Setup time 2", kEnter},
               {"Setup number 3", kEnter},
               {"Setup number 4", kEnter},
               {"Do you want Quarn to ZERO", kEnter},
               {"Do you want Quarn to SHELL out to Mirrel?", kEnter},
               {"Do you want to use Extended Logging?", kEnter},
               {"Do you want Vantro to Stamp the Caller Log?", kEnter},
           },
           kNeverShown));
  ASSERT_TRUE(s.WaitFor([&] { return MainScreenShows(s); })) << ScreenText(s);
  EXPECT_FALSE(s.screen().Contains("Aborted!"));
  EXPECT_FALSE(s.screen().Contains("Can Not Find"));
  EXPECT_EQ(SizeOf("LK/LANTKIT.OPT"), 285u);
  EXPECT_EQ(SizeOf("LK/LANTKIT.CFG"), 2 * 87u) << "both demo nodes";
  // What the guide says the answers mean: the built-in viewer, whatever this
  // host proposed, and the saver after 10 minutes.
  const std::string options = build.Read("demo/c/LK/LANTKIT.OPT");
  ASSERT_EQ(options.size(), 285u);
  EXPECT_EQ(options.substr(13, 8), "@INT    ");
  EXPECT_EQ(options.substr(23, 2), std::string("\x0a\x00", 2));
  s.Send(kEsc);
  ExpectCleanExit(s);
}

}  // namespace
}  // namespace lk::e2e
