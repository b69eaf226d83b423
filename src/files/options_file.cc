#include "files/options_file.h"

#include <string>

#include "base/program.h"
#include "errors/error_trap.h"
#include "files/home.h"
#include "platform/dos/dos_files.h"

namespace lk::config {

namespace {

constexpr int kLongestSaverMinutes = 40;
// 60 x 547 is the first product beyond 16 bits.
constexpr int kFirstOverflowingMinutes = 547;

void WriteOptions(core::Program& p, bool end_after_record) {
  p.files.Close(kOptionsChannel);
  OpenOptions(p, platform::Access::kReadWrite);
  p.files.Seek(kOptionsChannel, 0);
  p.files.Write(kOptionsChannel, EncodeOptions(p.Options));
  if (end_after_record) p.files.Truncate(kOptionsChannel);
  p.files.Close(kOptionsChannel);
}

}  // namespace

std::string OptionsPath(const core::Program& p) { return HomePath(p, kOptionsFileName); }

void OpenOptions(core::Program& p, platform::Access access) {
  p.errors.ErrorFileKind = errors::kOptionsFile;
  errors::OpenGuarded(p, kOptionsChannel, OptionsPath(p), platform::OpenMode::kBinary, access);
}

bool OpenOptionsIfExists(core::Program& p, platform::Access access) {
  p.errors.ErrorFileKind = errors::kOptionsFile;
  return errors::OpenGuardedIfExists(p, kOptionsChannel, OptionsPath(p),
                                     platform::OpenMode::kBinary, access);
}

void ReadHeldOptions(core::Program& p) {
  p.files.Seek(kOptionsChannel, 0);
  p.Options = DecodeOptions(p.files.Read(kOptionsChannel, kOptionsRecordSize));
}

OptionFlags LoadOptions(core::Program& p) {
  FindHome(p);
  p.files.Close(kOptionsChannel);
  if (OpenOptionsIfExists(p, platform::Access::kRead)) {
    ReadHeldOptions(p);
  } else {
    p.Options = DecodeOptions(std::string(kOptionsRecordSize, '\0'));
  }
  OptionFlags flags;
  for (int n = 1; n <= kOptionFlagCount; ++n) {
    flags.set[static_cast<std::size_t>(n - 1)] = OptionFlagSet(p.Options, n);
  }
  p.MemoryDisplay = flags[kMemoryDisplay];
  p.SoundOn = flags[kSoundOn];
  p.VantroStampLog = flags[kVantroStampLog];
  p.files.Close(kOptionsChannel);
  return flags;
}

void SaveOptions(core::Program& p) { WriteOptions(p, false); }

void UpdateOptions(core::Program& p, const std::function<void(OptionsRecord&)>& change) {
  p.files.Close(kOptionsChannel);
  OpenOptions(p, platform::Access::kReadWrite);
  try {
    p.files.Seek(kOptionsChannel, 0);
    OptionsRecord now = DecodeOptions(p.files.ReadForUpdate(kOptionsChannel, kOptionsRecordSize));
    change(now);
    p.files.Seek(kOptionsChannel, 0);
    p.files.Write(kOptionsChannel, EncodeOptions(now));
    p.Options = now;
  } catch (...) {
    // The close drops the record's lock before any error box waits for the
    // sysop.
    p.files.Close(kOptionsChannel);
    throw;
  }
  p.files.Close(kOptionsChannel);
}

void SaveRebuiltOptions(core::Program& p) { WriteOptions(p, true); }

int SaverSeconds(const OptionsRecord& record) {
  int minutes = record.SaverMinutes;
  if (minutes < 1) minutes = kDefaultSaverMinutes;
  if (minutes >= kFirstOverflowingMinutes) minutes = kLongestSaverMinutes;
  return 60 * minutes;
}

}  // namespace lk::config
