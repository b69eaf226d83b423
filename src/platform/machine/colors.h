// The sixteen text colours of the DOS screen, in DOS order, so that a call
// says which colour it means: SetColor(kYellow, kBlue), not SetColor(14, 1).
// Values 0-7 serve as backgrounds too; 16 added to a foreground makes it blink.
#pragma once

namespace lk::platform {

enum Color : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

inline constexpr int kBlink = 16;

// A foreground on a background.
struct Colors {
  int fore = kWhite;
  int back = kBlack;
};

}  // namespace lk::platform
