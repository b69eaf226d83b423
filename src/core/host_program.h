// The program on a real host: the DOS services over the drive map, the
// toolkit, the environment, the child programs and the environment probes,
// and the program state over them, built together. The probes answer for the
// program home as the program holds it when they are asked (the home is found
// again on every options load), so they are given the program's own home.
#pragma once

#include <string_view>

#include "base/program.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {

struct HostProgram {
  // The machine and the drive map must outlive this object.
  HostProgram(platform::Machine& machine, const platform::DriveMap& drives, std::string_view argv0)
      : files(drives),
        toolkit(machine),
        environment(platform::Environment::FromHost(drives, argv0)),
        children(drives, environment),
        program(machine, files, toolkit, environment, children, probes),
        probes(drives, program.HomeDir) {}
  HostProgram(const HostProgram&) = delete;
  HostProgram& operator=(const HostProgram&) = delete;

  platform::DosFiles files;
  platform::Toolkit toolkit;
  platform::Environment environment;
  platform::HostChildPrograms children;
  // The state only keeps a reference to the probes, which are built after it
  // and first asked once both stand.
  Program program;
  platform::HostProbes probes;
};

}  // namespace lk::core
