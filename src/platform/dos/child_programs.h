// Starting other programs: an external program (editor, viewer) given one
// file, and the command interpreter, interactive or with a command. A run is
// planned (which finds the program), started and waited for; the caller
// hands the terminal over between planning and starting and takes it back
// once the child is given up, so a program not found never takes it away.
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
// its own; a stop of it ends the wait with the foreground back with the
// program until the child is continued, so a child stopped never leaves the
// terminal unread.
// Failure to start is a DosError (53 program not found, 70, 7, ...) whose
// detail is a short reason for the sysop that names the program as it was
// given: "MCEDIT: not found on PATH", "C:\BIN\ED: not a program",
// "badsh: No such file or directory" (the host's words).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"

namespace lk::platform {

// What the host would start: the executable and its whole argument list.
struct ChildCommand {
  std::string executable;  // host path
  std::vector<std::string> argv;
  std::string shown;  // the name a failed start gives, as the sysop gave it
  friend bool operator==(const ChildCommand&, const ChildCommand&) = default;
};

// A started child, until it is given up: then the terminal's foreground is
// the program's again and interrupts reach the program as before.
class Child {
 public:
  virtual ~Child() = default;
  // Waits for the child to end or stop: its exit status (128 + signal when a
  // signal ended it, -1 when it cannot be waited for), or nothing when it
  // stopped. While it is stopped the program has the terminal's foreground.
  virtual std::optional<int> Wait() = 0;
  // Goes on after a stop: the terminal's foreground goes back to whichever of
  // the child's groups had it, and the child's group is continued.
  virtual void Continue() = 0;
};

class ChildPrograms {
 public:
  virtual ~ChildPrograms() = default;
  // The plans raise the DosError of a program that cannot be found.
  virtual ChildCommand PlanProgram(std::string_view name, std::string_view dos_file) const = 0;
  // An empty command runs the interpreter interactively.
  virtual ChildCommand PlanInterpreter(std::string_view command) const = 0;
  // Raises the DosError a failed start gives.
  virtual std::unique_ptr<Child> Start(const ChildCommand& command) = 0;
};

// The real children: posix_spawn and wait.
class HostChildPrograms : public ChildPrograms {
 public:
  // Both must outlive this object.
  HostChildPrograms(const DriveMap& drives, const Environment& env);
  ChildCommand PlanProgram(std::string_view name, std::string_view dos_file) const override;
  ChildCommand PlanInterpreter(std::string_view command) const override;
  std::unique_ptr<Child> Start(const ChildCommand& command) override;

 private:
  // An executable named by a host path, a DOS path or a bare name on PATH.
  std::optional<std::string> UsableProgram(const std::string& value) const;

  const DriveMap& drives_;
  const Environment& env_;
};

// The headless stand-in: records what would have run and can be told to fail
// or to act like the child, stops included.
struct ChildRun {
  bool interpreter = false;
  std::string program;   // the program as named; empty for the interpreter
  std::string argument;  // the DOS file, or the interpreter's command
  friend bool operator==(const ChildRun&, const ChildRun&) = default;
};

class FakeChildPrograms : public ChildPrograms {
 public:
  // Plans never fail: the program is taken as found.
  ChildCommand PlanProgram(std::string_view name, std::string_view dos_file) const override;
  ChildCommand PlanInterpreter(std::string_view command) const override;
  std::unique_ptr<Child> Start(const ChildCommand& command) override;

  const std::vector<ChildRun>& runs() const { return runs_; }
  // The next starts fail with this code, as a real failed start does.
  std::optional<int> fail_with;
  int exit_status = 0;
  // Runs when the child starts, as the child would.
  std::function<void(const ChildRun&)> on_run;
  // Times each child stops before it ends.
  int stops = 0;
  // Times a stopped child was continued.
  int continues = 0;

 private:
  std::vector<ChildRun> runs_;
};

// Finds an executable by name on a host PATH value without regard to case.
std::optional<std::string> FindOnHostPath(std::string_view name, std::string_view host_path);

}  // namespace lk::platform
