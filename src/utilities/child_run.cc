#include "utilities/child_run.h"

#include <memory>
#include <optional>

#include "base/program.h"
#include "platform/dos/child_programs.h"

namespace lk::utilities {
namespace {

// Takes the terminal back however the run ends.
class TerminalLent {
 public:
  TerminalLent(core::Program& p, int kept_rows) : p_(p) { p_.machine.ReleaseTerminal(kept_rows); }
  ~TerminalLent() { p_.machine.ReclaimTerminal(); }
  TerminalLent(const TerminalLent&) = delete;
  TerminalLent& operator=(const TerminalLent&) = delete;

 private:
  core::Program& p_;
};

}  // namespace

int RunChild(core::Program& p, const platform::ChildCommand& plan, int kept_rows) {
  const TerminalLent lent(p, kept_rows);
  // Given up before the terminal is taken back.
  const std::unique_ptr<platform::Child> child = p.children.Start(plan);
  for (;;) {
    if (const std::optional<int> status = child->Wait()) return *status;
    p.machine.SuspendForStoppedChild();
    child->Continue();
  }
}

}  // namespace lk::utilities
