// The terminal input decoder over any bytes in any pieces at any times. The
// first byte picks the terminal (UTF-8 or not, with or without a console's
// own key strings); then each piece is a length byte, a pause byte (in
// milliseconds) and that many bytes. Whatever arrives: every event is a key
// in DOS form (one byte, or a zero byte and a scan code), a mouse state in
// terminal cells from 1 up or one notch of the wheel; nothing is left waiting once the Esc time has
// passed; and the same bytes in one piece give the same keys as byte by byte
// or in the given pieces when no pause breaks them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/machine/keys.h"
#include "platform/terminal/key_decoder.h"

namespace {

using lk::platform::InputEvent;
using lk::platform::KeyDecoder;
using lk::platform::KeyString;

std::vector<KeyString> Table(int choice) {
  if (choice == 0) return {};
  return {
      {"\x1b[[A", lk::platform::keys::FunctionKey(1)},
      {"\x1b[[E", lk::platform::keys::FunctionKey(5)},
      {"\x1b[1~", lk::platform::keys::Extended(lk::platform::keys::kHome)},
      {"\x1bOA", lk::platform::keys::Extended(lk::platform::keys::kUp)},
      {"\x08", lk::platform::keys::Extended(lk::platform::keys::kLeft)},
  };
}

void CheckEvents(const std::vector<InputEvent>& events, const std::string& shown) {
  for (const InputEvent& e : events) {
    if (e.wheel != 0) {
      LK_FUZZ_CHECK(e.key.empty() && !e.mouse && (e.wheel == 1 || e.wheel == -1), shown);
      continue;
    }
    if (e.mouse) {
      LK_FUZZ_CHECK(e.key.empty(), shown);
      LK_FUZZ_CHECK(e.mouse->row >= 1 && e.mouse->col >= 1, shown);
      continue;
    }
    LK_FUZZ_CHECK(e.key.size() == 1 || lk::platform::keys::IsExtended(e.key), shown);
  }
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (e.wheel != 0) {
      out += "W" + std::to_string(e.wheel) + " ";
    } else if (e.mouse) {
      out += "M" + std::to_string(e.mouse->row) + "," + std::to_string(e.mouse->col) +
             (e.mouse->left ? "L" : "") + (e.mouse->right ? "R" : "") + " ";
    } else {
      out += lk::fuzz::Shown(e.key) + " ";
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string shown =
      lk::fuzz::Shown(std::string_view(reinterpret_cast<const char*>(data), size));
  const int choice = data[0];
  KeyDecoder pieces(Table(choice & 1), (choice & 2) == 0);
  std::vector<InputEvent> events;
  std::string all;
  bool paused = false;
  double now = 0;
  for (std::size_t at = 1; at + 2 <= size;) {
    const std::size_t length = data[at];
    const double pause = data[at + 1] / 1000.0;
    at += 2;
    const std::size_t take = std::min(length, size - at);
    now += pause;
    paused = paused || (pause >= KeyDecoder::kDefaultEscapeWindow && !all.empty());
    const std::string piece(reinterpret_cast<const char*>(data + at), take);
    pieces.Feed(piece, now, events);
    all += piece;
    at += take;
  }
  pieces.Expire(now + 1, events);
  CheckEvents(events, shown);
  LK_FUZZ_CHECK(!pieces.Deadline(), shown);

  // Without a pause the pieces make no difference: byte by byte, all at once.
  if (!paused) {
    KeyDecoder whole(Table(choice & 1), (choice & 2) == 0);
    KeyDecoder bytes(Table(choice & 1), (choice & 2) == 0);
    std::vector<InputEvent> at_once;
    std::vector<InputEvent> one_by_one;
    whole.Feed(all, 0, at_once);
    whole.Expire(1, at_once);
    for (char c : all) bytes.Feed(std::string(1, c), 0, one_by_one);
    bytes.Expire(1, one_by_one);
    LK_FUZZ_CHECK(
        Describe(at_once) == Describe(one_by_one),
        shown + "\n  at once: " + Describe(at_once) + "\n  by byte: " + Describe(one_by_one));
    LK_FUZZ_CHECK(Describe(at_once) == Describe(events),
                  shown + "\n  at once: " + Describe(at_once) + "\n  pieces: " + Describe(events));
  }
  return 0;
}
