// The program-wide state: one object, created in main (or by a test over the
// headless platform) and passed by reference to every operation. It holds
// references to the devices, which outlive it, and the little state the
// program keeps for its whole run: the held options and node records, the
// program home, the three program-wide booleans that every options load
// refreshes, the error trap's codes and counts, the clock, and the command
// tail. There are no globals: whatever an operation shares with another, it
// shares through this object.
#pragma once

#include <cstdint>
#include <string>

#include "base/actions.h"
#include "base/error_state.h"
#include "base/node_record.h"
#include "base/options_record.h"
#include "platform/machine/machine.h"
#include "system/clock.h"

namespace lk::platform {
class DosFiles;
struct Toolkit;
class Environment;
class ChildPrograms;
class Probes;
}  // namespace lk::platform

namespace lk::core {

// How FindHome found the program home.
enum HomeFound : std::int16_t {
  kHomeNotFound = 0,  // the current directory
  kHomeFromVariable = 1,
  kHomeFromPath = 2,
};

struct Program {
  Program(platform::Machine& m, platform::DosFiles& f, platform::Toolkit& t,
          platform::Environment& e, platform::ChildPrograms& c, platform::Probes& pr)
      : machine(m), files(f), toolkit(t), environment(e), children(c), probes(pr), clock(m) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // The clock's tick handler refers to this object; it must not outlive it.
  ~Program() {
    if (clock.installed) machine.SetTickHandler(nullptr);
  }

  platform::Machine& machine;
  platform::DosFiles& files;
  platform::Toolkit& toolkit;
  platform::Environment& environment;
  platform::ChildPrograms& children;
  platform::Probes& probes;

  // The held records: the options as last loaded (every load replaces it
  // whole, every writer writes it whole) and the node record last read or
  // written, whose NodePath places the error log.
  config::OptionsRecord Options;
  config::NodeRecord Node;

  // The program home: upper case and ending in a backslash, or "" for the
  // current directory. Every program file is HomeDir + its bare name.
  std::string HomeDir;
  std::int16_t HomeFoundHow = kHomeNotFound;
  bool NsOverride = false;  // the SHARE/Novell test is lifted

  // Where the host settings in force came from, for the status screen: the
  // drive map as LANTKIT_DRIVES would state it and what set it, and what set
  // LANTKIT. Empty where the host does not say.
  std::string DrivesInForce;
  std::string DrivesFrom;
  std::string HomeFrom;

  // Set by every options load, changed by the toggles and the node setup.
  bool MemoryDisplay = false;
  bool SoundOn = false;
  bool VantroStampLog = false;
  // The zero-byte run sounds nothing from start to end, also on the syntax
  // screen after an error there, although that screen reloads the options.
  bool SoundSilenced = false;
  // The memory panel stands on the screen as the main screen last painted it.
  bool MemoryPanelShown = false;

  errors::ErrorState errors;
  system::Clock clock;

  // The operations of the layers above that shared code must reach: the
  // dialogs and screens behind the menu items, the exit screen, the key
  // prompts. The program runs with StandardActions; a test may replace any.
  Actions actions;

  // The file the sysop chose last in file maintenance during this run (its
  // full path as the list offered it); the next list opens on it.
  std::string LastChosenFile;

  // The command line as DOS would pass it to the program.
  std::string CommandTail;
  // The failure code of a command-line utility that reported an error and
  // returned; the syntax screen that follows ends the program with it, so a
  // script or cron job can tell the failure from a clean run.
  int CommandFailureCode = 0;
};

}  // namespace lk::core
