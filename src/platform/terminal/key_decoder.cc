#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"

namespace lk::platform {

namespace {

constexpr char kEscByte = '\x1b';

// The PC scan codes of an extended key alone and with Shift, Ctrl or Alt held;
// the BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
struct ModifiedScan {
  int plain, shift, ctrl, alt;
};

enum KeyId { kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn, kF1 };
constexpr int kF11 = kF1 + 10;

constexpr std::array<ModifiedScan, kF11 + 2> kModifiedScans = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {77, 77, 116, 157}, {75, 75, 115, 155},
    {71, 71, 119, 151},   {79, 79, 117, 159},   {82, 82, 146, 162}, {83, 83, 147, 163},
    {73, 73, 132, 153},   {81, 81, 118, 161},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},  {64, 89, 99, 109},
    {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// Mouse report codes: Shift, Alt and Ctrl add these bits; the wheel's two
// directions are buttons 64 and 65.
constexpr int kMouseModifiers = 4 | 8 | 16;
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;

// "CSI n ~" keys by their number n.
struct TildeKey {
  int number;
  int id;
};
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, kHome},    {2, kIns},     {3, kDel},     {4, kEnd},     {5, kPgUp},
    {6, kPgDn},    {7, kHome},    {8, kEnd},     {11, kF1},     {12, kF1 + 1},
    {13, kF1 + 2}, {14, kF1 + 3}, {15, kF1 + 4}, {17, kF1 + 5}, {18, kF1 + 6},
    {19, kF1 + 7}, {20, kF1 + 8}, {21, kF1 + 9}, {23, kF11},    {24, kF11 + 1},
}};

// Keys named by the final byte of a CSI or SS3 sequence.
int FinalKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF1 + 1;
    case 'R':
      return kF1 + 2;
    case 'S':
      return kF1 + 3;
    default:
      return -1;
  }
}

// The xterm modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
InputEvent ExtendedKey(int id, int modifier) {
  const ModifiedScan& s = kModifiedScans[static_cast<std::size_t>(id)];
  const int bits = std::max(modifier - 1, 0);
  const int scan = (bits & 10) ? s.alt : (bits & 4) ? s.ctrl : (bits & 1) ? s.shift : s.plain;
  return InputEvent{keys::Extended(scan), {}};
}

InputEvent KeyEvent(std::string key) { return InputEvent{std::move(key), {}}; }

struct Params {
  std::vector<int> values;
  char leader = 0;
};

// Parameters "1;5" of a CSI body; missing ones are 0.
Params ParseParams(std::string_view body) {
  Params p;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    p.leader = body[0];
    body.remove_prefix(1);
  }
  p.values.push_back(0);
  for (char c : body) {
    if (c == ';' || c == ':') {
      p.values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      p.values.back() = std::min(p.values.back() * 10 + (c - '0'), 100000);
    }
  }
  return p;
}

int ParamOr(const Params& p, std::size_t i, int fallback) {
  return i < p.values.size() && p.values[i] != 0 ? p.values[i] : fallback;
}

// Application keypad keys of SS3: Enter and the digit and operator keys.
std::optional<std::string> KeypadKey(char final) {
  if (final == 'M') return std::string(1, keys::kEnter);
  constexpr std::string_view kPad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') return std::string(1, kPad[final - 'j']);
  return std::nullopt;
}

// Length of the UTF-8 sequence a lead byte starts, or 0 for a byte that
// cannot start one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The key of a plain byte below 128 other than ESC.
std::string AsciiKey(unsigned char b) {
  switch (b) {
    case '\r':
    case '\n':
      return std::string(1, keys::kEnter);
    case 0x7F:
    case 0x08:
      return std::string(1, keys::kBackspace);
    case 0x00:
      return keys::Extended(3);  // Ctrl+@ on a PC keyboard
    default:
      return std::string(1, static_cast<char>(b));
  }
}

// A character that exists in code page 437 above 127 becomes that byte; the
// code page's symbols for control bytes are not typed as controls.
std::optional<InputEvent> CodePointKey(char32_t cp) {
  const int b = cp437_detail::ByteForCodePoint(cp);
  if (b < 0x80) return std::nullopt;
  return KeyEvent(std::string(1, static_cast<char>(b)));
}

}  // namespace

double KeyDecoder::EscapeWindowFrom(std::string_view escdelay) {
  int ms = 0;
  const char* end = escdelay.data() + escdelay.size();
  const auto [at, error] = std::from_chars(escdelay.data(), end, ms);
  if (escdelay.empty() || error != std::errc() || at != end || ms < 0) {
    return kDefaultEscapeWindow;
  }
  return ms / 1000.0;
}

