// A whole program session over the headless platform for the start-up, main
// loop and screen tests: the program home C:\LK\ on a temporary drive with a
// text library whose line N reads "Line N" (so a test sees which line went
// where) and a valid options file, and the main screen's actions replaced by
// recording ones, each writing one entry such as "toggle 2" to `ran`.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/help_screens.h"
#include "core/standard_actions.h"
#include "core/startup.h"
#include "core/syntax_screen.h"
#include "platform/machine/program_exit.h"
#include "screens/exit_screen.h"
#include "support/headless_program.h"
#include "support/program_files.h"

namespace lk::testing {

struct CoreSession : HeadlessProgram {
  explicit CoreSession(OptionsSetup options = {}, std::string lantkit = "C:\\LK")
      : HeadlessProgram({"LANTKIT=" + lantkit}) {
    c.Write("LK/Lantkit.dat", TestLibrary());
    c.Write("LK/Lantkit.opt", OptionsImage(options));
    p.actions = RecordingActions();
  }

  core::Actions RecordingActions() {
    core::Actions a = core::StandardActions();
    auto note = [this](std::string what) { ran.push_back(std::move(what)); };
    a.node_setup = [note](core::Program&) { note("node setup"); };
    a.file_maintenance = [note](core::Program&) { note("file maintenance"); };
    a.setting_toggle = [note](core::Program&, int n) { note("toggle " + std::to_string(n)); };
    a.value_prompt = [note](core::Program&, int kind) { note("prompt " + std::to_string(kind)); };
    a.dos_shell = [note](core::Program&, std::string command) { note("shell [" + command + "]"); };
    a.show_config_status = [note](core::Program&) { note("config status"); };
    a.run_screen_saver = [this, note](core::Program&) {
      note("saver");
      saver_at.push_back(host.Elapsed());
    };
    a.show_menu_help = [note](core::Program&) { note("menu help"); };
    a.show_hot_keys_help = [note](core::Program&) { note("hot keys help"); };
    a.show_syntax_screen = [note](core::Program&) { note("syntax screen"); };
    a.show_about_screen = [note](core::Program&) { note("about"); };
    a.show_exit_screen = [note](core::Program& prog) {
      note("exit screen");
      platform::EndProgram(0);
      (void)prog;
    };
    a.zero_byte_files = [note](core::Program&, std::string spec) {
      note("zero byte [" + spec + "]");
    };
    return a;
  }

  // A left click at a virtual time, delivered to the main loop in one go.
  void ClickAt(double at, int row, int col) {
    host.MouseAt(at, row, col, true, false);
    host.MouseAt(at, row, col, false, false);
  }
  void RightClickAt(double at, int row, int col) {
    host.MouseAt(at, row, col, false, true);
    host.MouseAt(at, row, col, false, false);
  }
  // Leaves through the status line's "ESC", which keeps the status line.
  void ExitByStatusLineAt(double at) { ClickAt(at, 25, 61); }

  // Runs the whole program with `tail` as its command line; the exit code.
  int Run(const std::string& tail = "") {
    p.CommandTail = core::NormalizeCommandTail(tail);
    try {
      core::RunLanternkit(p);
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
  }

  // The recorded actions other than the screen saver.
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const std::string& r : ran) {
      if (r != "saver") out.push_back(r);
    }
    return out;
  }

  std::vector<std::string> ran;
  std::vector<double> saver_at;  // virtual seconds at which the saver started
};

}  // namespace lk::testing
