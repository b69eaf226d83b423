#include "config/node_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "base/node_record.h"
#include "config_session.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/program_exit.h"

namespace lk::config {
namespace {

using testing::ClearField;
using testing::ConfigSession;
using testing::kEnter;
using testing::kEsc;
using testing::kTab;
using testing::StatusRow;
using testing::ValidRecord;

// A node record as the package's programs read it, built by hand: 2 bytes
// kept, the node number low byte first, the path blank-padded to 50, 30 bytes
// kept, "PCB".
std::string NodeBytes(int n, const std::string& path, const std::string& reserved0 = {},
                      const std::string& reserved54 = {}) {
  std::string bytes = reserved0.empty() ? std::string(2, '\0') : reserved0;
  bytes += static_cast<char>(n & 0xFF);
  bytes += static_cast<char>(n >> 8);
  bytes += path + std::string(50 - path.size(), ' ');
  bytes += reserved54.empty() ? std::string(30, '\0') : reserved54;
  return bytes + "PCB";
}

constexpr std::uint8_t kErrorRed = platform::MakeAttributeByte(
    platform::kBrightWhite, platform::kRed);  // the status line's errors
const std::string kNo = kTab + kEnter;        // the second button of a Yes/No alert
// Answers that type a new value into a prompt's field.
std::string Type(const std::string& text) { return ClearField() + text + kEnter; }

class NodeSetupTest : public ::testing::Test {
 protected:
  NodeSetupTest() {
    for (const char* node : {"PCB1", "PCB2", "pcb3"}) {
      s.c.MakeFolder(node);
      s.c.Write(std::string(node) + "/PCBOARD.DAT", "pcboard");
    }
    s.c.Write("PCB2/PCBoard.dat", "pcboard");
    for (const char* file : {"LK/FILE1.TXT", "LK/FILE2.DAT", "LK/File3"}) s.c.Write(file, "x");
    OptionsRecord r = DecodeOptions(ValidRecord());
    r.SoundTone = 440;
    // Two of the Yes/No flags set, so that a flag kept or changed shows.
    SetOptionFlag(r, kQuarnShellMirrel, true);
    SetOptionFlag(r, kVantroStampLog, true);
    start = r;
    s.WriteRecord(r);
  }
  std::string NodeFile() { return s.c.Read("LK/LANTKIT.CFG"); }
  void WriteNodeFile(const std::string& bytes) { s.c.Write("LK/LANTKIT.CFG", bytes); }
  void Run() {
    s.Watch(watched);
    NodeSetup(s.p);
    EXPECT_TRUE(s.host.ScriptDone()) << "every answer was asked for";
  }
  bool Aborted() { return s.screen().RowText(25) == StatusRow("Aborted!"); }

