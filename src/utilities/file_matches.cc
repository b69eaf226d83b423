#include "utilities/file_matches.h"

#include <cctype>
#include <string>

#include "base/alert_beep.h"
#include "base/program.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"

namespace lk::utilities {

std::vector<std::string> MatchingNames(core::Program& p, std::string_view pattern,
                                       bool missing_folder_fails) {
  p.errors.ErrorLocation = kCountMatchesLocation;
  return p.files.FindAll(pattern, missing_folder_fails);
}

void ReportBadPattern(core::Program& p, std::string_view reason) {
  core::AlertBeep(p);
  std::string text = "You selected a Non-Valad Path\\FileName.";
  if (!reason.empty()) text += "|" + std::string(reason);
  platform::ShowAlert(p.toolkit, {.text = text,
                                  .inner = {10, 15, 12, 62},
                                  .buttons = {"OK", "", ""},
                                  .colors = {platform::kWhite, platform::kRed},
                                  .highlight = platform::kBrightWhite});
  p.files.CloseAll();
}

int CountMatches(core::Program& p, std::string_view pattern) {
  return static_cast<int>(MatchingNames(p, pattern).size());
}

std::string SpecDirectory(std::string_view pattern) {
  // The file layer takes "/" for "\", so a name found through C:/PCB/*.TXT
  // lies in C:\PCB and must be opened there, not on the bare drive.
  const std::size_t cut = pattern.find_last_of("\\/");
  // The separator is kept so a name can be appended directly: "C:\PCB\*.TXT" has its last one at
  // index 6 and gives "C:\PCB\".
  if (cut != std::string_view::npos) return std::string(pattern.substr(0, cut + 1));
  // "C:*.TXT" gives "C:", while "1:*.TXT" gives "".
  if (pattern.size() >= 2 && pattern[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(pattern[0]))) {
    return std::string(pattern.substr(0, 2));
  }
  return {};
}

}  // namespace lk::utilities
