#include "core/text_library.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "config/options_file.h"
#include "core/helpers.h"
#include "core/program.h"
#include "errors/error_trap.h"
#include "platform/dos_files.h"
#include "platform/program_exit.h"
#include "system/clock.h"

namespace lk::core {

namespace {

// Without its texts the program cannot show a single dialog, so it says where
// it looked and stops before anything else happens.
[[noreturn]] void StopWithoutLibrary(Program& p, const std::string& name) {
  system::SwitchClock(p, 0);
  platform::Screen& s = p.machine.screen();
  s.SetColor(15, 0);
  s.Clear();
  s.Print("Lanternkit Text File Not Found!", true);
  s.Print("File name : " + name, true);
  s.Print("Exiting", true);
  p.files.CloseAll();
  platform::EndProgram(0);
}

}  // namespace

void OpenTextLibrary(Program& p) {
  config::LoadOptions(p);
  p.files.Close(kTextLibraryChannel);
  p.errors.ErrorFileKind = errors::kTextLibraryFile;
  const std::string name = p.HomeDir + std::string(kTextLibraryName);
  if (!FileExists(p, name)) StopWithoutLibrary(p, name);
  // Read-write and shared as the package's programs open it; only reads are
  // ever made.
  errors::OpenGuarded(p, kTextLibraryChannel, name, platform::OpenMode::kBinary,
                      platform::Access::kReadWrite);
}

std::string GetTextLine(Program& p, int n) {
  assert(n >= 1);
  const std::int64_t offset = TextLineOffset(n);
  p.files.Seek(kTextLibraryChannel, offset);
  std::string field = p.files.Read(kTextLibraryChannel, kTextLineLength);
  // Read pads past the end with zero bytes; a line the file does not hold is
  // empty rather than a run of NULs.
  const std::int64_t present = p.files.Length(kTextLibraryChannel) - offset;
  field.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(present, 0, kTextLineLength)));
  const std::size_t end = field.find_last_not_of(' ');
  field.resize(end == std::string::npos ? 0 : end + 1);
  return field;
}

std::string GetTextLineLeftTrimmed(Program& p, int n) {
  std::string line = GetTextLine(p, n);
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
  return line;
}

}  // namespace lk::core
