#include "utilities/file_maintenance.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/memory_panel.h"
#include "base/program.h"
#include "base/status_line.h"
#include "config/value_prompt.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "utilities/child_run.h"
#include "utilities/file_matches.h"
#include "utilities/sort_names.h"
#include "utilities/text_viewer.h"

namespace lk::utilities {

namespace {

using platform::kBlack;
using platform::kBlue;
using platform::kBrightWhite;
using platform::kLightCyan;
using platform::kRed;
using platform::kWhite;
using platform::kYellow;
using platform::kYes;

constexpr std::string_view kDefaultPattern = "*.*";
constexpr int kPatternField = 1;
constexpr int kOkButton = 1;
constexpr int kQuitButton = 2;
constexpr int kMaxPattern = 52;
// The alerts: the choice and the delete question over the list's place, the
// message of no match one row lower.
constexpr platform::Rect kChoiceBox = {10, 10, 13, 70};
constexpr platform::Rect kNoMatchBox = {10, 10, 12, 70};

enum Choice : int { kEdit = 1, kView = 2, kDelete = 3 };

// Where the focus is in the entry window. Tab, Shift-Tab, Up and Down all step
// it the same way round, field -> OK -> Quit -> field, as sysops know it.
enum Focus : int { kOnField = 0, kOnOk = 1, kOnQuit = 2 };

int FocusedButton(int focus) {
  if (focus == kOnOk) return kOkButton;
  return focus == kOnQuit ? kQuitButton : 0;
}

// How one pass of the dialog ended.
enum class PassEnd { kAgain, kDone };

void OpenEntryWindow(core::Program& p) {
  platform::Toolkit& tk = p.toolkit;
  platform::OpenWindow(tk, {.handle = kEntryWindow,
                            .inner = {8, 10, 15, 70},
                            .text = {kBlack, kWhite},
                            .frame = {kBlack, kWhite},
                            .highlight = kBrightWhite,
                            .closable = kYes,
                            .modal = kYes,
                            .border = platform::kDoubleLine});
  platform::SetWindowCursor(tk, 0, 23);
  platform::PrintInWindow(tk, platform::kPrintWords, " File Maintainence ");
  platform::SetWindowCursor(tk, 2, 4);
  platform::PrintInWindow(tk, platform::kPrintWords, "Enter a file specification:");
  platform::DrawWindowBox(tk, 3, 4, 5, 58);
  platform::AddEditField(tk, {.handle = kPatternField,
                              .text = kDefaultPattern,
                              .row = 4,
                              .col = 5,
                              .visible_length = 53,
                              .max_length = kMaxPattern});
  platform::DrawWindowRule(tk, 7);
  platform::AddButton(tk, {.handle = kOkButton,
                           .state = platform::kButtonDefault,
                           .caption = "OK",
                           .area = {8, 15, 0, 0}});
  platform::AddButton(tk, {.handle = kQuitButton,
                           .state = platform::kButtonNormal,
                           .caption = "Quit",
                           .area = {8, 37, 0, 0}});
  core::AlertBeep(p);
}

// The entry window's dialog: the pattern the sysop accepted, or nothing
// when the sysop left. The window is closed either way.
std::optional<std::string> ReadPattern(core::Program& p) {
  platform::Toolkit& tk = p.toolkit;
  OpenEntryWindow(p);
  int focus = kOnField;
  std::optional<std::string> accepted;
  for (bool waiting = true; waiting;) {
    platform::RunWindowDialog(tk, FocusedButton(focus), focus == kOnField ? kPatternField : 0);
    switch (platform::QueryDialog(tk, 0)) {
      case platform::kEventButton:
      case platform::kEventEnter:
        if (platform::QueryDialog(tk, 1) != kQuitButton) {
          accepted = platform::ReadEditField(tk, kPatternField);
        }
        waiting = false;
        break;
      case platform::kEventEditField:
        if (platform::QueryDialog(tk, 2) == kPatternField) focus = kOnField;
        break;
      case platform::kEventTab:
      case platform::kEventShiftTab:
      case platform::kEventUp:
      case platform::kEventDown:
        focus = (focus + 1) % 3;
        break;
      case platform::kEventEsc:
      case platform::kEventCloseBox:
        waiting = false;
        break;
      case platform::kEventSpace:
        if (focus == kOnOk) accepted = platform::ReadEditField(tk, kPatternField);
        if (focus != kOnField) waiting = false;
        break;
      default:
        break;
    }
  }
  platform::CloseWindow(tk, kEntryWindow);
  return accepted;
}

// An editor or viewer that did not start, with the reason the platform gave
// ("MCEDIT: not found on PATH"); the bad-path alert shows it on a line of its
// own, so the sysop can tell a missing program from a bad file name.
struct StartFailure {
  std::string reason;
};

// The terminal goes to the program and comes back with the screen as it was.
// The program's exit status means nothing here: an editor reports its own
// troubles to the sysop.
void RunExternal(core::Program& p, std::string_view program, const std::string& path) {
  core::ClearStatusLine(p);
  platform::Screen& s = p.machine.screen();
  const platform::CellArray saved = s.Cells();
  try {
    RunChild(p, p.children.PlanProgram(core::TrimBlanks(program), path));
  } catch (const platform::DosError& e) {
    s.Restore(saved);
    throw StartFailure{e.detail()};
  }
  s.Restore(saved);
}

bool BuiltInViewer(const core::Program& p) {
  return platform::AsciiUpper(config::RawText(p.Options.ViewerProgram))
             .find(config::kBuiltInViewer) != std::string::npos;
}

void Delete(core::Program& p, const std::string& path) {
  platform::Toolkit& tk = p.toolkit;
  core::ShowStatus(p, "Delete Selected File - ESC to Quit");
  core::AlertBeep(p);
  const std::string question = "Delete File?|" + path;
  const int answer = platform::ShowAlert(tk, {.text = question,
                                              .inner = kChoiceBox,
                                              .buttons = {"Yes", "No", ""},
                                              .colors = {kYellow, kRed},
                                              .highlight = kBrightWhite});
  if (answer != 1) {
    p.files.CloseAll();
    return;
  }
  bool not_deleted = false;
  core::KillIfExists(p, path, not_deleted);
  core::ShowStatus(
      p, not_deleted ? "Selected File was NOT deleted." : "Selected File has been deleted.");
  const std::string message = (not_deleted ? "Error deleting file:|" : "File deleted:|") + path;
  core::AlertBeep(p);
  platform::ShowAlert(tk, {.text = message,
                           .inner = kChoiceBox,
                           .colors = {kBlack, kWhite},
                           .highlight = kBrightWhite});
  p.files.CloseAll();
}

// The matches sorted by name in a list; the chosen file's path, or nothing
// when nothing matched (the sysop is told) or the sysop cancelled.
std::optional<std::string> ChooseFile(core::Program& p, const std::string& pattern) {
  platform::Toolkit& tk = p.toolkit;
  std::vector<std::string> names = MatchingNames(p, pattern);
  if (names.empty()) {
    core::AlertBeep(p);
    platform::ShowAlert(tk, {.text = kNoMatchText,
                             .inner = kNoMatchBox,
                             .buttons = {"OK", "", ""},
                             .colors = {kWhite, kRed},
                             .highlight = kBrightWhite});
    return std::nullopt;
  }
  const int listed = static_cast<int>(names.size());
  SortNames(names, listed, false);
  // The name stays as the search found it: of two host names that differ only
  // in case, the one chosen is the one the programs must open.
  const std::string directory = platform::AsciiUpper(SpecDirectory(pattern));
  const auto last = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
    return directory + name == p.LastChosenFile;
  });
  core::ShowStatus(p, "Edit / View / Delete Selected File - ESC to Quit");
  core::AlertBeep(p);
  core::ClearMemoryPanelBeside(p, platform::ListBoxInside(platform::kListMinWidth));
  const int chosen = platform::ShowListBox(
      tk, {.items = names,
           .count = listed,
           .width = platform::kListMinWidth,
           .title = "File List",
           .colors = {kBrightWhite, kBlue},
           .highlight = kLightCyan,
           .selected = last == names.end() ? 1 : static_cast<int>(last - names.begin()) + 1});
  if (chosen == 0) return std::nullopt;
  p.LastChosenFile = directory + names[static_cast<std::size_t>(chosen - 1)];
  return p.LastChosenFile;
}

