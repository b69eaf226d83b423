// The whole program over the headless platform, for tests: a virtual clock
// and scripted input (HeadlessHost), drive C: on a temporary folder, a
// settable environment, recording child programs and settable probes. Tests
// drive the program's operations on `p` and look at the screen, the tones
// and the files.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/program.h"
#include "core/standard_actions.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/machine/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/toolkit/toolkit.h"
#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::testing {

inline platform::DriveMap DriveCOn(const TempFolder& folder) {
  return MapOf("C=" + folder.str(), folder.str());
}

// Over a host of the test's own (one that records more, say), derived from
// the headless host.
template <class HostType>
struct HeadlessProgramOn {
  HeadlessProgramOn() { p.actions = core::StandardActions(); }
  explicit HeadlessProgramOn(std::vector<std::string> env) : environment(std::move(env), drives) {
    p.actions = core::StandardActions();
  }
  // Starts the virtual clock at the given date and time of day.
  explicit HeadlessProgramOn(platform::WallTime start) : host(start) {
    p.actions = core::StandardActions();
  }

  // Replaces the environment strings ("NAME=value", in order).
  void SetEnvironment(std::vector<std::string> env) {
    environment = platform::Environment(std::move(env), drives);
  }
  platform::Screen& screen() { return machine.screen(); }

  TempFolder c;
  HostType host;
  platform::Machine machine{host};
  platform::DriveMap drives = DriveCOn(c);
  platform::DosFiles files{drives};
  platform::Toolkit toolkit{machine};
  platform::Environment environment{{}, drives};
  platform::FakeChildPrograms children;
  platform::FakeProbes probes;
  core::Program p{machine, files, toolkit, environment, children, probes};
};

struct HeadlessProgram : HeadlessProgramOn<platform::HeadlessHost> {
  using HeadlessProgramOn::HeadlessProgramOn;
};

// Another program on a drive C: that the test already has (a second copy on
// the same home, another node's process), with a host and keys of its own.
struct ProgramOnDrive {
  ProgramOnDrive(const std::string& c_root, std::vector<std::string> env)
      : drives(MapOf("C=" + c_root, c_root)), files(drives), environment(std::move(env), drives) {
    p.actions = core::StandardActions();
  }

  platform::HeadlessHost host;
  platform::Machine machine{host};
  platform::DriveMap drives;
  platform::DosFiles files;
  platform::Toolkit toolkit{machine};
  platform::Environment environment;
  platform::FakeChildPrograms children;
  platform::FakeProbes probes;
  core::Program p{machine, files, toolkit, environment, children, probes};
};

}  // namespace lk::testing