  ConfigSession s;
  OptionsRecord start;
  std::vector<std::string> watched = {"Do you want to ADD NEW nodes?", "Path/File Not Found!",
                                      "Path to all BLTs"};
};

TEST_F(NodeSetupTest, AnEmptyNodeFileAsksToAddAndNoGoesStraightToTheCommonQuestions) {
  WriteNodeFile("");
  s.Answers({kEnter, kEsc});  // "No" (the first button), then Esc for the BLT path
  Run();
  EXPECT_TRUE(s.seen.contains("Do you want to ADD NEW nodes?"));
  EXPECT_TRUE(s.seen.contains("Path to all BLTs"));
  EXPECT_EQ(NodeFile(), "");
  EXPECT_TRUE(Aborted());
  EXPECT_EQ(s.Record().SetupNumber1, start.SetupNumber1) << "nothing asked, nothing stored";
}

TEST_F(NodeSetupTest, NewNodesAreProposedAsPcbNAndWrittenWhole) {
  WriteNodeFile("");
  watched.push_back("Node 1.    [ESC] to Exit");
  watched.push_back("Node 2.    [ESC] to Exit");
  // Esc in the alert adds the node as "Yes" does.
  s.Answers({kEsc, kEnter, kTab + kEnter, kEnter, kEnter, kEsc});
  Run();
  EXPECT_EQ(NodeFile(), NodeBytes(1, "C:\\PCB1") + NodeBytes(2, "C:\\PCB2"));
  const platform::Screen& first = s.Seen("Node 1.    [ESC] to Exit");
  EXPECT_EQ(first.RowText(25),
            StatusRow("Setting up Configuration Information for PCBoard Node 1.    [ESC] to Exit"));
  EXPECT_TRUE(first.Find("C:\\PCB1" + std::string(44, ' ')));
  EXPECT_TRUE(s.Seen("Node 2.    [ESC] to Exit").Find("C:\\PCB2 "));
  EXPECT_EQ(s.p.Node.NodeNumber, 2) << "the held record is the last one written";
}

TEST_F(NodeSetupTest, StoredNodesAreOfferedWithTheirDirectoriesAndKeepTheirReservedBytes) {
  const std::string kept0 = "\xFF\x01";
  const std::string kept54 = std::string("\x01\x02\x03 reserved \xFE", 14) + std::string(16, 'z');
  WriteNodeFile(NodeBytes(1, "c:\\pcb2", kept0, kept54) + NodeBytes(7, "C:\\PCB1", kept0, kept54));
  watched = {"C:\\PCB2  ", "C:\\PCB1  ", "Do you want to ADD NEW nodes?", "Path to all BLTs"};
  s.Answers({kEnter, Type("c:\\pcb3"), kEnter, kEsc});
  Run();
  EXPECT_EQ(NodeFile(),
            NodeBytes(1, "C:\\PCB2", kept0, kept54) + NodeBytes(2, "C:\\PCB3", kept0, kept54));
  EXPECT_TRUE(s.seen.contains("C:\\PCB2  ")) << "node 1 proposed upper case";
  EXPECT_TRUE(s.seen.contains("C:\\PCB1  ")) << "node 2 proposed with its directory";
  EXPECT_TRUE(s.seen.contains("Do you want to ADD NEW nodes?")) << "asked for node 3";
}

TEST_F(NodeSetupTest, AFileShorterThanARecordCountsAsEmptyAndProposesPcbN) {
  WriteNodeFile("C:\\OLD");  // 6 bytes: no node, and its path is not proposed
  watched.push_back("C:\\PCB1  ");
  s.Answers({kEsc, kEnter, kEnter, kEsc});
  Run();
  EXPECT_TRUE(s.seen.contains("C:\\PCB1  "));
  EXPECT_EQ(NodeFile(), NodeBytes(1, "C:\\PCB1", "C:"));
}

// An empty answer (or Esc) ends the node list and leaves that node and every
// later one as stored; the setup goes on with the common questions.
TEST_F(NodeSetupTest, AnEmptyDirectoryOrEscEndsTheNodesUnchanged) {
  const std::string stored = NodeBytes(1, "C:\\PCB1") + NodeBytes(2, "C:\\GONE");
  for (const std::string& answer : {ClearField() + kEnter, kEsc}) {
    WriteNodeFile(stored);
    s.seen.clear();
    s.Answers({answer, kEsc});
    Run();
    EXPECT_EQ(NodeFile(), stored);
    EXPECT_TRUE(s.seen.contains("Path to all BLTs"));
    EXPECT_FALSE(s.seen.contains("Do you want to ADD NEW nodes?"));
  }
}

TEST_F(NodeSetupTest, ATrailingBackslashIsCheckedAsTypedAndStoredAsTyped) {
  WriteNodeFile("");
  s.Answers({kEsc, Type("c:\\pcb1\\"), kEnter, kEsc});
  Run();
  EXPECT_FALSE(s.seen.contains("Path/File Not Found!")) << "C:\\PCB1\\\\PCBoard.dat was found";
  EXPECT_EQ(NodeFile(), NodeBytes(1, "C:\\PCB1\\"));
}

// A directory without PCBoard.dat, on a drive that is not mapped or outside
// every mapped folder: two tones, the name on the status line in red, and the
// choice. "Continue" asks again from the ADD NEW question; "Quit" aborts.
TEST_F(NodeSetupTest, AMissingPcboardDatTakesTheNotFoundRoad) {
  struct Case {
    std::string typed;
    std::string checked;
  };
  const Case cases[] = {
      {"c:\\nothere", "C:\\NOTHERE\\PCBoard.dat"},
      {"q:\\pcb1", "Q:\\PCB1\\PCBoard.dat"},
      {"c:\\..\\..\\tmp", "C:\\..\\..\\TMP\\PCBoard.dat"},
      {"c:\\pcb1\\..\\..", "C:\\PCB1\\..\\..\\PCBoard.dat"},
      {"\\\\host\\share", "\\\\HOST\\SHARE\\PCBoard.dat"},
  };
  for (const Case& c : cases) {
    s.seen.clear();
    WriteNodeFile("");
    s.host.ClearTones();
    const std::string error = "Error Can Not Find " + c.checked;
    watched = {"< Continue >", error, "Do you want to ADD NEW nodes?"};
    // The first try is continued, the node asked again and given up there;
    // the second try quits.
    s.Answers({kEsc, Type(c.typed), kEnter, kEsc, Type(c.typed), kTab + kEnter});
    Run();
    EXPECT_EQ(NodeFile(), "") << c.typed;
    EXPECT_TRUE(Aborted()) << c.typed;
    EXPECT_TRUE(s.seen.contains(error)) << c.typed;
    const platform::Screen& shown = s.Seen("< Continue >");
    EXPECT_TRUE(shown.Find("Path/File Not Found!"));
    EXPECT_EQ(shown.RowText(25), StatusRow(error));
    EXPECT_EQ(shown.AttrAt(25, 1), kErrorRed);
    EXPECT_TRUE(shown.Find("< Continue >"));
    EXPECT_TRUE(shown.Find("< Quit >"));
    ASSERT_GE(s.host.tones().size(), 3u);
    const auto& t = s.host.tones();
    const auto first =
        std::find_if(t.begin(), t.end(), [](const auto& x) { return x.hertz == 800; });
    ASSERT_NE(first, t.end()) << c.typed;
    ASSERT_NE(first + 1, t.end());
    EXPECT_EQ((first + 1)->hertz, 1000);
  }
}

// A failure on the node file after a node's PCBoard.dat was checked is the
// node file's: the trap names Lantkit.cfg, not the PCBoard.dat before it.
TEST_F(NodeSetupTest, AFailureOnTheNodeFileNamesTheNodeFile) {
  WriteNodeFile("");
  s.Answers({kEsc, kEnter});  // node 1 added, C:\PCB1 taken as proposed
  // The channel goes while the prompt waits, so writing the record fails.
  s.machine.SetTickHandler([this] {
    if (s.screen().Find("C:\\PCB1  ")) s.files.Close(kNodeSetupChannel);
  });
  int code = -1;
  try {
    NodeSetup(s.p);
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, platform::dos_code::kBadChannel);
  EXPECT_EQ(s.p.errors.ErrorLines[1], "C:\\LK\\Lantkit.cfg");
}

// The tones of a missing file sound even with the sound switched off.
TEST_F(NodeSetupTest, TheNotFoundTonesSoundWhateverTheSoundSetting) {
  OptionsRecord r = start;
  SetOptionFlag(r, kSoundOn, false);
  s.WriteRecord(r);
  WriteNodeFile("");
  s.Answers({kEsc, Type("c:\\nothere"), kTab + kEnter});
  Run();
  std::vector<int> hertz;
  for (const auto& t : s.host.tones()) hertz.push_back(t.hertz);
  EXPECT_EQ(hertz, (std::vector<int>{800, 1000}));
}

// A node file with a partial last record, garbage in its fields, or thousands
// of records is read without trouble; a node written over a partial record
// is written whole.
TEST_F(NodeSetupTest, DamagedNodeFilesAreReadAndMendedRecordByRecord) {
  std::string garbage;
  for (int i = 0; i < 87 * 2; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  std::string thousands;
  for (int n = 1; n <= 3000; ++n) thousands += NodeBytes(n, "C:\\PCB" + std::to_string(n));
  struct Case {
    std::string what;
    std::string file;
    std::vector<std::string> answers;
    std::string expected;
  };
  const Case cases[] = {
      {"partial last record",
       NodeBytes(1, "C:\\PCB1") + std::string(40, 'x'),
       {kEnter, kEsc, Type("c:\\pcb2"), kEnter, kEsc},
       NodeBytes(1, "C:\\PCB1") + NodeBytes(2, "C:\\PCB2", "xx", std::string(30, '\0'))},
      {"garbage", garbage, {kEsc, kEsc}, garbage},
      {"garbage, mended",
       garbage,
       {Type("c:\\pcb1"), kEsc, kEsc},
       NodeBytes(1, "C:\\PCB1", garbage.substr(0, 2), garbage.substr(54, 30)) + garbage.substr(87)},
      {"thousands", thousands, {kEnter, kEnter, kEsc, kEsc}, thousands},
  };
  for (const Case& c : cases) {
    WriteNodeFile(c.file);
    s.Answers(c.answers);
    Run();
    EXPECT_EQ(NodeFile(), c.expected) << c.what;
  }
}

// --- The common questions ---------------------------------------------------

// Answers for the common questions up to and including `last` (1..15).
std::vector<std::string> CommonAnswers(int last) {
  const std::vector<std::vector<std::string>> all = {
      {Type("c:\\pcb\\gen")},              // 1  BltPath
      {Type("file1.txt")},                 // 2  SetupFile1
      {Type("12")},                        // 3  SetupNumber1
      {Type("file2.dat")},                 // 4  SetupFile2
      {kEnter, Type("226"), Type("225")},  // 5  PlimsyUpgrade: Yes, 226 refused
      {Type("file3")},                     // 6  SetupFile3
      {Type("-7")},                        // 7  SetupNumber2
      {Type("1:30"), Type("01:30")},       // 8  SetupTime1: asked again
      {Type("ab:cd"), Type("23:59")},      // 9  SetupTime2: no time of day
      {Type("2.5")},                       // 10 SetupNumber3
      {Type("3.5")},                       // 11 SetupNumber4
      {kEnter},                            // 12 QuarnZeroCounters: Yes
      {kNo},                               // 13 QuarnShellMirrel: No
      {kEnter},                            // 14 ExtendedLogging: Yes
      {kNo},                               // 15 VantroStampLog: No
  };
  std::vector<std::string> keys;
  for (int q = 0; q < last; ++q) keys.insert(keys.end(), all[q].begin(), all[q].end());
  return keys;
}

// The record after the answers up to and including `last`.
OptionsRecord Answered(OptionsRecord r, int last) {
  if (last >= 1) StoreText(r.BltPath, "C:\\PCB\\GEN\\");
  if (last >= 2) StoreText(r.SetupFile1, "FILE1.TXT");
  if (last >= 3) r.SetupNumber1 = 12;
  if (last >= 4) StoreText(r.SetupFile2, "FILE2.DAT");
  if (last >= 5) SetOptionFlag(r, kPlimsyUpgrade, true);
  if (last >= 5) r.UpgradeNumber = 225;
  if (last >= 6) StoreText(r.SetupFile3, "FILE3");
  if (last >= 7) r.SetupNumber2 = -7;
  if (last >= 8) StoreText(r.SetupTime1, "01:30");
  if (last >= 9) StoreText(r.SetupTime2, "23:59");
  if (last >= 10) r.SetupNumber3 = 2;
  if (last >= 11) r.SetupNumber4 = 4;
  if (last >= 12) SetOptionFlag(r, kQuarnZeroCounters, true);
  if (last >= 13) SetOptionFlag(r, kQuarnShellMirrel, false);
  if (last >= 14) SetOptionFlag(r, kExtendedLogging, true);
  if (last >= 15) SetOptionFlag(r, kVantroStampLog, false);
  return r;
}

TEST_F(NodeSetupTest, TheFifteenQuestionsAreAskedInOrderAndAllSaved) {
  WriteNodeFile("");
  s.Answer(kEnter);  // no node
  s.Answers(CommonAnswers(15));
  Run();
  EXPECT_EQ(s.Options(), EncodeOptions(Answered(start, 15)));
  EXPECT_FALSE(Aborted());
  EXPECT_FALSE(s.p.VantroStampLog);
  EXPECT_FALSE(s.files.IsOpen(kNodeSetupChannel));
}

// Esc in any question keeps every answer given before it and ends the setup
// with "Aborted!"; the Yes/No answers not yet given keep the stored flags.
TEST_F(NodeSetupTest, EscInAnyQuestionKeepsTheEarlierAnswers) {
  for (int question = 1; question <= 15; ++question) {
    s.WriteRecord(start);
    WriteNodeFile("");
    s.Answer(kEnter);
    s.Answers(CommonAnswers(question - 1));
    s.Answer(kEsc);
    Run();
    EXPECT_EQ(s.Options(), EncodeOptions(Answered(start, question - 1))) << question;
    EXPECT_TRUE(Aborted()) << question;
    EXPECT_FALSE(s.files.IsOpen(kNodeSetupChannel));
  }
}

TEST_F(NodeSetupTest, PlimsyNoClearsTheFlagAndAsksNoUpgradeNumber) {
  WriteNodeFile("");
  s.Answer(kEnter);
  std::vector<std::string> answers = CommonAnswers(4);
  answers.push_back(kNo);
  answers.push_back(kEsc);  // the next question: setup file 3
  s.Answers(answers);
  Run();
  OptionsRecord expected = Answered(start, 4);
  SetOptionFlag(expected, kPlimsyUpgrade, false);
  EXPECT_EQ(s.Options(), EncodeOptions(expected));
}

// Esc (or an empty field) at the upgrade number stores 0 and goes on; 225 is
// the largest number taken, and negative ones are taken as they are.
TEST_F(NodeSetupTest, TheUpgradeNumberIsAtMost225AndEscStoresNothingButZero) {
  const std::string kUpgradeRefusal = "Upgrade number out of range: 225 at most";
  struct Case {
    std::vector<std::string> answers;
    std::int16_t stored;
    bool refused = false;  // above 225 first
  };
  const Case cases[] = {
      {{kEsc}, 0},
      {{Type("")}, 0},
      {{Type("225")}, 225},
      {{Type("226"), Type("-12")}, -12, true},
      {{Type("300"), Type("100")}, 100, true},
      {{Type("9E9"), kEsc}, 0, true},
      {{Type("2E2")}, 200},
      {{Type("3E2"), Type("2E1")}, 20, true},
  };
  for (const Case& c : cases) {
    s.WriteRecord(start);
    WriteNodeFile("");
    s.Answer(kEnter);
    std::vector<std::string> answers = CommonAnswers(4);
    answers.push_back(kEnter);  // Plimsy upgrades: Yes
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    answers.push_back(kEsc);  // setup file 3
    s.Answers(answers);
    s.seen.clear();
    watched = {kUpgradeRefusal};
    Run();
    EXPECT_EQ(s.Record().UpgradeNumber, c.stored) << c.answers.front();
    EXPECT_TRUE(OptionFlagSet(s.Record(), kPlimsyUpgrade));
    // A refusal is said, in red, before the number is asked again.
    EXPECT_EQ(s.seen.contains(kUpgradeRefusal), c.refused) << c.answers.front();
    if (c.refused) {
      EXPECT_EQ(s.Seen(kUpgradeRefusal).AttrAt(25, 1), kErrorRed);
    }
  }
}

// A number that a 16-bit field cannot hold is refused with a red message and
// asked again; nothing out of range is stored.
TEST_F(NodeSetupTest, NumbersBeyondSixteenBitsAreRefusedAndAskedAgain) {
  WriteNodeFile("");
  s.Answer(kEnter);
  std::vector<std::string> answers = CommonAnswers(2);
  answers.insert(answers.end(), {Type("9E9"), Type("4E4"), Type("3E4"), kEsc});
  s.Answers(answers);
  const std::string refusal = "Number out of range (-32768 to 32767): type up to 3 digits";
  watched.push_back(refusal);
  Run();
  EXPECT_EQ(s.Record().SetupNumber1, 30000);
  const platform::Screen& shown = s.Seen(refusal);
  EXPECT_EQ(shown.RowText(25), StatusRow(refusal));
  EXPECT_EQ(shown.AttrAt(25, 1), kErrorRed);
}

TEST_F(NodeSetupTest, SetupNumber2IsOffered24WhileNoneIsStored) {
  OptionsRecord r = start;
  r.SetupNumber2 = 0;
  s.WriteRecord(r);
  WriteNodeFile("");
  s.Answer(kEnter);
  std::vector<std::string> answers = CommonAnswers(6);
  answers.insert(answers.end(), {kEnter, kEsc});  // 24 as offered, then Esc at setup time 1
  s.Answers(answers);
  Run();
  EXPECT_EQ(s.Record().SetupNumber2, 24);
  // 0 typed is stored as 0.
  s.Answer(kEnter);
  answers = CommonAnswers(6);
  answers.insert(answers.end(), {Type("0"), kEsc});
  s.Answers(answers);
  Run();
  EXPECT_EQ(s.Record().SetupNumber2, 0);
}

TEST_F(NodeSetupTest, TimesNeedAColonAsTheirThirdCharacter) {
  OptionsRecord r = start;
  StoreText(r.SetupTime1, "");
  s.WriteRecord(r);
  WriteNodeFile("");
  s.Answer(kEnter);
  std::vector<std::string> answers = CommonAnswers(7);
  // "00:01" is offered for an empty field; three wrong forms are asked again.
  answers.insert(answers.end(), {Type("1:30"), Type("0130"), Type("1:"), kEnter, kEsc});
  s.Answers(answers);
  watched.push_back("00:01 ");
  Run();
  EXPECT_TRUE(s.seen.contains("00:01 "));
  EXPECT_EQ(RawText(s.Record().SetupTime1), "00:01");
}

// A time of day outside 00:00..23:59 is refused with the reason in red and
// asked again, proposing the stored time; nothing is stored until one fits.
TEST_F(NodeSetupTest, TimesOutsideTheDayAreRefusedWithTheReason) {
  const std::string refusal = "Time out of range: type hh:mm, 00:00 to 23:59";
  struct Case {
    std::vector<std::string> answers;
    std::string stored;
  };
  const Case cases[] = {
      {{Type("25:99"), Type("23:59")}, "23:59"}, {{Type("24:00"), Type("00:00")}, "00:00"},
      {{Type("12:60"), Type("12:59")}, "12:59"}, {{Type("ab:cd"), Type("01:30")}, "01:30"},
      {{Type("01:3"), kEsc}, "07:45"},  // Esc after a refusal ends the setup as before
  };
  for (const Case& c : cases) {
    OptionsRecord r = start;
    StoreText(r.SetupTime1, "07:45");
    s.WriteRecord(r);
    WriteNodeFile("");
    s.Answer(kEnter);
    std::vector<std::string> answers = CommonAnswers(7);
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    answers.push_back(kEsc);
    s.Answers(answers);
    s.seen.clear();
    watched = {refusal};
    Run();
    EXPECT_EQ(RawText(s.Record().SetupTime1), c.stored) << c.answers.front();
    ASSERT_TRUE(s.seen.contains(refusal)) << c.answers.front();
    const platform::Screen& shown = s.Seen(refusal);
    EXPECT_EQ(shown.RowText(25), StatusRow(refusal));
    EXPECT_EQ(shown.AttrAt(25, 1), kErrorRed);
  }
}

TEST_F(NodeSetupTest, TheBltPathGetsItsBackslashAndMustKeepItInFiftyCharacters) {
  const std::string name49 = "c:\\" + std::string(46, 'b');
  const std::string name50 = name49 + "c";
  struct Case {
    std::vector<std::string> answers;
    std::string stored;
  };
  const Case cases[] = {
      {{Type("c:\\pcb\\gen")}, "C:\\PCB\\GEN\\"},
      {{Type("c:\\pcb\\gen\\")}, "C:\\PCB\\GEN\\"},
      {{Type("  d:\\blt  ")}, "D:\\BLT\\"},
      {{Type(name49)}, platform::AsciiUpper(name49) + "\\"},
      {{Type(name50), Type(name49)}, platform::AsciiUpper(name49) + "\\"},
      {{Type(name49 + "\\")}, platform::AsciiUpper(name49) + "\\"},
  };
  for (const Case& c : cases) {
    WriteNodeFile("");
    s.Answer(kEnter);
    s.Answers(c.answers);
    s.Answer(kEsc);
    Run();
    EXPECT_EQ(core::TrimBlanks(RawText(s.Record().BltPath)), c.stored);
  }
}

TEST_F(NodeSetupTest, ASetupFileMustBeInTheHome) {
  WriteNodeFile("");
  s.Answer(kEnter);
  s.Answers(CommonAnswers(1));
  // Missing: "Continue" asks again, then a file that is there.
  s.Answers({Type("nothere.txt"), kEnter, Type("file1.txt"), kEsc});
  const std::string error = "Error Can Not Find C:\\LK\\NOTHERE.TXT";
  watched.push_back(error);
  Run();
  EXPECT_TRUE(s.seen.contains(error));
  EXPECT_EQ(core::TrimBlanks(RawText(s.Record().SetupFile1)), "FILE1.TXT");
  // "Quit" there aborts and keeps the stored file.
  s.WriteRecord(start);
  s.Answer(kEnter);
  s.Answers(CommonAnswers(1));
  s.Answers({Type("nothere.txt"), kTab + kEnter});
  Run();
  EXPECT_EQ(RawText(s.Record().SetupFile1), RawText(start.SetupFile1));
  EXPECT_TRUE(Aborted());
}

}  // namespace
}  // namespace lk::config
