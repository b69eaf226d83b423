// What the end-to-end runs of the first-run dialogs share: the keys as an
// xterm in application-cursor mode sends them, and a walk that answers each
// dialog once its text shows (the next dialog's text showing is what says the
// answer was taken).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"

namespace lk::e2e {

inline constexpr const char* kEnter = "\r";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kTab = "\t";
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kDown = "\x1bOB";
inline constexpr const char* kHome = "\x1bOH";
inline constexpr const char* kEnd = "\x1bOF";
inline constexpr const char* kDel = "\x1b[3~";
inline constexpr const char* kPgUp = "\x1b[5~";
inline constexpr const char* kPgDn = "\x1b[6~";

inline std::string Repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// The whole screen, for a failure's message.
inline std::string ScreenText(const PtySession& s) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += s.screen().RowText(row) + "\n";
  return text;
}

// A dialog: the text that shows it is up, and the keys that answer it.
struct Step {
  std::string shows;
  std::string keys;
};

// Answers each dialog once it shows; with `never` given, no dialog on the
// way may show that text.
inline void Walk(PtySession& s, const std::vector<Step>& steps, std::string_view never = {}) {
  for (const Step& step : steps) {
    ASSERT_TRUE(s.WaitForText(step.shows)) << "waiting for: " << step.shows << "\n"
                                           << ScreenText(s);
    if (!never.empty()) {
      ASSERT_FALSE(s.screen().Contains(never)) << s.screen().RowText(25);
    }
    s.Send(step.keys);
  }
}

}  // namespace lk::e2e
