#include "config/host_programs.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "base/helpers.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/environment.h"

namespace lk::config {

namespace {

// The editor and viewer fields store this many characters of a name.
constexpr std::size_t kStoredNameWidth = 8;

// A candidate: a variable to read, or (with `fixed`) a name to look for.
struct Candidate {
  std::string_view variable;
  std::string_view fixed;
};
constexpr std::array<Candidate, 3> kEditorCandidates = {
    {{"VISUAL", ""}, {"EDITOR", ""}, {"", "editor"}}};
constexpr std::array<Candidate, 2> kViewerCandidates = {{{"PAGER", ""}, {"", "pager"}}};

std::string Offer(std::string_view value, std::string_view host_path) {
  const std::string word = core::TrimBlanks(std::string(value));
  if (word.empty() || word.find_first_of(" \t") != std::string::npos) return {};
  const std::size_t slash = word.rfind('/');
  const std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
  if (name.empty() || name.size() > kStoredNameWidth) return {};
  const std::optional<std::string> found = platform::FindOnHostPath(name, host_path);
  if (!found) return {};
  // A named folder must be the one PATH leads to, or the stored name would
  // start another program.
  if (slash != std::string::npos && *found != word) return {};
  // The field stores the name in capitals, which PATH must lead to the same
  // file, whatever else a case-blind search passes first.
  if (platform::FindOnHostPath(platform::AsciiUpper(name), host_path) != found) return {};
  return found->substr(found->rfind('/') + 1);
}

}  // namespace

std::string HostProgramProposal(const platform::Environment& env, HostProgramRole role) {
  const std::string host_path = env.HostGet("PATH").value_or("");
  for (const Candidate& c : role == HostProgramRole::kEditor
                                ? std::span<const Candidate>(kEditorCandidates)
                                : std::span<const Candidate>(kViewerCandidates)) {
    const std::string value =
        c.fixed.empty() ? env.HostGet(c.variable).value_or("") : std::string(c.fixed);
    if (std::string offer = Offer(value, host_path); !offer.empty()) return offer;
  }
  return {};
}

}  // namespace lk::config
