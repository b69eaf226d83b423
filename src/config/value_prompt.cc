#include "config/value_prompt.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/alert_beep.h"
#include "base/helpers.h"
#include "base/memory_panel.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"

namespace lk::config {

namespace {

constexpr int kMinutesListWidth = 14;

constexpr std::int16_t kValuePromptLocation = 4;
constexpr int kPromptWindow = 1;
constexpr int kEntryField = 1;
constexpr int kOkButton = 1;
constexpr std::size_t kProgramNameWidth = 8;
constexpr double kStoredNoticeSeconds = 2;

constexpr int kMinutesStatusLine = 156;
constexpr int kMinutesTitleLine = 157;
constexpr int kLongestSaverMinutes = 40;

// The two window sizes: the inside on the screen, the divider's inner row and
// the place of the "OK" button.
struct PromptWindow {
  // Top row, left column, bottom row and right column on the screen; the other members count from
  // the window's inside.
  platform::Rect inner;
  int divider_row;
  int ok_row, ok_col;
};
// Screen rows 8 to 13 make 6 inner rows: the divider takes the fifth and the button the last.
// kLarge has one row more, so both move down by one.
constexpr PromptWindow kSmall = {{8, 15, 13, 65}, 5, 6, 22};
constexpr PromptWindow kLarge = {{8, 10, 14, 70}, 6, 7, 27};

// A text library line at an inner row and column; `hint_colours` prints it in
// blue instead of the window's black.
struct PromptText {
  int row = 0;
  int col = 0;
  int line = 0;  // 0: no text
  bool hint_colours = false;
};

// The entry field: where it stands, its colours (0 on 0: the window's), how
// many characters show and how many it takes.
struct EntryField {
  int row, col;
  platform::Colors colors;
  // In every field below, `visible` is `most` plus one (13 for 12, 51 for 50), so a full entry
  // still leaves one cell free.
  int visible, most;
};
constexpr platform::Colors kWindowColours = {0, 0};
constexpr platform::Colors kWhiteOnRed = {platform::kBrightWhite, platform::kRed};
constexpr EntryField kProgramField = {2, 33, kWindowColours, 13, 12};
constexpr EntryField kPathField = {3, 5, kWhiteOnRed, 51, 50};
constexpr EntryField FileField(int col) { return {2, col, kWhiteOnRed, 13, 12}; }
// Limits the length only; nothing here holds the entry to digits, and it goes back to the caller
// as text.
constexpr EntryField NumberField(int col) { return {2, col, kWhiteOnRed, 4, 3}; }
constexpr EntryField TimeField(int col) { return {2, col, kWhiteOnRed, 6, 5}; }

// One kind's window. `status_line` 0 leaves the status line as the caller
// set it, unless the kind has a `title` of its own, which stands centred on
// inner row 1 and on the status line.
struct PromptLayout {
  int kind;
  const PromptWindow* window;
  int status_line;
  std::array<PromptText, 2> texts;
  bool boxed;  // a box around the field, from inner 1,32 to 3,46
  EntryField field;
  std::string_view title;
};

// clang-format off
constexpr PromptLayout kLayouts[] = {
    // kind              window  status texts: row, column, line; boxed; field
    {kEditorPrompt,       &kSmall, 154, {{{2, 3, 155}}}, true, kProgramField},
    {kViewerPrompt,       &kSmall, 158, {{{2, 3, 159}, {4, 3, 160, true}}}, true, kProgramField},
    {kNodeDirectoryPrompt, &kLarge,  0, {{{1, 20, 161}, {5, 5, 162}}}, false, kPathField},
    {kSetupFile1Prompt,   &kSmall, 169, {{{2, 10, 170}, {4, 9, 171}}}, false, FileField(31)},
    {kSetupNumber3Prompt, &kSmall, 153, {{{2, 13, 172}, {4, 5, 173}}}, false, NumberField(33)},
    {kSetupNumber4Prompt, &kSmall, 153, {{{2, 13, 174}, {4, 4, 175}}}, false, NumberField(34)},
    {kSetupNumber1Prompt, &kSmall, 153, {{{2, 9, 176}, {4, 11, 177}}}, false, NumberField(38)},
    {kSetupFile2Prompt,   &kSmall, 169, {{{2, 11, 178}, {4, 7, 179}}}, false, FileField(31)},
    {kSetupFile3Prompt,   &kSmall, 169, {{{2, 9, 180}, {4, 8, 181}}}, false, FileField(33)},
    {kSetupNumber2Prompt, &kSmall,   0, {{{2, 11, 187}, {4, 3, 188}}}, false, NumberField(35)},
    {kSetupTime1Prompt,   &kSmall, 189, {{{2, 12, 190}, {4, 10, 191}}}, false, TimeField(33)},
    {kSetupTime2Prompt,   &kSmall, 189, {{{2, 13, 192}, {4, 11, 193}}}, false, TimeField(32)},
    {kUpgradeNumberPrompt, &kSmall, 153, {{{2, 12, 197}, {4, 5, 198}}}, false, NumberField(32)},
    {kBltPathPrompt,      &kLarge,   0, {}, false, kPathField, "Path to all BLTs"},
};
// clang-format on

const PromptLayout* LayoutOf(int kind) {
  // The pointer leads into the constant table, so it stays valid. Null means the kind has no row;
  // the saver minutes have none either, but Prompt handles them before it looks here.
  for (const PromptLayout& layout : kLayouts) {
    if (layout.kind == kind) return &layout;
  }
  return nullptr;
}

// What a prompt that stores its value does to the record, once answered.
using FieldChange = std::function<void(OptionsRecord&)>;

// Prompt asks this before the dialog, to read the options, and after it, to save them. A new kind
// that stores its value must be added here as well as in TakeEntry, or its change is not saved by
// Prompt.
bool StoresOption(int kind) {
  return kind == kEditorPrompt || kind == kViewerPrompt || kind == kSaverMinutesPrompt;
}

// The minutes list: " 1 Minute(s)" to " 40 Minute(s)".
std::vector<std::string> MinutesList() {
  std::vector<std::string> items;
  // Counting from 1 keeps each entry's position equal to its minutes, so that ChooseSaverMinutes
  // can store the chosen position unchanged.
  for (int i = 1; i <= kLongestSaverMinutes; ++i) {
    items.push_back(" " + std::to_string(i) + " Minute(s)");
  }
  return items;
}

// A chosen entry stores its minutes; Cancel keeps the stored value, or
// stores 40 where none below 1 minute would do.
FieldChange ChooseSaverMinutes(core::Program& p) {
  if (p.Options.SaverMinutes <= 0) p.Options.SaverMinutes = kLongestSaverMinutes;
  core::ShowStatus(p, core::GetTextLine(p, kMinutesStatusLine));
  const std::vector<std::string> items = MinutesList();
  core::AlertBeep(p);
  const std::string title = core::GetTextLine(p, kMinutesTitleLine);
  core::ClearMemoryPanelBeside(p, platform::ListBoxInside(kMinutesListWidth));
  const int chosen =
      platform::ShowListBox(p.toolkit, {.items = items,
                                        .count = kLongestSaverMinutes,
                                        .width = kMinutesListWidth,
                                        .title = title,
                                        .colors = {platform::kBrightWhite, platform::kBlue},
                                        .highlight = platform::kLightCyan,
                                        .selected = p.Options.SaverMinutes});
  return [chosen](OptionsRecord& r) {
    if (chosen > 0) {
      r.SaverMinutes = static_cast<std::int16_t>(chosen);
    } else if (r.SaverMinutes <= 0) {
      r.SaverMinutes = kLongestSaverMinutes;
    }
  };
}

// The text the field starts with. The two program names come from the options without their
// surrounding blanks, and an empty viewer name is shown as the built-in one; only the other kinds
// use the proposal.
std::string InitialText(core::Program& p, int kind, const std::string& proposal) {
  if (kind == kEditorPrompt) return core::TrimBlanks(RawText(p.Options.EditorProgram));
  if (kind != kViewerPrompt) return proposal;
  const std::string viewer = core::TrimBlanks(RawText(p.Options.ViewerProgram));
  return viewer.empty() ? std::string(kBuiltInViewer) : viewer;
}

// The kind's status line, its title and its texts in the open window.
void ShowTexts(core::Program& p, const PromptLayout& layout) {
  platform::Toolkit& tk = p.toolkit;
  if (layout.status_line > 0) core::ShowStatus(p, core::GetTextLine(p, layout.status_line));
  if (!layout.title.empty()) {
    core::ShowStatus(p, std::string(layout.title));
    platform::SetWindowCursor(tk, 1, 1);
    platform::PrintInWindow(tk, platform::kPrintCentred, layout.title);
  }
  for (const PromptText& text : layout.texts) {
    if (text.line == 0) continue;
    platform::SetWindowColors(tk, text.hint_colours ? platform::kBlue : platform::kBlack,
                              platform::kWhite);
    platform::SetWindowCursor(tk, text.row, text.col);
    platform::PrintInWindow(tk, platform::kPrintWrap, core::GetTextLine(p, text.line));
  }
  // The viewer's last text is a blue hint; without this, blue would still be set when OpenPrompt
  // goes on to the box, the field and the divider.
  platform::SetWindowColors(tk, platform::kBlack, platform::kWhite);
}

// The window with its texts, field and button; false when it cannot open.
bool OpenPrompt(core::Program& p, const PromptLayout& layout, const std::string& initial) {
  platform::Toolkit& tk = p.toolkit;
  const PromptWindow& w = *layout.window;
  // Tried before ShowTexts, so a window that cannot open leaves the status line as it was.
  if (!platform::OpenWindow(tk, {.handle = kPromptWindow,
                                 .inner = w.inner,
                                 .text = {platform::kBlack, platform::kWhite},
                                 .frame = {platform::kRed, platform::kWhite},
                                 .highlight = platform::kBrightWhite,
                                 .closable = platform::kYes,
                                 .modal = platform::kYes})) {
    return false;
  }
  ShowTexts(p, layout);
  // Inside this box lie row 2 and columns 33 to 45, exactly the 13 visible cells of kProgramField
  // at column 33. Move the one and the other must follow.
  if (layout.boxed) platform::DrawWindowBox(tk, 1, 32, 3, 46);
  const EntryField& f = layout.field;
  platform::AddEditField(tk, {.handle = kEntryField,
                              .text = initial,
                              .row = f.row,
                              .col = f.col,
                              .colors = f.colors,
                              .visible_length = f.visible,
                              .max_length = f.most});
  platform::DrawWindowRule(tk, w.divider_row);
  platform::AddButton(tk, {.handle = kOkButton,
                           .state = platform::kButtonDefault,
                           .caption = "OK",
                           .area = {w.ok_row, w.ok_col, 0, 0},
                           .kind = platform::kPushButton});
  return true;
}

// Runs the dialog until the sysop accepts or leaves; the last event's kind.
int RunPrompt(core::Program& p) {
  platform::Toolkit& tk = p.toolkit;
  bool on_button = false;
  core::AlertBeep(p);
  for (;;) {
    // Exactly one of the two handles is nonzero, which tells the toolkit where the focus belongs.
    // It is passed anew each round because on_button, not the toolkit, decides it here.
    platform::RunWindowDialog(tk, on_button ? kOkButton : 0, on_button ? 0 : kEntryField);
    const int event = platform::QueryDialog(tk, 0);
    switch (event) {
      case platform::kEventButton:
      case platform::kEventEnter:
      case platform::kEventEsc:
      case platform::kEventCloseBox:
        return event;
      case platform::kEventEditField:
        on_button = false;
        break;
      case platform::kEventTab:
      case platform::kEventShiftTab:
      case platform::kEventUp:
      case platform::kEventDown:
        // With only two places to go, forward and backward moves are the same flip.
        on_button = !on_button;
        break;
      case platform::kEventSpace:
        if (on_button) return event;
        break;
      default:
        break;
    }
  }
}

// Upper case first, then the cut: "longeditor" becomes "LONGEDIT". Blanks are not trimmed here, so
// leading ones count toward the eight.
std::string ProgramName(const std::string& entry) {
  return platform::AsciiUpper(entry).substr(0, kProgramNameWidth);
}

// True when storing the entry loses more than blanks at its end.
bool CutsName(const std::string& entry) {
  const std::size_t last = entry.find_last_not_of(" \t");
  return last != std::string::npos && last >= kProgramNameWidth;
}

// A name cut to fit its field would fail later with no hint why, so the
// sysop is told what was kept, long enough to read it; a key ends the wait
// and goes on to whatever comes next.
void SayWhatWasStored(core::Program& p, const std::string& stored) {
  core::ShowStatus(p, "Stored as " + stored + ": the name keeps " +
                          std::to_string(kProgramNameWidth) + " characters");
  p.machine.WaitSecondsOrKey(kStoredNoticeSeconds);
}

// What the prompt gave: for the editor and viewer, the change of their field
// (`cut` tells whether the name lost characters); for the node setup, the
// entry to return.
struct Taken {
  std::string result;
  FieldChange change;
  bool cut = false;
};

// The editor's and viewer's entry goes into their field, even after Esc.
Taken TakeEntry(core::Program& p, int kind, int last_event) {
  const std::string entry = platform::ReadEditField(p.toolkit, kEntryField);
  if (kind == kEditorPrompt || kind == kViewerPrompt) {
    const bool builtin = kind == kViewerPrompt && core::TrimBlanks(entry).empty();
    const std::string name = builtin ? std::string(kBuiltInViewer) : ProgramName(entry);
    return {.change =
                [kind, name](OptionsRecord& r) {
                  StoreText(kind == kEditorPrompt ? r.EditorProgram : r.ViewerProgram, name);
                },
            .cut = !builtin && CutsName(entry)};
  }
  if (last_event == platform::kEventEsc || last_event == platform::kEventCloseBox) return {};
  return {.result = core::TrimBlanks(entry)};
}

std::string Prompt(core::Program& p, const std::string& proposal, int kind) {
  if (StoresOption(kind)) {
    p.files.Close(kOptionsChannel);
    OpenOptions(p, platform::Access::kReadWrite);
    ReadHeldOptions(p);
  }
  OpenTextLibrary(p);
  Taken taken;
  if (kind == kSaverMinutesPrompt) {
    taken.change = ChooseSaverMinutes(p);
  } else {
    const PromptLayout* layout = LayoutOf(kind);
    if (layout == nullptr || !OpenPrompt(p, *layout, InitialText(p, kind, proposal))) return {};
    taken = TakeEntry(p, kind, RunPrompt(p));
  }
  platform::CloseWindow(p.toolkit, kPromptWindow);
  core::ClearStatusLine(p);
  // Into the record as it stands now: only this prompt's field changes.
  if (taken.change) UpdateOptions(p, taken.change);
  if (taken.cut) {
    SayWhatWasStored(
        p, RawText(kind == kEditorPrompt ? p.Options.EditorProgram : p.Options.ViewerProgram));
    core::ClearStatusLine(p);
  }
  return taken.result;
}

}  // namespace

std::string ValuePrompt(core::Program& p, std::string proposal, int kind) {
  // Set before the trap is entered, so that an error raised anywhere in Prompt finds this
  // location.
  p.errors.ErrorLocation = kValuePromptLocation;
  return errors::UnderTrap(p, errors::TrapInstance::kB, [&] { return Prompt(p, proposal, kind); });
}

}  // namespace lk::config
