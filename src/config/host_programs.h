// The editor and viewer a sysop already uses on the host, offered by the first
// run in place of an empty field: for the editor $VISUAL, then $EDITOR, then
// Debian's `editor` alternative; for the viewer $PAGER, then the `pager`
// alternative. A candidate is offered only when it will start as offered: one
// word (the field keeps no arguments), a name that fits the stored 8
// characters, found on the host PATH; a value with a folder only when PATH
// finds that very file by its name.
#pragma once

#include <string>

namespace lk::platform {
class Environment;
}

namespace lk::config {

enum class HostProgramRole { kEditor, kViewer };

// The name to offer (as PATH spells it), or "" when no candidate fits.
std::string HostProgramProposal(const platform::Environment& env, HostProgramRole role);

}  // namespace lk::config
