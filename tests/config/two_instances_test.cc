// Two instances of the program on one home, each changing a different
// setting: the first opens a dialog and, while it waits for its sysop, the
// second changes something else and is done; then the first sysop answers.
// Both changes must be in the file afterwards, whatever dialog the first
// one had open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/node_record.h"
#include "base/options_record.h"
#include "config/node_setup.h"
#include "config/settings.h"
#include "config/value_prompt.h"
#include "config_session.h"
#include "support/headless_program.h"

namespace lk::config {
namespace {

using testing::ClearField;
using testing::ConfigSession;
using testing::kDown;
using testing::kEnter;
using testing::kEsc;
using testing::kTab;
using testing::TestLine;
using testing::ValidRecord;

// A second program on the first one's drive C:, with a host and keys of its
// own.
struct SecondInstance : lk::testing::ProgramOnDrive {
  explicit SecondInstance(const lk::testing::TempFolder& c)
      : ProgramOnDrive(c.str(), {"LANTKIT=C:\\LK;NS"}) {}
  // Its sysop's answers, one a second.
  void Answer(std::string_view keys) {
    next += 1;
    testing::KeysAt(host, next, keys);
  }

  double next = 0;
};

std::string Type(const std::string& text) { return ClearField() + text + kEnter; }

// The second instance's changes, each its sysop's "Yes" or answer.
void SecondTurns(SecondInstance& b, int toggle) {
  b.Answer(kEnter);
  SettingToggle(b.p, toggle);
}

struct Case {
  std::string what;
  // The first instance's dialog: its answers, the text that shows while it
  // waits, and the call.
  std::vector<std::string> answers;
  std::string waiting;
  std::function<void(core::Program&)> first;
  std::function<void(SecondInstance&)> second;
  std::function<void(const OptionsRecord&)> expect;
  // The node file as the first instance finds it, and what record 1 must
  // hold afterwards; empty: no node file is looked at.
  std::string node_file = {};
  std::string node_after = {};
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.what; }

// A node record: reserved bytes of its own (another program of the package
// may keep something there), number, path, tag.
std::string Node(int n, const std::string& path, char reserved) {
  std::string bytes(2, reserved);
  bytes += static_cast<char>(n);
  bytes += '\0';
  bytes += path + std::string(50 - path.size(), ' ');
  return bytes + std::string(30, reserved) + "PCB";
}

const Case kCases[] = {
    {.what = "a toggle's question open while the other switches the clock on",
     .answers = {kEnter},
     .waiting = TestLine(131),  // "sound is off"
     .first = [](core::Program& p) { SettingToggle(p, 2); },
     .second = [](SecondInstance& b) { SecondTurns(b, 9); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_TRUE(OptionFlagSet(r, kSoundOn));
           EXPECT_TRUE(OptionFlagSet(r, kClockOn));
         }},
    {.what = "a toggle's question answered No while the other switches the clock on",
     .answers = {kTab + kEnter},
     .waiting = TestLine(131),
     .first = [](core::Program& p) { SettingToggle(p, 2); },
     .second = [](SecondInstance& b) { SecondTurns(b, 9); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_FALSE(OptionFlagSet(r, kSoundOn));
           EXPECT_TRUE(OptionFlagSet(r, kClockOn));
         }},
    {.what = "the editor's prompt open while the other shows the memory panel",
     .answers = {Type("vi")},
     .waiting = TestLine(155),
     .first = [](core::Program& p) { ValuePrompt(p, "", kEditorPrompt); },
     .second = [](SecondInstance& b) { SecondTurns(b, 1); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_EQ(RawText(r.EditorProgram), "VI      ");
           EXPECT_TRUE(OptionFlagSet(r, kMemoryDisplay));
         }},
    {.what = "the minutes list open while the other names a viewer",
     .answers = {kDown + kEnter},
     .waiting = TestLine(157),
     .first = [](core::Program& p) { ValuePrompt(p, "", kSaverMinutesPrompt); },
     .second =
         [](SecondInstance& b) {
           b.Answer(Type("less"));
           ValuePrompt(b.p, "", kViewerPrompt);
         },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_EQ(r.SaverMinutes, 11);  // the list opens on the stored 10
           EXPECT_EQ(RawText(r.ViewerProgram), "LESS    ");
         }},
    {.what = "the tone list cancelled while the other turns the super shell on",
     .answers = {kEsc},
     .waiting = "Select Tone",
     .first = [](core::Program& p) { SettingToggle(p, 3); },
     .second = [](SecondInstance& b) { SecondTurns(b, 4); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_EQ(r.SoundTone, 440);
           EXPECT_TRUE(OptionFlagSet(r, kSuperShell));
         }},
    {.what = "the node setup's BLT path asked while the other switches the clock on",
     .answers = {kEnter, Type("c:\\blt"), kEsc},  // no new node; the path; then stop
     .waiting = "Path to all BLTs",
     .first = [](core::Program& p) { NodeSetup(p); },
     .second = [](SecondInstance& b) { SecondTurns(b, 9); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_EQ(RawText(r.BltPath).substr(0, 8), "C:\\BLT\\ ");
           EXPECT_TRUE(OptionFlagSet(r, kClockOn));
         }},
    {.what = "the node setup's Yes/No question open while the other sets the sound",
     // No new node; path, file, number, file; the Plimsy question answered
     // No; then stop.
     .answers = {kEnter, Type("c:\\blt"), Type("FILE1.TXT"), kEnter, Type("FILE1.TXT"),
                 kTab + kEnter, kEsc},
     .waiting = "Do you want Plimsy",
     .first = [](core::Program& p) { NodeSetup(p); },
     .second = [](SecondInstance& b) { SecondTurns(b, 2); },
     .expect =
         [](const OptionsRecord& r) {
           EXPECT_FALSE(OptionFlagSet(r, kPlimsyUpgrade));
           EXPECT_TRUE(OptionFlagSet(r, kSoundOn));
         }},
    {.what = "a node's directory asked while another program rewrites that record",
     .answers = {Type("c:\\pcb1"), kEnter, kEsc},  // node 1; no new node; stop
     .waiting = TestLine(161),
     .first = [](core::Program& p) { NodeSetup(p); },
     .second =
         [](SecondInstance& b) {
           b.files.Open(9, "C:\\LK\\LANTKIT.CFG", platform::OpenMode::kRandom,
                        platform::Access::kReadWrite, static_cast<int>(kNodeRecordSize));
           b.files.PutRecord(9, 1, Node(1, "C:\\OLD", 'b'));
           b.files.Close(9);
         },
     .expect = [](const OptionsRecord&) {},
     .node_file = Node(1, "C:\\OLD", 'a'),
     .node_after = Node(1, "C:\\PCB1", 'b')},
};

class TwoInstancesTest : public ::testing::TestWithParam<Case> {};

TEST_P(TwoInstancesTest, BothChangesAreKept) {
  const Case& c = GetParam();
  ConfigSession a;
  OptionsRecord start = DecodeOptions(ValidRecord());
  start.SoundTone = 440;
  start.SaverMinutes = 10;
  for (int flag : {kSoundOn, kClockOn, kMemoryDisplay, kSuperShell, kPlimsyUpgrade}) {
    SetOptionFlag(start, flag, flag == kPlimsyUpgrade);
  }
  a.WriteRecord(start);
  a.c.MakeFolder("PCB1");
  a.c.Write("PCB1/PCBOARD.DAT", "pcboard");
  a.c.Write("LK/FILE1.TXT", "x");
  a.c.Write("LK/LANTKIT.CFG", c.node_file);
  SecondInstance b(a.c);
  bool second_done = false;
  a.machine.SetTickHandler([&] {
    if (second_done || !a.screen().Find(c.waiting)) return;
    second_done = true;
    c.second(b);
  });
  a.Answers(c.answers);
  c.first(a.p);
  EXPECT_TRUE(second_done) << "never shown: " << c.waiting;
  EXPECT_TRUE(a.host.ScriptDone());
  c.expect(a.Record());
  if (!c.node_after.empty()) {
    EXPECT_EQ(a.c.Read("LK/LANTKIT.CFG"), c.node_after);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, TwoInstancesTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace lk::config
