/*
 * Builds a TerminalProfile from the environment and the terminal's terminfo entry: the strings
 * that take, reset and give back the terminal, its display abilities and its key sequences.
 * LoadTerminalProfile makes an entry current with setupterm, the readers query that current entry,
 * and plain string functions assemble the results. Capability reads therefore belong between a
 * successful setupterm and del_curterm. NoProfileCause repeats the same checks to put a refusal
 * into words.
 */
#include "platform/terminal/terminal_profile.h"

#include <algorithm>
#include <cctype>

#include "platform/machine/keys.h"

// curses.h and term.h define many short macros (one per capability name);
// they stay in this file, and nothing below uses such names.
#include <curses.h>
#include <term.h>

namespace lk::platform {

namespace {

// Press and release, then drags, then any motion: a terminal that lacks a later mode keeps the
// earlier one. 1006 sends coordinates as decimal numbers, so they are not bounded by what one byte
// holds.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
// Every mouse mode and encoding a child may have asked for (X10, normal,
// highlight, button and any motion; UTF-8, SGR and urxvt coordinates), and
// focus reports: the next reader would get them as keys.
constexpr std::string_view kMouseOff =
    "\x1b[?1006l\x1b[?1015l\x1b[?1005l\x1b[?1004l\x1b[?1003l\x1b[?1002l\x1b[?1001l"
    "\x1b[?1000l\x1b[?9l";
constexpr std::string_view kPlainAttributes = "\x1b[0m";
// Standard sequences for modes terminfo has no string for.
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kAsciiInG0 = "\x1b(B\x0f";  // G0 is ASCII, and G0 is in use
constexpr std::string_view kOriginOff = "\x1b[?6l";
constexpr std::string_view kWholeScreenScrolls = "\x1b[r";
constexpr std::string_view kInsertOff = "\x1b[4l";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";
constexpr std::string_view kCursorKeysNormal = "\x1b[?1l";
constexpr std::string_view kKeypadNumeric = "\x1b>";
constexpr std::string_view kCursorShown = "\x1b[?25h";

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, so bytes above 127 pass through unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The string capability, without padding; empty when the terminal lacks it.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  // terminfo marks a name that is not a string capability with (char*)-1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  // The copy outlives the entry, which del_curterm frees.
  return StripPadding(value);
}

// tigetflag gives -1 for a name that is no boolean capability and 0 for an absent one; both count
// as unset.
bool Flag(const char* name) { return tigetflag(name) > 0; }

ModeStrings ReadModeStrings() {
  ModeStrings m;
  m.enter_ca = Capability("smcup");
  m.exit_ca = Capability("rmcup");
  m.keypad_on = Capability("smkx");
  m.keypad_off = Capability("rmkx");
  m.margins_off = Capability("rmam");
  m.margins_on = Capability("smam");
  m.enable_acs = Capability("enacs");
  m.attributes_off = Capability("sgr0");
  m.acs_off = Capability("rmacs");
  m.cursor_hide = Capability("civis");
  m.cursor_show = Capability("cnorm");
  m.insert_off = Capability("rmir");
  m.paste_off = Capability("BD");
  m.scroll_region = Capability("csr");
  return m;
}

TerminalCaps ReadCaps(const TerminalEnvironment& env, const ModeStrings& m) {
  TerminalCaps caps;
  caps.utf8 = LocaleIsUtf8(env);
  const bool direct = Flag("RGB") || Flag("Tc");
  caps.color = env.no_color.empty() ? ChooseColorMode(tigetnum("colors"), direct, env.colorterm)
                                    : ColorMode::kMono;
  caps.acs = ParseAcsc(Capability("acsc"));
  caps.acs_on = Capability("smacs");
  caps.acs_off = m.acs_off;
  if (caps.acs_off.empty()) caps.acs_on.clear();  // never enter a set we cannot leave
  caps.cursor_hide = m.cursor_hide;
  caps.cursor_show = m.cursor_show;
  if (std::string clear_all = Capability("clear"); !clear_all.empty()) caps.erase_all = clear_all;
  // With automatic margins and no xenl, a character in the bottom right cell wraps at once and
  // scrolls the screen. Where rmam exists, EnterSequence turns wrapping off and the cell can be
  // used.
  caps.avoid_last_cell = Flag("am") && !Flag("xenl") && m.margins_off.empty();
  return caps;
}

// Terminfo's key strings are those sent in keypad-transmit mode, which EnterSequence turns on
// through smkx.
std::vector<KeyString> ReadKeys() {
  std::vector<KeyString> out;
  for (const TerminfoKey& k : kTerminfoKeys) {
    std::string bytes = Capability(k.capability);
    if (!bytes.empty()) out.push_back({std::move(bytes), keys::Extended(k.scan)});
  }
  return out;
}

}  // namespace

