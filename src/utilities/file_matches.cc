#include "utilities/file_matches.h"

#include <cctype>

#include "base/alert_beep.h"
#include "base/program.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"

namespace lk::utilities {

std::vector<std::string> MatchingNames(core::Program& p, std::string_view specification) {
  p.errors.ErrorLocation = kCountMatchesLocation;
  std::vector<std::string> names;
  for (auto name = p.files.FindFirst(specification); name; name = p.files.FindNext()) {
    names.push_back(std::move(*name));
  }
  return names;
}

void ReportBadSpecification(core::Program& p) {
  core::AlertBeep(p);
  platform::ShowAlert(p.toolkit, {.text = "You selected a Non-Valad Path\\FileName.",
                                  .inner = {10, 15, 12, 62},
                                  .buttons = {"OK", "", ""},
                                  .colors = {platform::kWhite, platform::kRed},
                                  .highlight = platform::kBrightWhite});
  p.files.CloseAll();
}

int CountMatches(core::Program& p, std::string_view specification) {
  return static_cast<int>(MatchingNames(p, specification).size());
}

std::string SpecDirectory(std::string_view specification) {
  // The file layer takes "/" for "\", so a name found through C:/PCB/*.TXT
  // lies in C:\PCB and must be opened there, not on the bare drive.
  const std::size_t cut = specification.find_last_of("\\/");
  if (cut != std::string_view::npos) return std::string(specification.substr(0, cut + 1));
  if (specification.size() >= 2 && specification[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(specification[0]))) {
    return std::string(specification.substr(0, 2));
  }
  return {};
}

}  // namespace lk::utilities
