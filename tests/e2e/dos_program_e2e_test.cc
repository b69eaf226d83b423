// A real DOS program reads our files, and we read its. A DOS program of our
// own (tests/e2e/dos/readback.asm, assembled with nasm) runs in DOSBox with
// no window, on a dosbox.conf whose mount lines are also the program's drive
// map. It reads the options and node files that the real program wrote on a
// first start with two nodes, through DOS file calls, and writes what it read
// as hexadecimal text; it also writes a file of its own, which our file layer
// then finds and reads under its DOS name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "base/node_record.h"
#include "e2e/pty_session.h"
#include "e2e/run_program.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_setup.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

// The bytes of each file the DOS program reported: "FILE name", hex lines,
// "END" (or "MISSING").
std::map<std::string, std::string> ParseReadback(const std::string& text) {
  std::map<std::string, std::string> files;
  std::stringstream lines(text);
  std::string name;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("FILE ")) {
      name = line.substr(5);
      files[name];
    } else if (line == "END") {
      name.clear();
    } else if (line == "MISSING") {
      files[name] = "MISSING";
      name.clear();
    } else if (!name.empty()) {
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        files[name] += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
      }
    }
  }
  return files;
}

struct DosProgramE2eTest : ::testing::Test {
  DosProgramE2eTest() {
    t.MakeFolder("bbs/LK");
    t.Write("bbs/PCB1/PCBoard.dat");
    t.Write("bbs/PCB2/PCBoard.dat");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", t.path() / "bbs/LK/Lantkit.dat");
    // The sysop's DOSBox set-up: no window and no sound here, C: on the BBS
    // tree, the DOS program run from the autoexec.
    t.Write("dosbox.conf",
            "[sdl]\nfullscreen=false\noutput=surface\n"
            "[mixer]\nnosound=true\n"
            "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
            "[sblaster]\nsbtype=none\noplmode=none\n"
            "[gus]\ngus=false\n"
            "[midi]\nmpu401=none\nmididevice=none\n"
            "[autoexec]\n"
            "# The drives; the lines below them start the node's programs.\n"
            "mount c \"" +
                t.PathOf("bbs") +
                "\"\n"
                "c:\n"
                "\\LK\\READBACK.COM\n"
                "exit\n");
  }
  std::string Conf() const { return t.PathOf("dosbox.conf"); }
  platform::DriveMap Drives() const {
    auto map = platform::SetUpDrives({"", Conf(), "/nowhere", t.str()});
    if (auto* problem = std::get_if<std::string>(&map)) {
      ADD_FAILURE() << *problem;
      return std::get<platform::DriveMap>(platform::DriveMap::Parse("", t.str()));
    }
    return std::get<platform::DriveSetup>(std::move(map)).map;
  }

  testing::TempFolder t;
};

TEST_F(DosProgramE2eTest, TheDosProgramReadsOurFilesAndWeReadItsFile) {
  ASSERT_TRUE(OnPath("nasm")) << "nasm is missing: ./test and tools/setup.sh install it";
  if (!OnPath("dosbox")) GTEST_SKIP() << "DOSBox is not installed, so no DOS program can run";
  const std::optional<int> assembled =
      RunToEnd({"nasm", "-f", "bin", "-o", t.PathOf("bbs/LK/READBACK.COM"),
                LK_SOURCE_DIR "/tests/e2e/dos/readback.asm"},
               {PathVariable()}, t.PathOf("nasm.log"));
  ASSERT_TRUE(ExitedWith(assembled, 0)) << t.Read("nasm.log");

  // A first start of the real program on the drive map of the dosbox.conf:
  // the settings left as they are, nodes 1 and 2 set up, the questions for
  // all nodes left with Esc.
  {
    PtySession s({{"--dosbox-conf", Conf()}, XtermEnvironment({"LANTKIT=C:\\LK"})});
    struct Step {
      const char* shows;
      const char* keys;
    };
    for (const Step& step : std::initializer_list<Step>{
             {"< Continue >", "\r"},
             {"Text editor program", "\x1b"},
             {"Text viewer program", "\x1b"},
             {"Idle Minutes", "\x1b"},
             {"the Memory Display is OFF", "\x1b"},
             {"the Sound is OFF", "\x1b"},
             {"Select Tone", "\x1b"},
             {"the Super Shell is OFF", "\x1b"},
             {"the Clock display is OFF", "\x1b"},
             {"the 24 Hour Clock is OFF", "\x1b"},
             {"the Clock Seconds display is OFF", "\x1b"},
             {"Do you want to ADD NEW nodes?", "\x1b"},
             {"PCBoard Node 1.", "\r"},
             {"Do you want to ADD NEW nodes?", "\t\r"},
             {"PCBoard Node 2.", "\r"},
             {"Do you want to ADD NEW nodes?", "\r"},
             {"Path to all BLTs", "\x1b"},
             {"[ESC] Exit", "\x1b"},
         }) {
      ASSERT_TRUE(s.WaitForText(step.shows)) << step.shows << "\n" << s.output();
      s.Send(step.keys);
    }
    ASSERT_TRUE(s.WaitExit());
  }
  const std::string options = t.Read("bbs/LK/LANTKIT.OPT");
  ASSERT_EQ(options.size(), 285u);
  const std::string nodes = t.Read("bbs/LK/LANTKIT.CFG");
  ASSERT_EQ(nodes.size(), 2 * config::kNodeRecordSize);

  const std::optional<int> status = RunToEnd(
      {"timeout", "60", "dosbox", "-conf", Conf(), "-exit"},
      {PathVariable(), "HOME=" + t.str(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
      t.PathOf("dosbox.log"));
  if (!status || !WIFEXITED(*status) ||
      (WEXITSTATUS(*status) != 0 && !t.Exists("bbs/LK/READBACK.TXT"))) {
    GTEST_SKIP() << "DOSBox cannot start here:\n" << t.Read("dosbox.log");
  }
  ASSERT_TRUE(t.Exists("bbs/LK/READBACK.TXT")) << t.Read("dosbox.log");
  const auto read = ParseReadback(t.Read("bbs/LK/READBACK.TXT"));
  ASSERT_TRUE(read.contains("C:\\LK\\LANTKIT.OPT")) << t.Read("bbs/LK/READBACK.TXT");
  EXPECT_EQ(read.at("C:\\LK\\LANTKIT.OPT"), options);
  EXPECT_EQ(read.at("C:\\LK\\LANTKIT.OPT").substr(0, 5), "v1.0 ");
  ASSERT_TRUE(read.contains("C:\\LK\\LANTKIT.CFG"));
  EXPECT_EQ(read.at("C:\\LK\\LANTKIT.CFG"), nodes);
  const config::NodeRecord second = config::DecodeNode(read.at("C:\\LK\\LANTKIT.CFG").substr(87));
  EXPECT_EQ(second.NodeNumber, 2);
  EXPECT_EQ(config::RawText(second.NodePath), "C:\\PCB2" + std::string(43, ' '));

  // The reverse: the DOS program's file, found and read under its DOS name.
  platform::DriveMap drives = Drives();
  platform::DosFiles files(drives);
  EXPECT_EQ(files.FindFirst("c:\\dosout\\*.txt"), "FROMDOS.TXT");
  files.Open(3, "C:\\DosOut\\FromDos.Txt", platform::OpenMode::kInput, platform::Access::kRead);
  std::string line;
  ASSERT_TRUE(files.LineInput(3, line));
  EXPECT_EQ(line, "Written by a DOS program");
  EXPECT_FALSE(files.LineInput(3, line));
  files.CloseAll();
}

}  // namespace
}  // namespace lk::e2e
