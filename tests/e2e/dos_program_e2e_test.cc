// A real DOS program reads our files, and we read its. A DOS program of our
// own (tests/e2e/dos/readback.asm, assembled with nasm) runs in DOSBox with
// no window, on a dosbox.conf whose mount lines are also the program's drive
// map. It reads the options file the real program wrote on a first start and
// the node file our file layer wrote, through DOS file calls, and writes
// what it read as hexadecimal text; it also writes a file of its own, which
// our file layer then finds and reads under its DOS name.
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
    t.MakeFolder("bbs/PCB1");
    t.MakeFolder("bbs/PCB2");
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
    return std::get<platform::DriveMap>(std::move(map));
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

  // A first start of the real program on the drive map of the dosbox.conf
  // writes the options file.
  {
    std::vector<std::string> env = XtermEnvironment({"LANTKIT=C:\\LK"});
    PtySession s({{"--dosbox-conf", Conf()}, env});
    ASSERT_TRUE(s.WaitForText("Continue")) << s.output();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText("[ESC] Exit")) << s.output();
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitExit());
  }
  const std::string options = t.Read("bbs/LK/LANTKIT.OPT");
  ASSERT_EQ(options.size(), 285u);
  // Two node records through our file layer, as the node setup writes them.
  platform::DriveMap drives = Drives();
  platform::DosFiles files(drives);
  files.Open(7, "C:\\LK\\Lantkit.cfg", platform::OpenMode::kRandom, platform::Access::kReadWrite,
             static_cast<int>(config::kNodeRecordSize));
  for (const int n : {1, 2}) {
    config::NodeRecord node;
    node.NodeNumber = static_cast<std::int16_t>(n);
    config::StoreText(node.NodePath, "C:\\PCB" + std::to_string(n));
    config::StoreText(node.NodeTag, "PCB");
    files.PutRecord(7, n, config::EncodeNode(node));
  }
  files.CloseAll();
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
  EXPECT_EQ(config::DecodeNode(read.at("C:\\LK\\LANTKIT.CFG").substr(87)).NodeNumber, 2);

  // The reverse: the DOS program's file, found and read under its DOS name.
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