KeyDecoder::KeyDecoder(std::vector<KeyString> table, bool utf8, double escape_window)
    : utf8_(utf8), escape_window_(std::max(escape_window, 0.0)) {
  for (KeyString& k : table) {
    if (k.bytes.size() >= 2 && k.bytes[0] == kEscByte && !k.key.empty()) {
      table_.push_back(std::move(k));
    }
  }
}

void KeyDecoder::Feed(std::string_view bytes, double arrived_after, double now,
                      std::vector<InputEvent>& out) {
  Expire(std::min(arrived_after, now), out);
  pending_.append(bytes);
  // What stays pending waits its window from the latest the bytes can
  // have come.
  last_byte_at_ = now;
  Drain(false, out);
}

void KeyDecoder::Expire(double now, std::vector<InputEvent>& out) {
  if (now < last_byte_at_ + escape_window_) return;
  // A pause ends a sequence that was broken off; what follows is read afresh.
  skipping_ = false;
  if (!pending_.empty()) Drain(true, out);
}

std::optional<double> KeyDecoder::Deadline() const {
  if (pending_.empty() && !skipping_) return std::nullopt;
  return last_byte_at_ + escape_window_;
}

void KeyDecoder::Reset() {
  skipping_ = false;
  pending_.clear();
  left_ = false;
  right_ = false;
}

void KeyDecoder::Drain(bool timed_out, std::vector<InputEvent>& out) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const Step step = Next(std::string_view(pending_).substr(at), timed_out);
    if (step.status == Status::kNeedMore) break;
    if (step.event) out.push_back(*step.event);
    at += std::max<std::size_t>(step.used, 1);
  }
  pending_.erase(0, at);
}

KeyDecoder::Step KeyDecoder::Next(std::string_view buf, bool timed_out) {
  if (skipping_) return SkipOverlong(buf, timed_out);
  const auto b = static_cast<unsigned char>(buf[0]);
  if (b == kEscByte) return Escape(buf, timed_out);
  if (b < 0x80) return Done(1, KeyEvent(AsciiKey(b)));
  return Character(buf, timed_out);
}

KeyDecoder::Step KeyDecoder::Escape(std::string_view buf, bool timed_out) {
  bool may_extend = false;
  Step known = FromTable(buf, may_extend);
  if (may_extend && !timed_out) return NeedMore();
  if (known.used > 0) return known;
  if (buf.size() == 1) {
    if (timed_out) return Done(1, KeyEvent(std::string(1, keys::kEsc)));
    return NeedMore();
  }
  const char second = buf[1];
  Step step;
  if (second == '[') {
    step = Csi(buf);
  } else if (second == 'O') {
    step = Ss3(buf);
  } else if (second == kEscByte) {
    return Done(1, KeyEvent(std::string(1, keys::kEsc)));
  } else {
    // Alt+letter; Alt with anything else has no PC key code.
    const std::string alt = keys::AltLetter(second);
    return Done(2, alt.empty() ? std::nullopt : std::optional(KeyEvent(alt)));
  }
  if (step.status == Status::kNeedMore && timed_out) {
    // ESC O alone was Alt+O typed quickly; any other broken-off sequence goes.
    if (buf.size() == 2 && second == 'O') return Done(2, KeyEvent(keys::AltLetter('O')));
    return Done(buf.size());
  }
  return step;
}

KeyDecoder::Step KeyDecoder::FromTable(std::string_view buf, bool& may_extend) const {
  Step best;
  for (const KeyString& k : table_) {
    if (k.bytes.size() > buf.size()) {
      may_extend = may_extend || k.bytes.starts_with(buf);
    } else if (buf.starts_with(k.bytes) && k.bytes.size() > best.used) {
      best = Done(k.bytes.size(), KeyEvent(k.key));
    }
  }
  return best;
}

KeyDecoder::Step KeyDecoder::Csi(std::string_view buf) {
  if (buf.size() < 3) return NeedMore();
  if (buf[2] == 'M') return X10Mouse(buf);
  for (std::size_t i = 2; i < buf.size() && i < kMaxSequence; ++i) {
    const auto c = static_cast<unsigned char>(buf[i]);
    if (c >= 0x40 && c <= 0x7E) {
      const Params p = ParseParams(buf.substr(2, i - 2));
      const char final = static_cast<char>(c);
      Step done = Done(i + 1);
      if (p.leader == '<' && (final == 'M' || final == 'm')) {
        done.event = Mouse(ParamOr(p, 0, 0), ParamOr(p, 1, 0), ParamOr(p, 2, 0), final == 'm');
      } else if (p.leader != 0) {
        // private replies (e.g. to queries) are not keys
      } else if (final == '~') {
        const int n = ParamOr(p, 0, 0);
        for (const TildeKey& t : kTildeKeys) {
          if (t.number == n) done.event = ExtendedKey(t.id, ParamOr(p, 1, 1));
        }
      } else if (final == 'Z') {
        done.event = KeyEvent(keys::Extended(keys::kShiftTab));
      } else if (const int id = FinalKey(final); id >= 0) {
        done.event = ExtendedKey(id, ParamOr(p, 1, 1));
      }
      return done;
    }
    // Anything but parameter and intermediate bytes breaks the sequence off;
    // the byte itself is read afresh.
    if (c < 0x20 || c > 0x3F) return Done(i);
  }
  return buf.size() >= kMaxSequence ? Overlong() : NeedMore();
}

