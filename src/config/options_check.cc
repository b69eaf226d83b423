#include "config/options_check.h"

#include <array>
#include <string>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/node_record.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "config/host_programs.h"
#include "config/node_setup.h"
#include "config/settings.h"
#include "config/value_prompt.h"
#include "errors/error_trap.h"
#include "files/home.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/program_exit.h"
#include "platform/machine/screen.h"
#include "platform/toolkit/alert.h"
#include "screens/exit_screen.h"

namespace lk::config {

std::string CannotDriveTerminalLine(std::string_view cause) {
  return "Lanternkit cannot drive this terminal: " + std::string(cause) + ".";
}

namespace {

using platform::Access;

constexpr std::int16_t kCheckOptionsLocation = 1;

// First-run texts are text library lines: the title and first message line
// depend on whether a file was still there, the rest is joined to them.
constexpr int kTitleForeign = 67;
constexpr int kTitleNew = 68;
constexpr int kMessageNew = 69;
constexpr std::array<int, 6> kMessageTail = {70, 71, 72, 73, 74, 77};

// The value prompts (editor, viewer, saver minutes) and the toggles the first
// run walks through, in order.
constexpr std::array<int, 3> kFirstRunPrompts = {kEditorPrompt, kViewerPrompt, kSaverMinutesPrompt};
constexpr std::array<int, 7> kFirstRunToggles = {1, 2, 3, 4, 9, 10, 11};

// Opening the node file read-only creates an empty one, so the node setup
// finds a file to count. Only once the options file is valid or the sysop
// has agreed to build it.
void TouchNodeFile(core::Program& p) {
  p.errors.ErrorFileKind = errors::kNodeFile;
  errors::OpenGuarded(p, kStartupNodeChannel, HomePath(p, kNodeFileName),
                      platform::OpenMode::kRandom, Access::kRead,
                      static_cast<int>(kNodeRecordSize));
  p.files.CloseAll();
}

bool ValidFile(core::Program& p) {
  return p.files.Length(kOptionsChannel) == static_cast<std::int64_t>(kOptionsRecordSize) &&
         RawText(p.Options.VersionTag) == kOptionsVersionTag;
}

// Shows the first-run alert; true when the sysop chose "Continue".
bool AskFirstRun(core::Program& p, bool file_was_short) {
  OpenTextLibrary(p);
  const std::string title = core::GetTextLine(p, file_was_short ? kTitleNew : kTitleForeign);
  std::string message = core::GetTextLine(p, file_was_short ? kMessageNew : kTitleNew);
  for (int line : kMessageTail) message += core::GetTextLine(p, line);
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlue);
  // The row still holds what start-up printed there ("Initalizing...").
  s.Locate(1, 1);
  s.Print(std::string(platform::kScreenCols, ' '), false);
  s.Locate(1, 10);
  s.Print(title, false);
  core::ClearStatusLine(p);
  return platform::ShowAlert(p.toolkit, {.text = message,
                                         .inner = {7, 7, 20, 73},
                                         .buttons = {"Continue", "Quit", ""},
                                         .colors = {platform::kWhite, platform::kBlue},
                                         .highlight = platform::kBrightWhite}) == 1;
}

// The rebuilt record offers the host's editor and viewer where it has them,
// held as the prompts would store them, so each prompt shows its proposal
// (selected: the first key replaces it) and Esc keeps it.
void OfferHostPrograms(core::Program& p) {
  const std::string editor = HostProgramProposal(p.environment, HostProgramRole::kEditor);
  const std::string viewer = HostProgramProposal(p.environment, HostProgramRole::kViewer);
  if (!editor.empty()) StoreText(p.Options.EditorProgram, platform::AsciiUpper(editor));
  if (!viewer.empty()) StoreText(p.Options.ViewerProgram, platform::AsciiUpper(viewer));
}

void RunFirstRunDialogsOverFile(core::Program& p) {
  for (int kind : kFirstRunPrompts) {
    ValuePrompt(p, "", kind);
    p.files.Close(kOptionsChannel);
  }
  for (int n : kFirstRunToggles) SettingToggle(p, n);
  NodeSetup(p);
}

void RunFirstRunDialogs(core::Program& p) {
  StoreText(p.Options.VersionTag, kOptionsVersionTag);
  OfferHostPrograms(p);
  SaveRebuiltOptions(p);
  RunFirstRunDialogsOverFile(p);
}

// A missing or foreign file: built anew once the sysop chooses "Continue".
// The question comes first, so "Quit" leaves the folder as it was: no file
// made, and whatever file is there untouched (another version's options, a
// file the sysop means to keep). The record written is the held one with
// the tag set, read again after the delete: all zero bytes, or the old
// bytes where the delete failed.
void FirstRun(core::Program& p, bool file_there) {
  core::AlertBeep(p);
  // A full-length file with another tag is told apart from a missing one.
  const bool file_was_short = !file_there || p.files.Length(kOptionsChannel) <
                                                 static_cast<std::int64_t>(kOptionsRecordSize);
  p.files.Close(kOptionsChannel);
  if (!AskFirstRun(p, file_was_short)) {
    p.files.CloseAll();
    if (!p.machine.host().Interactive()) {
      platform::Screen& s = p.machine.screen();
      s.SetColor(platform::kBrightWhite, platform::kBlack);
      const std::string cause = p.machine.host().NoTerminalCause();
      if (cause.empty()) {
        s.Print(kFirstRunNeedsTerminalMessage, true);
      } else {
        s.Print(CannotDriveTerminalLine(cause), true);
      }
      platform::EndProgram(kFirstRunNeedsTerminalExitCode);
    }
    core::ShowExitScreen(p);
  }
  // Another copy of the program may have built the file while the alert
  // waited: deleting it now would throw away that sysop's answers. The
  // dialogs then go on over it, each storing only its own answer.
  if (OpenOptionsIfExists(p, Access::kRead)) {
    ReadHeldOptions(p);
    const bool valid_now = ValidFile(p);
    p.files.Close(kOptionsChannel);
    if (valid_now) {
      TouchNodeFile(p);
      RunFirstRunDialogsOverFile(p);
      return;
    }
  }
  bool not_deleted = false;
  core::KillIfExists(p, OptionsPath(p), not_deleted);
  OpenOptions(p, Access::kReadWrite);
  ReadHeldOptions(p);
  TouchNodeFile(p);
  RunFirstRunDialogs(p);
}

void CheckOptionsFileBody(core::Program& p) {
  LoadOptions(p);
  // The first-run beep must sound even where the stored setting is off; the
  // next load sets it from the file again.
  p.SoundOn = true;
  // Read-only to look: a valid file that the sysop protected, or one on a
  // read-only drive, passes at once. Only a rebuild opens it for writing.
  const bool there = OpenOptionsIfExists(p, Access::kRead);
  if (there) ReadHeldOptions(p);
  if (!there || !ValidFile(p)) {
    FirstRun(p, there);
    return;
  }
  TouchNodeFile(p);
  if (p.Options.SaverMinutes < 1) p.Options.SaverMinutes = kDefaultSaverMinutes;
  p.files.CloseAll();
}

}  // namespace

void CheckOptionsFile(core::Program& p) {
  p.errors.ErrorLocation = kCheckOptionsLocation;
  errors::UnderTrap(p, errors::TrapInstance::kB, [&p] { CheckOptionsFileBody(p); });
}

}  // namespace lk::config
