/*
 * Paints a fixed test picture once, then loops on input, rewriting the key and mouse rows only
 * when something has changed. RunProofScreen owns the one ProofState, which TakeInput updates and
 * DrawInput turns into text. The clock runs apart from that loop: a tick handler repaints it over
 * the top bar. DrawStatic blanks the whole screen, so it has to run before the input rows and the
 * clock are drawn.
 */
#include "platform_check/check_screen.h"

#include <deque>
#include <string>

#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"

namespace lk::platform {

namespace {

constexpr std::uint8_t kBar = 0x1F;
constexpr std::uint8_t kText = 0x07;
constexpr std::uint8_t kFrame = 0x0B;
constexpr int kGridRow = 4;  // first row of the code page and of the colours
// The 32 glyphs of a row fill columns 4 to 35, which leaves one blank column inside each side of
// the frame at 2 and 37.
constexpr int kGlyphCol = 4;
constexpr int kColourCol = 44;
constexpr std::size_t kRecentKeys = 10;

struct ProofState {
  int keys = 0;
  int mice = 0;
  // Any other key sets this back to 0; a pass without a key leaves it alone.
  int escapes_in_a_row = 0;
  std::deque<std::string> recent;
  MouseState mouse;
};

// A key as DOS code numbers: "0;59" for an extended key, "97" for 'a'.
std::string KeyCode(const std::string& key) {
  // The key must not be empty. The cast keeps codes above 127 from coming out negative where char
  // is signed.
  if (keys::IsExtended(key)) return "0;" + std::to_string(static_cast<unsigned char>(key[1]));
  return std::to_string(static_cast<unsigned char>(key[0]));
}

// Blanks the full row first, so a shorter text leaves no tail of the longer one before it.
void Line(Screen& s, int row, const std::string& text, std::uint8_t attr = kText) {
  s.Fill(row, 1, row, kScreenCols, ' ', attr);
  s.PutText(row, 1, text, attr);
}

void DrawCodePage(Screen& s) {
  s.Put(kGridRow - 1, 2, "╔"_cp437[0], kFrame);
  s.Fill(kGridRow - 1, 3, kGridRow - 1, 36, "═"_cp437[0], kFrame);
  s.Put(kGridRow - 1, 37, "╗"_cp437[0], kFrame);
  s.PutText(kGridRow - 1, 4, " Code page 437 ", kFrame);
  for (int r = 0; r < 8; ++r) {
    s.Put(kGridRow + r, 2, "║"_cp437[0], kFrame);
    s.Put(kGridRow + r, 37, "║"_cp437[0], kFrame);
    // The cell's place is its code: row 2, column 1 gives 2 * 32 + 1 = 65, the letter A.
    for (int c = 0; c < 32; ++c)
      s.Put(kGridRow + r, kGlyphCol + c, static_cast<std::uint8_t>(r * 32 + c), kText);
  }
  s.Put(kGridRow + 8, 2, "╚"_cp437[0], kFrame);
  s.Fill(kGridRow + 8, 3, kGridRow + 8, 36, "═"_cp437[0], kFrame);
  s.Put(kGridRow + 8, 37, "╝"_cp437[0], kFrame);
}

void DrawColours(Screen& s) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  s.PutText(kGridRow - 1, kColourCol - 4, "fg", kText);
  for (int fore = 0; fore < 16; ++fore) {
    s.Put(kGridRow - 1, kColourCol + 2 * fore, static_cast<std::uint8_t>(kHex[fore]), kText);
  }
  for (int back = 0; back < 8; ++back) {
    s.PutText(kGridRow + back, kColourCol - 4, "b" + std::string(1, kHex[back]), kText);
    for (int fore = 0; fore < 16; ++fore) {
      const std::uint8_t attr = MakeAttributeByte(fore, back);
      s.PutText(kGridRow + back, kColourCol + 2 * fore, "Xx", attr);
    }
  }
}

void DrawStatic(Screen& s) {
  s.Fill(1, 1, kScreenRows, kScreenCols, ' ', kText);
  Line(s, 1, " Lanternkit platform check", kBar);
  DrawCodePage(s);
  DrawColours(s);
  Line(s, 14,
       std::string(" Blocks: ") + std::string("░▒▓█▀▄▌▐"_cp437) +
           "   Lines: " + std::string("┌─┬┐│├┼┤└┴┘ ╔═╦╗║╠╬╣╚╩╝"_cp437));
  Line(s, 15, " Blinking: ");
  // Bit 7 of the attribute asks for blinking: 0x8E is foreground 14 on background 0, and 0xCF is
  // 15 on 4.
  s.PutText(15, 12, "BLINK", 0x8E);
  s.PutText(15, 19, "blink", 0xCF);
  Line(s, 22, " Esc twice ends.");
  Line(s, kScreenRows, " Lanternkit  " + std::string("│"_cp437) + "  Esc Esc ends", kBar);
}

void DrawInput(Screen& s, const ProofState& st) {
  Line(s, 17, " Keys received: " + std::to_string(st.keys));
  Line(s, 18, " Last key: " + (st.recent.empty() ? std::string("none") : st.recent.back()));
  std::string recent = " Recent:";
  for (const std::string& k : st.recent) recent += " " + k;
  Line(s, 19, recent);
  const MouseState& m = st.mouse;
  Line(s, 20,
       " Mouse: row " + std::to_string(m.row) + " col " + std::to_string(m.col) +
           (m.left ? " left down" : " left up") + (m.right ? " right down" : " right up") +
           " (changes: " + std::to_string(st.mice) + ")");
}

void DrawClock(Machine& machine) { machine.screen().PutText(1, 71, machine.TimeText(), kBar); }

// Takes what input there is; true when the second Esc in a row came.
bool TakeInput(Machine& machine, ProofState& st) {
  const std::string key = machine.InKey();
  bool changed = false;
  if (!key.empty()) {
    ++st.keys;
    st.recent.push_back(KeyCode(key));
    if (st.recent.size() > kRecentKeys) st.recent.pop_front();
    // Esc, a, Esc leaves the count at 1, so the screen stays up.
    st.escapes_in_a_row = key == std::string(1, keys::kEsc) ? st.escapes_in_a_row + 1 : 0;
    changed = true;
  }
  const MouseState m = machine.PollMouse();
  if (!(m == st.mouse)) {
    st.mouse = m;
    ++st.mice;
    changed = true;
  }
  if (changed) DrawInput(machine.screen(), st);
  return st.escapes_in_a_row >= 2;
}

}  // namespace

int RunProofScreen(Machine& machine) {
  if (!machine.host().Interactive()) {
    machine.screen().Print("The platform check needs a terminal.", true);
    return 1;
  }
  ProofState st;
  // Taking the mouse's present state as the start keeps it from being counted as a change on the
  // first pass.
  st.mouse = machine.PollMouse();
  DrawStatic(machine.screen());
  DrawInput(machine.screen(), st);
  DrawClock(machine);
  machine.SetTickHandler([&machine] { DrawClock(machine); });
  while (!TakeInput(machine, st)) {
  }
  // Without this, later ticks would go on painting the clock after the check has returned.
  machine.SetTickHandler(nullptr);
  return 0;
}

}  // namespace lk::platform