KeyDecoder::Step KeyDecoder::Ss3(std::string_view buf) {
  for (std::size_t i = 2; i < buf.size() && i < kMaxSequence; ++i) {
    const auto c = static_cast<unsigned char>(buf[i]);
    if ((c >= '0' && c <= '9') || c == ';') continue;
    if (c < 0x40 || c > 0x7E) return Done(i);
    const char final = static_cast<char>(c);
    const Params p = ParseParams(buf.substr(2, i - 2));
    Step done = Done(i + 1);
    if (const int id = FinalKey(final); id >= 0) {
      done.event = ExtendedKey(id, p.values.back() == 0 ? 1 : p.values.back());
    } else if (auto pad = KeypadKey(final)) {
      done.event = KeyEvent(*pad);
    }
    return done;
  }
  return buf.size() >= kMaxSequence ? Overlong() : NeedMore();
}

KeyDecoder::Step KeyDecoder::Overlong() {
  skipping_ = true;
  return Done(kMaxSequence);
}

// Parameter and intermediate bytes (and the digits of SS3) belong to the
// dropped sequence, a final byte ends it, anything else starts afresh.
KeyDecoder::Step KeyDecoder::SkipOverlong(std::string_view buf, bool timed_out) {
  const auto c = static_cast<unsigned char>(buf[0]);
  if (c >= 0x20 && c <= 0x3F) return Done(1);
  skipping_ = false;
  if (c >= 0x40 && c <= 0x7E) return Done(1);
  return Next(buf, timed_out);
}

KeyDecoder::Step KeyDecoder::X10Mouse(std::string_view buf) {
  if (buf.size() < 6) return NeedMore();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(buf[i]) - 32; };
  const int code = byte(3);
  const int col = byte(4);
  const int row = byte(5);
  Step done = Done(6);
  if (code >= 0 && col > 0 && row > 0) {
    // X10 reports every release as button 3, without saying which.
    const bool release = (code & 3) == 3 && !(code & (32 | 64));
    if (release) {
      left_ = false;
      right_ = false;
      done.event = InputEvent{{}, MouseState{row, col, false, false}};
    } else {
      done.event = Mouse(code, col, row, false);
    }
  }
  return done;
}

std::optional<InputEvent> KeyDecoder::Mouse(int code, int col, int row, bool release) {
  if (col <= 0 || row <= 0) return std::nullopt;
  if (code & 64) {
    // Buttons 64 and 65 are the wheel turned up and down, whatever Shift,
    // Alt or Ctrl add; 66 and 67 (sideways) and motion mean nothing here.
    const int wheel = code & ~kMouseModifiers;
    if (release || (wheel != kWheelUp && wheel != kWheelDown)) return std::nullopt;
    return InputEvent{{}, std::nullopt, wheel == kWheelUp ? -1 : 1};
  }
  const int button = code & 3;
  if (code & 32) {
    // Motion with no button held corrects a release that went missing.
    if (button == 3) left_ = right_ = false;
  } else if (button == 1) {
    return std::nullopt;  // the middle button has no meaning here
  } else if (button == 0) {
    left_ = !release;
  } else if (button == 2) {
    right_ = !release;
  }
  return InputEvent{{}, MouseState{row, col, left_, right_}};
}

KeyDecoder::Step KeyDecoder::Character(std::string_view buf, bool timed_out) const {
  const auto lead = static_cast<unsigned char>(buf[0]);
  if (!utf8_) return Done(1, CodePointKey(lead));
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return Done(1);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= buf.size()) {
      return timed_out ? Done(buf.size()) : NeedMore();
    }
    if ((static_cast<unsigned char>(buf[i]) & 0xC0) != 0x80) return Done(i);
  }
  std::size_t at = 0;
  const char32_t cp = cp437_detail::DecodeUtf8(buf.substr(0, length), at);
  if (cp == 0xFFFFFFFF) return Done(length);
  return Done(length, CodePointKey(cp));
}

}  // namespace lk::platform
