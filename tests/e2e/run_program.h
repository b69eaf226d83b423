// Another program run to its end for an end-to-end test, without a shell:
// the arguments go to it as they are, standard input is /dev/null, and its
// standard output and error go into one log file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lk::e2e {

// The wait status, or nothing when the program could not be started at all.
std::optional<int> RunToEnd(const std::vector<std::string>& args,
                            const std::vector<std::string>& env, const std::string& log);

// Whether the wait status is a normal exit with this code.
bool ExitedWith(const std::optional<int>& status, int code);

// "PATH=..." as the tests were started with.
std::string PathVariable();

// Whether the program is found on that PATH.
bool OnPath(const std::string& program);

}  // namespace lk::e2e
