// A session for the configuration dialogs over the headless platform: the
// program home C:\LK\ (found through LANTKIT, with NS) holding a text library
// whose line n reads "Line n", so a test sees which line went where.
//
// Dialogs are answered by keys spread over virtual time, one answer a second,
// so that each dialog stands on the screen for a while before its answer
// comes; a watch keeps a copy of the screen at the first tick on which a text
// shows, to look at a dialog after the operation has returned.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/options_record.h"
#include "platform/machine/keys.h"
#include "platform/machine/screen.h"
#include "support/headless_program.h"
#include "support/options_home_fixture.h"
#include "support/program_files.h"

namespace lk::config::testing {

using lk::testing::TestLine;

inline const std::string kEsc = "\x1b";
inline const std::string kEnter = "\r";
inline const std::string kTab = "\t";
inline const std::string kShiftTab = platform::keys::Extended(platform::keys::kShiftTab);
inline const std::string kUp = platform::keys::Extended(platform::keys::kUp);
inline const std::string kDown = platform::keys::Extended(platform::keys::kDown);
inline const std::string kLeft = platform::keys::Extended(platform::keys::kLeft);
inline const std::string kRight = platform::keys::Extended(platform::keys::kRight);
inline const std::string kHome = platform::keys::Extended(platform::keys::kHome);
inline const std::string kEnd = platform::keys::Extended(platform::keys::kEnd);
// Del from the caret's first place, as many times as a field can hold.
inline std::string ClearField() {
  std::string keys;
  for (int i = 0; i < 60; ++i) keys += platform::keys::Extended(platform::keys::kDel);
  return keys;
}

// A status line as row 25 shows it: the text centred in 80 columns, the odd
// blank on the right.
inline std::string StatusRow(const std::string& text) {
  const std::size_t left = (80 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

// The keys of `keys` at one moment, where a NUL byte and the byte after it
// are one extended key and every other byte is a key of its own.
inline void KeysAt(platform::HeadlessHost& host, double at, std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t n = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    host.KeyAt(at, std::string(keys.substr(i, n)));
    i += n - 1;
  }
}

struct ConfigSession : lk::testing::HeadlessProgram {
  ConfigSession() : HeadlessProgram({"LANTKIT=C:\\LK;NS"}) {
    c.MakeFolder("LK");
    c.Write("LK/Lantkit.dat", lk::testing::TestLibrary());
  }

  void WriteOptions(std::string_view bytes) { c.Write("LK/LANTKIT.OPT", bytes); }
  std::string Options() { return c.Read("LK/LANTKIT.OPT"); }
  OptionsRecord Record() { return DecodeOptions(Options()); }
  void WriteRecord(const OptionsRecord& r) { WriteOptions(EncodeOptions(r)); }

  // One answer, a second after the previous one.
  void Answer(std::string_view keys) {
    next_ += 1;
    KeysAt(host, next_, keys);
  }
  void Answers(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) Answer(a);
  }
  // A press and release of the left button, as one answer.
  void Click(int row, int col) {
    next_ += 1;
    host.MouseAt(next_, row, col, true);
    host.MouseAt(next_ + 0.1, row, col, false);
  }

  // Keeps the screen at the first tick on which each text shows.
  void Watch(std::vector<std::string> texts) {
    machine.SetTickHandler([this, texts] {
      for (const std::string& t : texts) {
        if (!seen.contains(t) && screen().Find(t)) seen.emplace(t, screen());
      }
    });
  }
  const platform::Screen& Seen(const std::string& text) {
    static const platform::Screen kNothing;
    const auto it = seen.find(text);
    EXPECT_NE(it, seen.end()) << "never shown: " << text;
    return it == seen.end() ? kNothing : it->second;
  }

  std::map<std::string, platform::Screen> seen;
  double next_ = 0;
};

}  // namespace lk::config::testing
