#include "files/text_library_open.h"

#include <string>

#include "base/helpers.h"
#include "base/program.h"
#include "base/text_library.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/program_exit.h"
#include "system/clock.h"

namespace lk::config {

namespace {

// Without its texts the program cannot show a single dialog, so it says where
// it looked and stops before anything else happens, with the code of a
// missing file so that a script can tell this end from a clean one.
[[noreturn]] void StopWithoutLibrary(core::Program& p, const std::string& name) {
  system::SwitchClock(p.clock, 0);
  platform::Screen& s = p.machine.screen();
  s.SetColor(platform::kBrightWhite, platform::kBlack);
  s.Clear();
  s.Print("Lanternkit Text File Not Found!", true);
  s.Print("File name : " + name, true);
  s.Print("Exiting", true);
  p.files.CloseAll();
  platform::EndProgram(platform::dos_code::kFileNotFound);
}

}  // namespace

void OpenTextLibrary(core::Program& p) {
  LoadOptions(p);
  p.files.Close(core::kTextLibraryChannel);
  p.errors.ErrorFileKind = errors::kTextLibraryFile;
  const std::string name = p.HomeDir + std::string(core::kTextLibraryName);
  if (!core::FileExists(p, name)) StopWithoutLibrary(p, name);
  // Only ever read, so opened for reading: an installed copy, a protected
  // file or a read-only drive serve as well as any.
  errors::OpenGuarded(p, core::kTextLibraryChannel, name, platform::OpenMode::kBinary,
                      platform::Access::kRead);
}

}  // namespace lk::config
