// The one-value prompts. Each kind is a small window (inner rows 8..13,
// columns 15..65) or a large one (rows 8..14, columns 10..70) in black on
// white with a red frame, holding its label and hint from the text library,
// one entry field and an "OK" button below a divider; the screen-burn minutes
// are a list box instead. Three kinds store their value in the options file
// themselves (the editor, the viewer, the saver minutes, chosen from the
// Utilities menu and by the first run); the others serve the node setup,
// which takes the answer and checks it.
//
// Keys: Enter or the "OK" button accept; Esc or the close box cancel; Tab,
// Shift-Tab, Up and Down move between the field and the button, and Space
// accepts while the button has the focus (in the field it types a blank).
#pragma once

#include <string>
#include <string_view>

namespace lk::core {
struct Program;
}

namespace lk::config {

enum PromptKind : int {
  kEditorPrompt = 1,
  kSaverMinutesPrompt = 3,
  kViewerPrompt = 4,
  kNodeDirectoryPrompt = 5,
  kSetupFile1Prompt = 11,
  kSetupNumber3Prompt = 12,
  kSetupNumber4Prompt = 13,
  kSetupNumber1Prompt = 14,
  kSetupFile2Prompt = 15,
  kSetupFile3Prompt = 16,
  kSetupNumber2Prompt = 19,
  kSetupTime1Prompt = 20,
  kSetupTime2Prompt = 21,
  kUpgradeNumberPrompt = 23,
  kBltPathPrompt = 24,
};

// The text viewer's name that stands for the built-in viewer.
inline constexpr std::string_view kBuiltInViewer = "@INT";

// The editor, viewer and saver kinds store the answer (upper case and cut to
// 8 characters for the two programs, an empty viewer being the built-in one;
// 1..40 minutes, a stored 0 or less offered and kept as 40) and return "";
// `proposal` is not used. They store also when the sysop leaves with Esc: the program
// names as the field holds them, the minutes as they were. A name that loses
// characters to its 8 is told on the status line ("Stored as SENSIBLE: the
// name keeps 8 characters") for two seconds or until a key.
//
// The node setup kinds show `proposal` and return the entry trimmed of
// blanks, tabs and NUL bytes, or "" when the sysop left with Esc or the close
// box; they write nothing. Any other kind shows nothing and returns "".
std::string ValuePrompt(core::Program& p, std::string proposal, int kind);

}  // namespace lk::config
