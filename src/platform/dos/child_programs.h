// Starting other programs: an external program (editor, viewer) given one
// file, and the command interpreter, interactive or with a command. The
// terminal is handed over before the child starts and taken back, with a full
// repaint, after it ends; the caller supplies both steps.
//
// An external program is started without any shell in between: its name is
// looked up on the host PATH without regard to letter case (the program stores
// names in capitals; a DOS ".EXE", ".COM" or ".BAT" ending may be left off on
// the host), the DOS path of the file becomes its host path, and that goes to
// the program as exactly one argument whatever characters it holds. A name
// holding a separator or a drive is a DOS path to the program itself.
//
// The command interpreter is the program COMSPEC names when that is an
// executable host program, else SHELL, else /bin/sh; a command goes to it
// after "-c". Children start in the host folder of the current DOS folder.
// Where the program has the terminal's foreground, a child runs as a job of
// its own and each stop of it goes through the handover's suspend step (see
// TerminalHandover); a child stopped never leaves the terminal unread.
// Failure to start is a DosError (53 program not found, 70, 7, ...) whose
// detail is a short reason for the sysop that names the program as it was
// given: "MCEDIT: not found on PATH", "C:\BIN\ED: not a program",
// "badsh: No such file or directory" (the host's words).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"

namespace lk::platform {

struct TerminalHandover {
  std::function<void()> release;  // before the child starts
  std::function<void()> reclaim;  // after it ended (or failed to start)
  // The child stopped and the terminal is the program's for now: hand it to
  // the sysop's shell and stop as Ctrl-Z does, returning once continued; the
  // child is continued after it. Optional.
  std::function<void()> suspend;
};

class ChildPrograms {
 public:
  virtual ~ChildPrograms() = default;
  // Both wait for the child and return its exit status (128 + signal when a
  // signal ended it).
  virtual int RunProgram(std::string_view name, std::string_view dos_file,
                         const TerminalHandover& handover) = 0;
  // An empty command runs the interpreter interactively.
  virtual int RunInterpreter(std::string_view command, const TerminalHandover& handover) = 0;
};

// What the host would start: the executable and its whole argument list.
struct ChildCommand {
  std::string executable;  // host path
  std::vector<std::string> argv;
  friend bool operator==(const ChildCommand&, const ChildCommand&) = default;
};

// The real children: posix_spawn and wait.
class HostChildPrograms : public ChildPrograms {
 public:
  // Both must outlive this object.
  HostChildPrograms(const DriveMap& drives, const Environment& env);
  int RunProgram(std::string_view name, std::string_view dos_file,
                 const TerminalHandover& handover) override;
  int RunInterpreter(std::string_view command, const TerminalHandover& handover) override;

  // The plans behind both, raising the DosError a failed start gives.
  ChildCommand PlanProgram(std::string_view name, std::string_view dos_file) const;
  ChildCommand PlanInterpreter(std::string_view command) const;

 private:
  int Run(const ChildCommand& command, std::string_view shown_name,
          const TerminalHandover& handover);
  // An executable named by a host path, a DOS path or a bare name on PATH.
  std::optional<std::string> UsableProgram(const std::string& value) const;

  const DriveMap& drives_;
  const Environment& env_;
};

// The headless stand-in: records what would have run, hands the terminal over
// like the real one, and can be told to fail or to act like the child.
struct ChildRun {
  bool interpreter = false;
  std::string program;   // RunProgram's name; empty for the interpreter
  std::string argument;  // the DOS file, or the interpreter's command
  friend bool operator==(const ChildRun&, const ChildRun&) = default;
};

class FakeChildPrograms : public ChildPrograms {
 public:
  int RunProgram(std::string_view name, std::string_view dos_file,
                 const TerminalHandover& handover) override;
  int RunInterpreter(std::string_view command, const TerminalHandover& handover) override;

  const std::vector<ChildRun>& runs() const { return runs_; }
  // The next starts fail with this code (the terminal is still handed over
  // and back, as a real failed start does).
  std::optional<int> fail_with;
  int exit_status = 0;
  // Runs while the terminal is away, as the child would.
  std::function<void(const ChildRun&)> on_run;
  // Times the child stops after on_run, each handed to the suspend step.
  int stops = 0;

 private:
  int Record(ChildRun run, const TerminalHandover& handover);
  std::vector<ChildRun> runs_;
};

// Finds an executable by name on a host PATH value without regard to case.
std::optional<std::string> FindOnHostPath(std::string_view name, std::string_view host_path);

}  // namespace lk::platform
