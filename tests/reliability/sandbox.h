// The whole program over the headless platform with drive C: on the folder
// "c" inside a temporary folder of its own, for the reliability suites: what
// lies beside "c" is outside every mapped drive, so a test can tell that
// nothing was read or written there. The program home is C:\LK\ with the
// built text library and, unless a test says otherwise, a valid options
// file; LANTKIT names it (with NS).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/options_record.h"
#include "base/program.h"
#include "core/standard_actions.h"
#include "platform/dos/child_programs.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "platform/dos/probes.h"
#include "platform/machine/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/machine/program_exit.h"
#include "platform/toolkit/toolkit.h"
#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::testing {

// A valid options record: the tag, a silent tone, a saver far away.
inline std::string ValidOptionsRecord() {
  config::OptionsRecord r;
  config::StoreText(r.VersionTag, "v1.0 ");
  config::StoreText(r.ViewerProgram, "@INT");
  r.SaverMinutes = 30;
  r.SoundTone = 7000;
  return config::EncodeOptions(r);
}

// Every entry below `root`, relative, folders included.
inline std::set<std::string> TreeOf(const std::filesystem::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    out.insert(it->path().lexically_relative(root).string());
  }
  return out;
}

struct Sandbox {
  Sandbox() { Init(); }
  explicit Sandbox(std::vector<std::string> env) : env_strings(std::move(env)) { Init(); }

  // The exit code when `f` ended the program, nothing when it returned.
  template <class F>
  std::optional<int> ExitOf(F&& f) {
    try {
      f();
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
    return std::nullopt;
  }
  // Entries beside drive C: that the test did not make itself.
  std::set<std::string> Outside() const {
    std::set<std::string> out;
    for (const std::string& e : TreeOf(outer.path())) {
      if (e != "c" && !e.starts_with("c/") && !before_outside.contains(e)) out.insert(e);
    }
    return out;
  }
  platform::Screen& screen() { return machine.screen(); }
  // The drive map made again: it holds each drive's folder open, so one made
  // before a test mounts something inside the drive (in a mount namespace of
  // its own) would not see the mount.
  void Remap() {
    program.reset();
    environment_.reset();
    files_.reset();
    drives_.reset();
    MakeProgram();
  }
  std::string c(const std::string& relative) const { return outer.PathOf("c/" + relative); }

  TempFolder outer;
  std::vector<std::string> env_strings = {"LANTKIT=C:\\LK;NS"};
  std::set<std::string> before_outside;
  platform::HeadlessHost host;
  platform::Machine machine{host};
  std::optional<platform::DriveMap> drives_;
  std::optional<platform::DosFiles> files_;
  std::optional<platform::Environment> environment_;
  platform::Toolkit toolkit{machine};
  platform::FakeChildPrograms children;
  platform::FakeProbes probes;
  std::optional<core::Program> program;
  core::Program& p() { return *program; }

 private:
  void Init() {
    outer.MakeFolder("c/LK");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", outer.path() / "c/LK/Lantkit.dat");
    outer.Write("c/LK/LANTKIT.OPT", ValidOptionsRecord());
    outer.Write("beside/SECRET.TXT", "not for the program");
    before_outside = {"beside", "beside/SECRET.TXT"};
    MakeProgram();
  }
  void MakeProgram() {
    drives_.emplace(MapOf("C=" + outer.PathOf("c"), outer.PathOf("c")));
    files_.emplace(*drives_);
    environment_.emplace(env_strings, *drives_);
    program.emplace(machine, *files_, toolkit, *environment_, children, probes);
    program->actions = core::StandardActions();
  }
};

}  // namespace lk::testing
