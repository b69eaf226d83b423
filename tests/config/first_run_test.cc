// A first run from an empty home, answered from its first alert to the last
// question of the node setup, ends with an options file and a node file whose
// bytes are what the package's programs expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/node_record.h"
#include "config/options_check.h"
#include "config_session.h"
#include "platform/machine/program_exit.h"

namespace lk::config {
namespace {

using testing::ClearField;
using testing::ConfigSession;
using testing::kDown;
using testing::kEnd;
using testing::kEnter;
using testing::kEsc;
using testing::kTab;

const std::string kNo = kTab + kEnter;
std::string Type(const std::string& text) { return ClearField() + text + kEnter; }

// The first run's keys, dialog by dialog.
const std::vector<std::string> kFirstRun = {
    kEnter,                  // "Continue"
    "notepad.exe" + kEnter,  // editor
    kEnter,                  // viewer: the built-in one
    [] {                     // saver: 10 minutes (the list opens on 40)
      std::string keys = testing::kHome;
      for (int i = 0; i < 9; ++i) keys += kDown;
      return keys + kEnter;
    }(),
    kEnter,              // memory display: Yes
    kEnter,              // sound: Yes
    kEnd + kEnter,       // tone: 7525 Hz, the last of the list
    kNo,                 // super shell: No
    kEnter,              // clock: Yes
    kEnter,              // 24-hour clock: Yes (and no seconds)
    kEsc,                // clock seconds: left as they are
    kEsc,                // "ADD NEW nodes?": Esc adds node 1
    kEnter,              // node 1: C:\PCB1 as proposed
    kTab + kEnter,       // "ADD NEW nodes?": Yes
    Type("c:\\pcb2\\"),  // node 2, with a trailing backslash
    kEnter,              // "ADD NEW nodes?": No
    Type("c:\\pcb\\gen"),
    Type("quarn.cfg"),
    Type("12"),
    Type("plimsy.cfg"),
    kEnter,  // Plimsy upgrades NEW users: Yes
    Type("100"),
    Type("vantro.cfg"),
    kEnter,  // setup number 2: 24 as offered
    kEnter,  // setup time 1: 00:01 as offered
    Type("23:30"),
    Type("-5"),
    Type("2.5"),
    kEnter,  // Quarn zeroes the counters: Yes
    kNo,     // Quarn shells to Mirrel: No
    kEnter,  // extended logging: Yes
    kEnter,  // Vantro stamps the caller log: Yes
};

// The options record as the other programs read it, written out byte by byte.
std::string ExpectedOptions() {
  std::string b(285, '\0');
  auto put = [&b](std::size_t at, const std::string& text) { b.replace(at, text.size(), text); };
  auto put16 = [&b](std::size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put(0, "v1.0 ");
  put(5, "NOTEPAD.");
  put(13, "@INT    ");
  put16(23, 10);    // SaverMinutes
  put16(25, 7525);  // SoundTone
  put16(27, 24);    // SetupNumber2
  put16(29, 12);    // SetupNumber1
  put16(31, -5);    // SetupNumber3
  put16(33, 2);     // SetupNumber4
  put16(35, 100);   // UpgradeNumber
  put(37, "00:01");
  put(42, "23:30");
  put(47, "QUARN.CFG   ");
  put(59, "VANTRO.CFG  ");
  put(71, "PLIMSY.CFG  ");
  put(133, "C:\\PCB\\GEN\\" + std::string(39, ' '));
  // Memory display, sound, Quarn zero counters, extended logging, Vantro
  // stamp log, Plimsy upgrade; clock on and 24-hour.
  b[283] = static_cast<char>(0x80 | 0x40 | 0x10 | 0x04 | 0x02 | 0x01);
  b[284] = static_cast<char>(0x80 | 0x40);
  return b;
}

std::string ExpectedNode(int n, const std::string& path) {
  std::string b(2, '\0');
  b += static_cast<char>(n);
  b += '\0';
  b += path + std::string(50 - path.size(), ' ');
  return b + std::string(30, '\0') + "PCB";
}

TEST(FirstRunTest, FromAnEmptyHomeToSavedOptionsAndNodeFiles) {
  ConfigSession s;
  for (const char* node : {"PCB1", "PCB2"}) {
    s.c.MakeFolder(node);
    s.c.Write(std::string(node) + "/PCBOARD.DAT", "");
  }
  for (const char* file : {"LK/QUARN.CFG", "LK/PLIMSY.CFG", "LK/VANTRO.CFG"}) s.c.Write(file, "");
  s.Answers(kFirstRun);
  try {
    CheckOptionsFile(s.p);
  } catch (const platform::ProgramExit& e) {
    FAIL() << "ended with " << e.code;
  }
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_EQ(s.Options(), ExpectedOptions());
  EXPECT_EQ(s.c.Read("LK/LANTKIT.CFG"),
            ExpectedNode(1, "C:\\PCB1") + ExpectedNode(2, "C:\\PCB2\\"));
  EXPECT_EQ(s.screen().RowText(25), std::string(80, ' ')) << "not aborted";
  // The clock runs as the first run set it: on, 24 hours, no seconds.
  EXPECT_TRUE(s.p.clock.installed);
  EXPECT_EQ(s.p.clock.suffix_place, 0);
  EXPECT_FALSE(s.p.clock.seconds_shown);
  EXPECT_TRUE(s.p.MemoryDisplay);
  EXPECT_TRUE(s.p.SoundOn);
  EXPECT_TRUE(s.p.VantroStampLog);
}

}  // namespace
}  // namespace lk::config
