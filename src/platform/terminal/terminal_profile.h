// Everything the terminal host needs to know about one terminal, read once at
// start from terminfo (through ncursesw's setupterm, tigetstr, tigetnum and
// tigetflag; curses' own screen output is not used) and from the environment:
// the cell output's capabilities, the key strings for the decoder, and the
// strings that take the terminal over and give it back.
//
// Taking over: the alternate screen, keypad transmit mode (so the keys send
// the strings terminfo lists), auto margins off where the terminal can say so,
// xterm mouse reporting with any-motion tracking and SGR encoding (1000, 1002,
// 1003, 1006: terminfo alone does not ask for motion), the cursor hidden.
// Giving back undoes all of it in the reverse order; it is one prebuilt string
// so that a signal handler can send it with a single write.
//
// A child program (the DOS shell, an editor that is killed) can leave modes
// set that would garble the next screen and the sysop's own shell: the reset
// puts back each one a child can set, whoever set it: mouse reporting of every
// kind and focus reports, bracketed paste, attributes, the character sets,
// origin mode, the scroll region, insert mode, autowrap, the keypad and
// cursor keys, the cursor shown. It uses terminfo's string where it has one
// and the standard sequence where not; it moves nothing on the screen but the
// cursor (the scroll region and origin mode send it home). The give-back
// starts with it, so it also runs at every end of the program, and the
// take-back after a child sends it before taking the terminal again.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_encoding.h"
#include "platform/terminal/key_decoder.h"

namespace lk::platform {

// The environment variables that decide how the terminal is driven.
struct TerminalEnvironment {
  std::string term;
  std::string colorterm;
  std::string lc_all;
  std::string lc_ctype;
  std::string lang;
  std::string no_color;  // NO_COLOR: set and not empty, the sysop wants no colour
  std::string escdelay;  // ESCDELAY: the Esc key's window in milliseconds
};

// The terminfo strings the take-over and the give-back are built from, with
// padding already removed; empty where the terminal lacks one.
struct ModeStrings {
  std::string enter_ca;        // smcup
  std::string exit_ca;         // rmcup
  std::string keypad_on;       // smkx
  std::string keypad_off;      // rmkx
  std::string margins_off;     // rmam
  std::string margins_on;      // smam
  std::string enable_acs;      // enacs
  std::string attributes_off;  // sgr0
  std::string acs_off;         // rmacs
  std::string cursor_hide;     // civis
  std::string cursor_show;     // cnorm
  std::string insert_off;      // rmir
  std::string paste_off;       // BD (an extended capability)
  std::string scroll_region;   // csr, only to know the terminal has one
};

struct TerminalProfile {
  TerminalCaps caps;
  std::vector<KeyString> keys;
  std::string enter;
  std::string leave;
  std::string reset;        // what a child can leave set, put back
  std::string ring = "\a";  // the bell
  int rows = 25;            // terminfo's idea of the size, for when the tty cannot tell
  int cols = 80;
};

// Reads terminfo for env.term; nothing when terminfo does not know the
// terminal or it cannot address the cursor (then there is no screen to keep).
std::optional<TerminalProfile> LoadTerminalProfile(const TerminalEnvironment& env, int fd);

// Why LoadTerminalProfile gives nothing, for the sysop: "TERM is not set",
// "TERM=foo is not known to terminfo", "TERM=dumb cannot place the cursor";
// empty when it gives a profile.
std::string NoProfileCause(const TerminalEnvironment& env, int fd);

// The first set of LC_ALL, LC_CTYPE and LANG names a UTF-8 character set.
bool LocaleIsUtf8(const TerminalEnvironment& env);
// Direct colour where COLORTERM or terminfo (RGB, Tc, 2^24 colours) says so.
// NO_COLOR (any value but empty) overrides all of it with monochrome, where
// bold and reverse video keep bars, highlights and buttons apart.
ColorMode ChooseColorMode(int colors, bool direct_flag, std::string_view colorterm);
// acsc is pairs of (VT100 letter, the terminal's byte for it).
std::array<char, 128> ParseAcsc(std::string_view acsc);
// terminfo delays ("$<5>", "$<2*/>") are for tputs; written raw they would show.
std::string StripPadding(std::string_view capability);
std::string EnterSequence(const ModeStrings& m);
std::string ResetSequence(const ModeStrings& m);
// The reset, then the alternate screen left.
std::string LeaveSequence(const ModeStrings& m);

}  // namespace lk::platform
