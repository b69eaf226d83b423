// The program home: the one directory that holds all of the program's files
// (options, node file, text library, documentation, swap file). It is found
// at run time, on every options load, from the environment: first the
// program's own variable LANTKIT, then the directories of the search path
// that hold both the program and its text library, and otherwise the current
// directory. LANTKIT holds up to three items separated by ";" in any letter
// case: the first that contains ":\" is the home directory, and the word NS
// lifts the start-up's SHARE/Novell requirement, e.g. LANTKIT=C:\LK;NS.
#pragma once

#include <string>
#include <string_view>

namespace lk::core {
struct Program;
}

namespace lk::config {

// Updates HomeDir, HomeFoundHow and NsOverride in place. A home found by an
// earlier call is kept while LANTKIT names none, as the search path is only
// searched while HomeDir is empty.
void FindHome(core::Program& p);

// HomeDir followed by a bare file name.
std::string HomePath(const core::Program& p, std::string_view bare_name);

}  // namespace lk::config
