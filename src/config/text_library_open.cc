#include "config/text_library_open.h"

#include <string>

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "config/options_file.h"
#include "errors/error_trap.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "system/clock.h"

namespace lk::config {

namespace {

// Without its texts the program cannot show a single dialog, so it says where
// it looked and stops before anything else happens.
[[noreturn]] void StopWithoutLibrary(core::Program& p, const std::string& name) {
  system::SwitchClock(p.clock, 0);
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  s.Print("Lanternkit Text File Not Found!", true);
  s.Print("File name : " + name, true);
  s.Print("Exiting", true);
  p.files.CloseAll();
  platform::EndProgram(0);
}

}  // namespace

void OpenTextLibrary(core::Program& p) {
  LoadOptions(p);
  p.files.Close(core::kTextLibraryChannel);
  p.errors.ErrorFileKind = errors::kTextLibraryFile;
  const std::string name = p.HomeDir + std::string(core::kTextLibraryName);
  if (!core::FileExists(p, name)) StopWithoutLibrary(p, name);
  // Read-write and shared as the package's programs open it; only reads are
  // ever made.
  errors::OpenGuarded(p, core::kTextLibraryChannel, name, platform::OpenMode::kBinary,
                      platform::Access::kReadWrite);
}

}  // namespace lk::config
