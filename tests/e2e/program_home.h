// What the end-to-end runs of the real program start from and end with: a
// program home C:\LK (drive C: on a temporary folder) holding the text library
// the build made and an options file, and the checks that the program ended
// by itself and gave the terminal back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>

#include "base/options_record.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {

// A valid record that keeps the output quiet: a tone of 7000 Hz sounds no
// bell, and the saver waits half an hour.
inline config::OptionsRecord QuietOptions() {
  config::OptionsRecord r;
  config::StoreText(r.VersionTag, "v1.0 ");
  r.SaverMinutes = 30;
  r.SoundTone = 7000;
  return r;
}

// The same with the menu bar's clock on, 12-hour with seconds.
inline config::OptionsRecord ClockOptions() {
  config::OptionsRecord r = QuietOptions();
  config::SetOptionFlag(r, config::kClockOn, true);
  config::SetOptionFlag(r, config::kClockSeconds, true);
  return r;
}

// C:\LK with the built text library and, unless none is given (a first run),
// the options file.
inline void MakeProgramHome(const testing::TempFolder& c,
                            const std::optional<config::OptionsRecord>& options) {
  c.MakeFolder("LK");
  std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
  if (options) c.Write("LK/Lantkit.opt", config::EncodeOptions(*options));
}

inline void ExpectExitCode(PtySession& s, int code) {
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), code);
}

// Exit code 0, the terminal's normal screen back and no mouse reports.
inline void ExpectCleanExit(PtySession& s) {
  ExpectExitCode(s, 0);
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_EQ(s.screen().mouse_mode(), 0);
}

}  // namespace lk::e2e
