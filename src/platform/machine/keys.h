// Keys in DOS terms: a key is a one-character string (27 Esc, 13 Enter, 9 Tab,
// 8 Backspace, printable characters as typed) or a two-character extended code,
// a zero byte followed by the PC scan code. The program compares keys as these
// strings, so menu shortcut keys and dialog keys are data, not code.
#pragma once

#include <array>
#include <string>

namespace lk::platform::keys {

inline constexpr char kEsc = 27;
inline constexpr char kEnter = 13;
inline constexpr char kTab = 9;
inline constexpr char kBackspace = 8;

// Scan codes of the extended keys.
inline constexpr int kF1 = 59;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kShiftTab = 15;

inline std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline std::string FunctionKey(int n) { return Extended(kF1 + n - 1); }
inline bool IsExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

// Alt+letter scan codes in keyboard order, indexed by letter - 'a'.
inline constexpr std::array<int, 26> kAltLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

// The extended code of Alt+letter (either case), or "" for anything else.
inline std::string AltLetter(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return {};
  return Extended(kAltLetterScan[static_cast<std::size_t>(letter - 'a')]);
}

// The letter ('a'..'z') of an Alt+letter code, or 0.
inline char LetterOfAlt(const std::string& key) {
  if (!IsExtended(key)) return 0;
  for (std::size_t i = 0; i < kAltLetterScan.size(); ++i) {
    if (kAltLetterScan[i] == static_cast<unsigned char>(key[1])) return static_cast<char>('a' + i);
  }
  return 0;
}

}  // namespace lk::platform::keys
