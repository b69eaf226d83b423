#include "config/node_setup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/node_record.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "config/number_entry.h"
#include "config/value_prompt.h"
#include "errors/error_trap.h"
#include "files/home.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "screens/title_screen.h"
#include "system/clock.h"

namespace lk::config {

namespace {

constexpr std::int16_t kNodeSetupLocation = 3;
constexpr std::string_view kNodeTag = "PCB";
constexpr std::string_view kPcboardFile = "\\PCBoard.dat";
constexpr int kUpgradeLimit = 225;
constexpr int kSetupNumber2Offer = 24;
constexpr std::string_view kTimeOffer = "00:01";
constexpr int kAbortTicks = 18;
// Long enough to read a refusal before the question comes back; a key ends
// it early and goes to the question.
constexpr int kRefusalTicks = 18;

constexpr std::string_view kOutOfRange =
    "Number out of range (-32768 to 32767): type up to 3 digits";
constexpr std::string_view kTimeOutOfRange = "Time out of range: type hh:mm, 00:00 to 23:59";
constexpr std::string_view kUpgradeTooHigh = "Upgrade number out of range: 225 at most";
constexpr std::string_view kBltPathTooLong =
    "Path too long: 49 characters at most, and the closing \\ makes 50";

// The Yes/No questions and the alert each one is asked in (inner rows and
// columns).
struct YesNoQuestion {
  OptionFlag flag;
  std::string_view text;
  platform::Rect inner;
};

constexpr YesNoQuestion kPlimsyQuestion = {
    kPlimsyUpgrade, "Do you want Plimsy to Upgrade NEW users?", {10, 17, 12, 63}};
constexpr YesNoQuestion kLastQuestions[] = {
    {kQuarnZeroCounters,
     "Do you want Quarn to ZERO the Upload and download|file counters in the user file?",
     {10, 15, 13, 65}},
    {kQuarnShellMirrel, "Do you want Quarn to SHELL out to Mirrel?", {10, 15, 12, 65}},
    {kExtendedLogging, "Do you want to use Extended Logging?", {10, 17, 12, 63}},
    {kVantroStampLog, "Do you want Vantro to Stamp the Caller Log?", {10, 15, 12, 65}},
};
constexpr platform::Colors kQuestionColours = {platform::kRed, platform::kWhite};

// The dialog's state: the Yes/No answers given so far.
struct Setup {
  core::Program& p;
  std::array<bool, kOptionFlagCount + 1> answer{};  // by flag number
};

// Each answer goes into the options record as it stands in the file when
// the answer is given, changing only the answer's own field or flag: the
// sysop may take minutes over a question, and another instance may change
// other settings meanwhile.
template <class Field, class Value>
void SaveAnswer(core::Program& p, Field OptionsRecord::*field, const Value& value) {
  UpdateOptions(p, [&](OptionsRecord& r) {
    if constexpr (std::is_same_v<Value, std::string>) {
      StoreText(r.*field, value);
    } else {
      r.*field = value;
    }
  });
}

void SaveAnswer(core::Program& p, OptionFlag flag, bool yes) {
  UpdateOptions(p, [&](OptionsRecord& r) { SetOptionFlag(r, flag, yes); });
  if (flag == kVantroStampLog) p.VantroStampLog = yes;
}

void Abort(core::Program& p) {
  core::ShowStatus(p, "Aborted!");
  p.files.CloseAll();
  system::WaitTicks(p.clock, kAbortTicks);
}

void Refuse(core::Program& p, std::string_view message) {
  core::AlertBeep(p);
  core::ShowStatusError(p, std::string(message));
  p.machine.WaitSecondsOrKey(kRefusalTicks / platform::kTicksPerSecond);
}

enum class Found { kThere, kAskAgain, kQuit };

// A missing file sounds two tones whatever the sound setting, names the file
// on the status line and asks whether to try again.
Found CheckExists(core::Program& p, const std::string& name) {
  if (core::FileExists(p, name)) return Found::kThere;
  p.machine.Tone(800, 0.5);
  p.machine.Tone(1000, 0.5);
  core::ShowStatusError(p, "Error Can Not Find " + name);
  core::AlertBeep(p);
  const int answer = platform::ShowAlert(p.toolkit, {.text = "Path/File Not Found!|",
                                                     .inner = {10, 25, 12, 55},
                                                     .buttons = {"Continue", "Quit", ""},
                                                     .colors = {platform::kWhite, platform::kRed},
                                                     .highlight = platform::kBrightWhite});
  return answer == 1 ? Found::kAskAgain : Found::kQuit;
}

enum class YesNo { kYes, kNo, kAbort };

YesNo Ask(core::Program& p, const YesNoQuestion& q) {
  core::AlertBeep(p);
  switch (platform::ShowAlert(p.toolkit, {.text = q.text,
                                          .inner = q.inner,
                                          .buttons = {"Yes", "No", ""},
                                          .colors = kQuestionColours,
                                          .highlight = platform::kBrightWhite})) {
    case 1:
      return YesNo::kYes;
    case 2:
      return YesNo::kNo;
    default:
      return YesNo::kAbort;
  }
}

// --- The node loop ---------------------------------------------------------

struct NodeFileAtStart {
  std::int64_t count;  // whole records
  bool empty;          // shorter than one record
};

// Only "No" ends the list; Esc adds the node as "Yes" does.
bool AddNewNode(core::Program& p) {
  core::AlertBeep(p);
  return platform::ShowAlert(p.toolkit, {.text = "Do you want to ADD NEW nodes?",
                                         .inner = {10, 20, 12, 60},
                                         .buttons = {"No", "Yes", ""},
                                         .colors = kQuestionColours,
                                         .highlight = platform::kBrightWhite}) != 1;
}

std::string NodeProposal(const core::Program& p, int n, const NodeFileAtStart& file) {
  std::string stored = core::TrimBlanks(platform::AsciiUpper(RawText(p.Node.NodePath)));
  if (stored.empty() || file.empty) return "C:\\PCB" + std::to_string(n);
  return stored;
}

// Offers the stored nodes one by one, then new ones. False when the sysop
// quit at a missing PCBoard.dat.
bool NodeLoop(core::Program& p, const NodeFileAtStart& file) {
  for (int n = 1;;) {
    if (file.count < n && !AddNewNode(p)) return true;
    p.errors.ErrorFileKind = errors::kNodeFile;
    // The record as stored (zero bytes past the end), so that the bytes this
    // program does not own are written back as they were.
    p.Node = DecodeNode(p.files.GetRecord(kNodeSetupChannel, n));
    core::ShowStatus(p, "Setting up Configuration Information for PCBoard Node " +
                            std::to_string(n) + ".    [ESC] to Exit");
    const std::string directory = platform::AsciiUpper(
        core::TrimBlanks(ValuePrompt(p, NodeProposal(p, n, file), kNodeDirectoryPrompt)));
    if (directory.empty()) return true;
    p.errors.ErrorFileKind = errors::kPcboardDatFile;
    const Found found = CheckExists(p, directory + std::string(kPcboardFile));
    if (found == Found::kQuit) return false;
    if (found == Found::kAskAgain) continue;
    core::ClearStatusLine(p);
    // A failure from here on is the node file's, not the PCBoard.dat's.
    p.errors.ErrorFileKind = errors::kNodeFile;
    // Into the record as it stands now, under its lock from read to write:
    // the bytes this program does not own may have changed while the sysop
    // typed.
    NodeRecord now = DecodeNode(p.files.GetRecordForUpdate(kNodeSetupChannel, n));
    now.NodeNumber = static_cast<std::int16_t>(n);
    StoreText(now.NodePath, directory);
    StoreText(now.NodeTag, kNodeTag);
    p.files.PutRecord(kNodeSetupChannel, n, EncodeNode(now));
    p.Node = now;
    ++n;
  }
}

// --- The common questions --------------------------------------------------
// Each returns false when the setup is to end with "Aborted!".

std::string UpperAnswer(core::Program& p, const std::string& proposal, int kind) {
  return platform::AsciiUpper(core::TrimBlanks(ValuePrompt(p, proposal, kind)));
}

bool AskBltPath(Setup& s) {
  for (;;) {
    std::string path =
        UpperAnswer(s.p, core::TrimBlanks(RawText(s.p.Options.BltPath)), kBltPathPrompt);
    if (path.empty()) return false;
    if (path.back() != '\\') path += '\\';
    if (path.size() > s.p.Options.BltPath.size()) {
      Refuse(s.p, kBltPathTooLong);
      continue;
    }
    SaveAnswer(s.p, &OptionsRecord::BltPath, path);
    return true;
  }
}

bool AskHomeFile(Setup& s, int kind, TextField<12> OptionsRecord::*field) {
  for (;;) {
    const std::string name = UpperAnswer(s.p, core::TrimBlanks(RawText(s.p.Options.*field)), kind);
    if (name.empty()) return false;
    const Found found = CheckExists(s.p, s.p.HomeDir + name);
    if (found == Found::kQuit) return false;
    if (found == Found::kAskAgain) continue;
    SaveAnswer(s.p, field, name);
    return true;
  }
}

// `offer` is proposed while the stored number is 0 or less (0: the number
// itself is).
bool AskNumber(Setup& s, int kind, std::int16_t OptionsRecord::*field, int offer = 0) {
  for (;;) {
    const std::int16_t stored = s.p.Options.*field;
    const int proposal = offer != 0 && stored <= 0 ? offer : stored;
    const std::string answer = ValuePrompt(s.p, std::to_string(proposal), kind);
    if (answer.empty()) return false;
    const std::optional<std::int16_t> number = FitInt16(ReadRoundedNumber(answer));
    if (!number) {
      Refuse(s.p, kOutOfRange);
      continue;
    }
    SaveAnswer(s.p, field, *number);
    return true;
  }
}

// A time needs ":" as its third character ("01:30"); anything else is asked
// again without a message. The programs that read these times take them as
// times of day, so one outside 00:00..23:59 is refused with the reason.
bool AskTime(Setup& s, int kind, TextField<5> OptionsRecord::*field) {
  for (;;) {
    std::string proposal = core::TrimBlanks(RawText(s.p.Options.*field));
    if (proposal.empty()) proposal = kTimeOffer;
    const std::string time = UpperAnswer(s.p, proposal, kind);
    if (time.empty()) return false;
    if (time.size() < 3 || time[2] != ':') continue;
    if (!IsTimeOfDay(time)) {
      Refuse(s.p, kTimeOutOfRange);
      continue;
    }
    SaveAnswer(s.p, field, time);
    return true;
  }
}

// Esc or an emptied field stores 0 here instead of ending the setup, and
// negative numbers are taken as they are.
void AskUpgradeNumber(Setup& s) {
  for (;;) {
    const std::string answer =
        ValuePrompt(s.p, std::to_string(s.p.Options.UpgradeNumber), kUpgradeNumberPrompt);
    const double number = answer.empty() ? 0 : ReadRoundedNumber(answer);
    // The prompt shows its own status line at once, so the reason stays on
    // the screen for a moment first.
    if (number > kUpgradeLimit) {
      Refuse(s.p, kUpgradeTooHigh);
      continue;
    }
    const std::optional<std::int16_t> fitted = FitInt16(number);
    if (!fitted) {
      Refuse(s.p, kOutOfRange);
      continue;
    }
    SaveAnswer(s.p, &OptionsRecord::UpgradeNumber, *fitted);
    return;
  }
}

bool AskAndSave(Setup& s, const YesNoQuestion& q) {
  const YesNo answer = Ask(s.p, q);
  if (answer == YesNo::kAbort) return false;
  s.answer[q.flag] = answer == YesNo::kYes;
  SaveAnswer(s.p, q.flag, s.answer[q.flag]);
  return true;
}

bool AskPlimsyUpgrade(Setup& s) {
  if (!AskAndSave(s, kPlimsyQuestion)) return false;
  if (s.answer[kPlimsyUpgrade]) AskUpgradeNumber(s);
  return true;
}

bool CommonQuestions(Setup& s) {
  if (!(AskBltPath(s) && AskHomeFile(s, kSetupFile1Prompt, &OptionsRecord::SetupFile1) &&
        AskNumber(s, kSetupNumber1Prompt, &OptionsRecord::SetupNumber1) &&
        AskHomeFile(s, kSetupFile2Prompt, &OptionsRecord::SetupFile2) && AskPlimsyUpgrade(s) &&
        AskHomeFile(s, kSetupFile3Prompt, &OptionsRecord::SetupFile3) &&
        AskNumber(s, kSetupNumber2Prompt, &OptionsRecord::SetupNumber2, kSetupNumber2Offer) &&
        AskTime(s, kSetupTime1Prompt, &OptionsRecord::SetupTime1) &&
        AskTime(s, kSetupTime2Prompt, &OptionsRecord::SetupTime2) &&
        AskNumber(s, kSetupNumber3Prompt, &OptionsRecord::SetupNumber3) &&
        AskNumber(s, kSetupNumber4Prompt, &OptionsRecord::SetupNumber4))) {
    return false;
  }
  for (const YesNoQuestion& q : kLastQuestions) {
    if (!AskAndSave(s, q)) return false;
  }
  return true;
}

NodeFileAtStart OpenNodeFile(core::Program& p) {
  p.files.Close(kNodeSetupChannel);
  p.errors.ErrorFileKind = errors::kNodeFile;
  errors::OpenGuarded(p, kNodeSetupChannel, HomePath(p, kNodeFileName), platform::OpenMode::kRandom,
                      platform::Access::kReadWrite, static_cast<int>(kNodeRecordSize));
  const std::int64_t length = p.files.Length(kNodeSetupChannel);
  const auto record = static_cast<std::int64_t>(kNodeRecordSize);
  return {length / record, length < record};
}

void Run(core::Program& p) {
  core::PaintTitleScreen(p);
  Setup s{p};
  LoadOptions(p);
  const NodeFileAtStart file = OpenNodeFile(p);
  core::PaintTitleScreen(p);
  OpenTextLibrary(p);
  // Every answer is in the file as soon as it is given, so the end of the
  // questions has nothing left to write.
  if (!NodeLoop(p, file) || !CommonQuestions(s)) {
    Abort(p);
    return;
  }
  // Not left open for the caller to close: no file stays open between two
  // actions of the sysop.
  p.files.Close(kNodeSetupChannel);
}

}  // namespace

void NodeSetup(core::Program& p) {
  p.errors.ErrorLocation = kNodeSetupLocation;
  errors::UnderTrap(p, errors::TrapInstance::kA, [&] { Run(p); });
}

}  // namespace lk::config