std::string NoProfileCause(const TerminalEnvironment& env, int fd) {
  if (env.term.empty()) return "TERM is not set";
  // Given a status pointer, setupterm returns its failure; with a null one it would print a
  // message and exit.
  int status = 0;
  if (setupterm(env.term.c_str(), fd, &status) != OK) {
    return "TERM=" + env.term + " is not known to terminfo";
  }
  const bool addressable = !Capability("cup").empty();
  del_curterm(cur_term);
  return addressable ? std::string() : "TERM=" + env.term + " cannot place the cursor";
}

// The first non-empty variable decides alone: LC_ALL=C with LANG=en_US.UTF-8 gives false.
bool LocaleIsUtf8(const TerminalEnvironment& env) {
  for (const std::string* v : {&env.lc_all, &env.lc_ctype, &env.lang}) {
    if (v->empty()) continue;
    const std::string lower = Lower(*v);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

// COLORTERM or the direct flag outranks the count. A count of 256 gives k16, and an absent one,
// which tigetnum reports as -1, gives kMono.
ColorMode ChooseColorMode(int colors, bool direct_flag, std::string_view colorterm) {
  const std::string ct = Lower(colorterm);
  if (ct == "truecolor" || ct == "24bit" || direct_flag || colors >= (1 << 24)) {
    return ColorMode::kTrue;
  }
  if (colors >= 16) return ColorMode::k16;
  if (colors >= 8) return ColorMode::k8;
  return ColorMode::kMono;
}

// Pairs of a letter and the terminal's own character: "lkqj" sets out['l'] to 'k' and out['q'] to
// 'j'. Unlisted letters stay 0, and an odd last byte is dropped.
std::array<char, 128> ParseAcsc(std::string_view acsc) {
  std::array<char, 128> out{};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(acsc[i]);
    if (letter < out.size()) out[letter] = acsc[i + 1];
  }
  return out;
}

// The host sends these strings with write, not tputs, so delay marks would reach the terminal as
// text. "a$<5/>b" becomes "ab"; a "$<" that is never closed stays as it is.
std::string StripPadding(std::string_view capability) {
  std::string out;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      const std::size_t end = capability.find('>', i + 2);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out.push_back(capability[i]);
  }
  return out;
}

std::string EnterSequence(const ModeStrings& m) {
  std::string out = m.enter_ca;
  out += m.enable_acs;
  out += m.keypad_on;
  out += m.margins_off;
  out += kMouseOn;
  out += m.cursor_hide;
  return out;
}

namespace {

// The view may point into the capability, so that string must outlive its use.
std::string_view Or(const std::string& capability, std::string_view standard) {
  return capability.empty() ? standard : std::string_view(capability);
}

}  // namespace

// Also sent alone after a child program, so it leaves the choice of screen untouched. Resetting
// origin mode or the scroll region homes the cursor; a caller that cares must place it afterwards.
std::string ResetSequence(const ModeStrings& m) {
  std::string out(kMouseOff);
  out += Or(m.paste_off, kPasteOff);
  out += Or(m.attributes_off, kPlainAttributes);
  out += m.acs_off;
  out += kAsciiInG0;
  out += kOriginOff;
  // A terminal without a scroll region has none to reset.
  if (!m.scroll_region.empty()) out += kWholeScreenScrolls;
  out += Or(m.insert_off, kInsertOff);
  out += Or(m.margins_on, kAutowrapOn);
  // Some terminals' rmkx sets the keypad alone; the cursor keys go with it.
  out += m.keypad_off;
  if (m.keypad_off.find(kCursorKeysNormal) == std::string::npos) out += kCursorKeysNormal;
  if (m.keypad_off.empty()) out += kKeypadNumeric;
  out += Or(m.cursor_show, kCursorShown);
  return out;
}

// The screen switch comes last, so the homed cursor is the alternate screen's.
std::string LeaveSequence(const ModeStrings& m) { return ResetSequence(m) + m.exit_ca; }

std::optional<TerminalProfile> LoadTerminalProfile(const TerminalEnvironment& env, int fd) {
  if (env.term.empty()) return std::nullopt;
  int status = 0;
  if (setupterm(env.term.c_str(), fd, &status) != OK) return std::nullopt;
  std::optional<TerminalProfile> profile;
  if (!Capability("cup").empty()) {
    const ModeStrings m = ReadModeStrings();
    profile.emplace();
    profile->caps = ReadCaps(env, m);
    profile->keys = ReadKeys();
    profile->enter = EnterSequence(m);
    profile->leave = LeaveSequence(m);
    profile->reset = ResetSequence(m);
    if (std::string ring = Capability("bel"); !ring.empty()) profile->ring = ring;
    // An absent size is negative and becomes 0, which QueryLayout replaces with the default screen
    // size.
    profile->rows = std::max(tigetnum("lines"), 0);
    profile->cols = std::max(tigetnum("cols"), 0);
  }
  del_curterm(cur_term);
  return profile;
}

}  // namespace lk::platform