PassEnd ActOnFile(core::Program& p, const std::string& path) {
  core::AlertBeep(p);
  const std::string question = "Edit or View File:|" + path;
  const int action = platform::ShowAlert(p.toolkit, {.text = question,
                                                     .inner = kChoiceBox,
                                                     .buttons = {"Edit", "View", "Delete"},
                                                     .colors = {kBlack, kWhite},
                                                     .highlight = kBrightWhite});
  switch (action) {
    case kEdit:
      RunExternal(p, config::RawText(p.Options.EditorProgram), path);
      return PassEnd::kAgain;
    case kView:
      if (BuiltInViewer(p)) {
        ViewTextFile(p, path);
        p.files.CloseAll();
      } else {
        RunExternal(p, config::RawText(p.Options.ViewerProgram), path);
      }
      return PassEnd::kAgain;
    case kDelete:
      Delete(p, path);
      return PassEnd::kDone;
    default:
      p.files.CloseAll();
      return PassEnd::kDone;
  }
}

// From the search on: everything that can fail here is the sysop's choice of
// a path or of a program, which the dialog's own handler reports.
PassEnd ActOnPattern(core::Program& p, const std::string& pattern) {
  const std::optional<std::string> path = ChooseFile(p, pattern);
  return path ? ActOnFile(p, *path) : PassEnd::kDone;
}

void ReportBadPath(core::Program& p, std::string_view reason = {}) {
  platform::CloseWindow(p.toolkit, kEntryWindow);
  ReportBadPattern(p, reason);
}

PassEnd RunPass(core::Program& p) {
  p.errors.ErrorLocation = kFileMaintenanceLocation;
  config::LoadOptions(p);
  const std::optional<std::string> pattern = ReadPattern(p);
  if (!pattern) return PassEnd::kDone;
  try {
    return ActOnPattern(p, *pattern);
  } catch (const StartFailure& failure) {
    ReportBadPath(p, failure.reason);
  } catch (const platform::DosError&) {
    ReportBadPath(p);
  } catch (const std::bad_alloc&) {
    ReportBadPath(p);
  }
  return PassEnd::kDone;
}

}  // namespace

void FileMaintenance(core::Program& p) {
  errors::UnderTrap(p, errors::TrapInstance::kB, [&p] {
    while (RunPass(p) == PassEnd::kAgain) {
    }
  });
}

}  // namespace lk::utilities
