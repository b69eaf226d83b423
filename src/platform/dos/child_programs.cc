#include "platform/dos/child_programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_folder.h"

namespace lk::platform {

namespace {

constexpr std::string_view kDosProgramEndings[] = {".EXE", ".COM", ".BAT"};

bool IsExecutable(const std::string& path) {
  // The regular-file test is needed because X_OK also succeeds on a folder, where it means
  // permission to search.
  return IsHostRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The names a DOS program name may have on the host: as given, and without
// a DOS program ending.
std::vector<std::string> HostNameCandidates(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  for (std::string_view ending : kDosProgramEndings) {
    // The strict size comparison keeps a bare ".EXE" from yielding an empty name. "PKZIP.EXE"
    // gives "PKZIP.EXE" and then "PKZIP".
    if (name.size() > ending.size() &&
        EqualsNoCase(name.substr(name.size() - ending.size()), ending)) {
      names.emplace_back(name.substr(0, name.size() - ending.size()));
    }
  }
  return names;
}

std::optional<std::string> FindInFolder(const std::string& folder, const std::string& name) {
  // The exact spelling wins and spares reading the folder; the case-blind search is the fallback.
  if (IsExecutable(JoinHost(folder, name))) return JoinHost(folder, name);
  std::vector<std::string> names;
  try {
    names = FolderNames(folder);
  } catch (const DosError&) {
    return std::nullopt;  // a search path folder that is gone or unreadable holds nothing
  }
  const std::optional<std::string> pick = PickCaseBlind(name, names);
  if (pick && IsExecutable(JoinHost(folder, *pick))) return JoinHost(folder, *pick);
  return std::nullopt;
}

bool NamesDosPath(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

// Ignores the terminal's interrupt keys while a child has the terminal, as a
// shell does: they are meant for the child, which gets default handling.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The previous handlers are saved here so that the destructor puts back exactly what was in
    // force, not the defaults.
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

// The terminal the children get: the standard input they inherit.
constexpr int kChildTerminal = STDIN_FILENO;

// Puts a process group in the terminal's foreground; from the background that
// needs SIGTTOU held off, as a job-control shell holds it.
void GiveForeground(pid_t group) {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t old;
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(kChildTerminal, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// A child runs as a job of its own where the program has the terminal's
// foreground: in a process group of its own that gets the foreground, as a
// job-control shell runs its jobs. Ctrl-Z and Ctrl-C then reach the child
// alone, and each stop of the child comes to the program to act on. However
// the child ends, the foreground comes back: a killed shell never hands it
// back, and a dead group cannot have it.
class ChildJob {
 public:
  ChildJob() : own_group_(isatty(kChildTerminal) && tcgetpgrp(kChildTerminal) == getpgrp()) {}
  ~ChildJob() {
    if (own_group_) GiveForeground(getpgrp());
  }
  ChildJob(const ChildJob&) = delete;
  ChildJob& operator=(const ChildJob&) = delete;
  bool own_group() const { return own_group_; }

 private:
  bool own_group_;
};

class SpawnSetup {
 public:
  SpawnSetup(const std::string& folder, bool own_group) {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    // Whatever this program ignores or blocks, the child starts fresh.
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setsigmask(&attr_, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (own_group) {
      // The child takes the foreground itself before it runs anything, so it
      // never meets the terminal as a background job.
      posix_spawnattr_setpgroup(&attr_, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
      posix_spawn_file_actions_addtcsetpgrp_np(&actions_, kChildTerminal);
    }
    posix_spawnattr_setflags(&attr_, flags);
    posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

// Builds the null-terminated pointer array that posix_spawn expects. The pointers borrow the
// strings' storage, so they are valid only while the strings exist unchanged.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// The child's next change of state: ended, stopped or continued. `hang`
// false only looks; 0 when nothing changed.
pid_t NextChange(pid_t pid, bool hang, int& status) {
  const int flags = WUNTRACED | WCONTINUED | (hang ? 0 : WNOHANG);
  pid_t r;
  while ((r = waitpid(pid, &status, flags)) < 0 && errno == EINTR) {
  }
  return r;
}

// The latest state of a child that changed: a stop that was followed by more
// (the child continued along with the program after a Ctrl-Z, or ended) is
// over. Nothing while it is still stopped.
std::optional<int> Settled(pid_t pid, int status) {
  for (;;) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (WIFSTOPPED(status)) {
      int newer = 0;
      const pid_t r = NextChange(pid, false, newer);
      if (r < 0) return -1;
      if (r == 0) return std::nullopt;
      status = newer;
      continue;
    }
    // Continued: wait for what comes next.
    if (NextChange(pid, true, status) < 0) return -1;
  }
}

// Members go in this order so that the foreground comes back before
// interrupts reach the program again.
class HostChild : public Child {
 public:
  HostChild(const ChildCommand& command, const std::string& folder,
            const std::vector<std::string>& env) {
    std::vector<char*> argv = CStrings(command.argv);
    std::vector<char*> envp = CStrings(env);
    const SpawnSetup setup(folder, job_.own_group());
    const int rc = posix_spawn(&pid_, command.executable.c_str(), setup.actions(), setup.attr(),
                               argv.data(), envp.data());
    if (rc != 0) ThrowErrno(rc, command.shown);
  }

  std::optional<int> Wait() override {
    int status = 0;
    if (NextChange(pid_, true, status) < 0) return -1;
    const std::optional<int> settled = Settled(pid_, status);
    // A stopped child would leave the sysop with a terminal nobody reads: it
    // comes back to the program until the child goes on.
    if (!settled && job_.own_group()) {
      stopped_foreground_ = tcgetpgrp(kChildTerminal);
      GiveForeground(getpgrp());
    }
    return settled;
  }

  void Continue() override {
    if (stopped_foreground_ > 0) GiveForeground(stopped_foreground_);
    stopped_foreground_ = -1;
    // A shell stops its whole group (`suspend`), so the group goes on.
    const pid_t group = getpgid(pid_);
    if (group > 0 && group != getpgrp()) {
      killpg(group, SIGCONT);
    } else {
      kill(pid_, SIGCONT);
    }
  }

 private:
  const InterruptsIgnored interrupts_;
  const ChildJob job_;
  pid_t pid_ = 0;
  pid_t stopped_foreground_ = -1;
};

class FakeChild : public Child {
 public:
  FakeChild(int stops, int status, int& continues)
      : stops_(stops), status_(status), continues_(continues) {}
  std::optional<int> Wait() override {
    if (stops_ == 0) return status_;
    --stops_;
    return std::nullopt;
  }
  void Continue() override { ++continues_; }

 private:
  int stops_;
  int status_;
  int& continues_;
};

}  // namespace

std::optional<std::string> FindOnHostPath(std::string_view name, std::string_view host_path) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  // The name as given is tried in every usable folder before the shortened one, so "PKZIP.EXE" in
  // the last folder beats "PKZIP" in the first.
  for (const std::string& candidate : HostNameCandidates(name)) {
    for (std::size_t from = 0; from <= host_path.size();) {
      // With no colon left, npos is cut down to the length and the rest is the last entry. For
      // ":/usr/bin" the first entry is empty and skipped, the second spans 1 to 9, and from
      // becomes 10, which ends the loop.
      const std::size_t colon = std::min(host_path.find(':', from), host_path.size());
      const std::string folder(host_path.substr(from, colon - from));
      from = colon + 1;
      // Relative entries would run whatever lies in the current folder.
      if (folder.empty() || folder.front() != '/') continue;
      if (auto found = FindInFolder(folder, candidate)) return found;
    }
  }
  return std::nullopt;
}

HostChildPrograms::HostChildPrograms(const DriveMap& drives, const Environment& env)
    : drives_(drives), env_(env) {}

ChildCommand HostChildPrograms::PlanProgram(std::string_view name,
                                            std::string_view dos_file) const {
  if (name.empty()) throw DosError(dos_code::kBadFileName, "no program name");
  std::string shown(name);
  std::string executable;
  if (NamesDosPath(name)) {
    try {
      executable = drives_.ResolveExisting(name);
    } catch (const DosError& e) {
      throw DosError(e.code(), shown + ": not found");
    }
    if (!IsExecutable(executable))
      throw DosError(dos_code::kFileNotFound, shown + ": not a program");
  } else {
    executable = FindOnHostPath(name, env_.HostGet("PATH").value_or("")).value_or("");
    if (executable.empty()) throw DosError(dos_code::kFileNotFound, shown + ": not found on PATH");
  }
  return {executable, {BaseName(executable), drives_.ResolveForCreate(dos_file)}, std::move(shown)};
}

// Needs a non-empty value, since front() is read at once; PlanInterpreter skips empty ones. An
// unusable value gives nullopt rather than an exception, so that the next choice can be tried.
std::optional<std::string> HostChildPrograms::UsableProgram(const std::string& value) const {
  std::string path;
  if (value.front() == '/') {
    path = value;
  } else if (NamesDosPath(value)) {
    try {
      path = drives_.ResolveExisting(value);
    } catch (const DosError&) {
      return std::nullopt;
    }
  } else {
    path = FindOnHostPath(value, env_.HostGet("PATH").value_or("")).value_or("");
  }
  if (path.empty() || !IsExecutable(path)) return std::nullopt;
  return path;
}

ChildCommand HostChildPrograms::PlanInterpreter(std::string_view command) const {
  std::string interpreter = "/bin/sh";
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const std::optional<std::string> value = env_.HostGet(variable);
    if (!value || value->empty()) continue;
    if (auto usable = UsableProgram(*value)) {
      interpreter = *usable;
      break;
    }
  }
  ChildCommand plan{interpreter, {BaseName(interpreter)}, BaseName(interpreter)};
  if (!command.empty()) {
    plan.argv.emplace_back("-c");
    plan.argv.emplace_back(command);
  }
  return plan;
}

std::unique_ptr<Child> HostChildPrograms::Start(const ChildCommand& command) {
  return std::make_unique<HostChild>(command, drives_.CurrentHostFolder(), env_.HostStrings());
}

ChildCommand FakeChildPrograms::PlanProgram(std::string_view name,
                                            std::string_view dos_file) const {
  return {std::string(name), {std::string(dos_file)}, std::string(name)};
}

ChildCommand FakeChildPrograms::PlanInterpreter(std::string_view command) const {
  return {{}, {std::string(command)}, "sh"};
}

std::unique_ptr<Child> FakeChildPrograms::Start(const ChildCommand& command) {
  runs_.push_back({command.executable.empty(), command.executable, command.argv.at(0)});
  if (fail_with) throw DosError(*fail_with, "program did not start");
  if (on_run) on_run(runs_.back());
  return std::make_unique<FakeChild>(stops, exit_status, continues);
}

}  // namespace lk::platform
