/*
 * Starts a program directly, waits for its end without a time limit and returns the raw wait
 * status, which ExitedWith compares with an expected code. The PATH helpers let a test find out
 * beforehand whether the program can be found.
 */
#include "e2e/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace lk::e2e {

// args[0] names the program, so `args` must not be empty.
std::optional<int> RunToEnd(const std::vector<std::string>& args,
                            const std::vector<std::string>& env, const std::string& log) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of the log as descriptor 1. Sharing that one open file gives both
  // streams a common position, so neither overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  // The search for the program uses the test's own PATH, not the one in `env`.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return std::nullopt;
  return status;
}

bool ExitedWith(const std::optional<int>& status, int code) {
  // No status and an end by signal both count as false.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

std::string PathVariable() {
  const char* path = std::getenv("PATH");
  return std::string("PATH=") + (path ? path : "/usr/bin:/bin");
}

bool OnPath(const std::string& program) {
  // Cuts off the five characters of "PATH=".
  std::stringstream folders(PathVariable().substr(5));
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace lk::e2e
