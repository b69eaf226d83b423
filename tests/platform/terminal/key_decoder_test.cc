/*
 * Checks how bytes read from a terminal become key, mouse and wheel events. Most tests are tables:
 * a new decoder is built for each case, the chunks are fed at their stated times, the decoder is
 * asked to settle what still waits, and the events are flattened to short strings for comparison.
 * Time is only ever an argument, so gaps and timeouts are exact and nothing sleeps. Tests about
 * deadlines, late reads, floods and reset drive a decoder directly, since they look at its state
 * between calls.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/machine/keys.h"

namespace lk::platform {
namespace {

// Bytes arriving at a time; the decoder is asked to settle what waits at the
// end, `settle` seconds after the last chunk.
struct Chunk {
  double at;
  std::string bytes;
};

struct Case {
  const char* name;
  std::vector<Chunk> input;
  // A wheel notch reads "W -1" for up and "W 1" for down. An empty list is a real expectation: the
  // input must produce no event at all.
  std::vector<std::string> expected;  // keys as DOS codes "0;59" / "27", mice as "M r,c LR"
  // One second is longer than every escape window used here, so by default nothing is left
  // waiting. A case that wants to see input still pending sets a smaller value, such as 0.01.
  double settle = 1.0;
};

std::string Describe(const InputEvent& e) {
  if (e.mouse) {
    const MouseState& m = *e.mouse;
    return "M " + std::to_string(m.row) + "," + std::to_string(m.col) + " " + (m.left ? "L" : "-") +
           (m.right ? "R" : "-");
  }
  if (e.wheel != 0) return "W " + std::to_string(e.wheel);
  // The cast matters because char may be signed: Alt-Up has code 152 and would otherwise print as
  // a negative number.
  if (keys::IsExtended(e.key)) return "0;" + std::to_string(static_cast<unsigned char>(e.key[1]));
  std::string out;
  // Several bytes in one key are joined by commas, so a single event "27,120" cannot pass for the
  // two events "27" and "120".
  for (char c : e.key)
    out += (out.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(c));
  return out;
}

std::vector<std::string> Run(KeyDecoder& decoder, const Case& c) {
  std::vector<InputEvent> events;
  double last = 0;
  for (const Chunk& chunk : c.input) {
    decoder.Feed(chunk.bytes, chunk.at, events);
    last = chunk.at;
  }
  decoder.Expire(last + c.settle, events);
  std::vector<std::string> out;
  for (const InputEvent& e : events) out.push_back(Describe(e));
  return out;
}

void RunTable(const std::vector<Case>& cases, const std::vector<KeyString>& table = {},
              bool utf8 = true) {
  for (const Case& c : cases) {
    // A decoder per case keeps held buttons and half-read sequences from leaking into the next
    // case.
    KeyDecoder decoder(table, utf8);
    EXPECT_EQ(Run(decoder, c), c.expected) << c.name;
  }
}

TEST(KeyDecoderTest, PlainBytes) {
  RunTable({
      {"letters", {{0, "aZ"}}, {"97", "90"}},
      {"cr and lf are enter", {{0, "\r\n"}}, {"13", "13"}},
      {"tab", {{0, "\t"}}, {"9"}},
      {"del and bs are backspace", {{0, "\x7f\x08"}}, {"8", "8"}},
      {"ctrl letters stay control keys", {{0, "\x01\x1a"}}, {"1", "26"}},
      {"ctrl-@ is the extended code 3", {{0, std::string(1, '\0')}}, {"0;3"}},
  });
}

TEST(KeyDecoderTest, EscapeTiming) {
  // Literals such as "\x1b" "F" are split because a hex escape takes in every hex digit after it.
  // A gap of 0.1 s already counts as too long: the waiting bracket sequence is dropped and "A"
  // arrives as the letter 65. In "esc esc" the second Esc settles the first and then waits for the
  // timeout itself.
  RunTable({
      {"lone esc after the timeout", {{0, "\x1b"}}, {"27"}},
      {"esc not yet settled", {{0, "\x1b"}}, {}, 0.01},
      {"esc letter at once is alt", {{0, "\x1bx"}}, {"0;45"}},
      {"alt capital letter",
       {{0,
         "\x1b"
         "F"}},
       {"0;33"}},
      {"esc then letter later", {{0, "\x1b"}, {0.2, "x"}}, {"27", "120"}},
      {"esc then letter inside the time", {{0, "\x1b"}, {0.01, "x"}}, {"0;45"}},
      {"esc esc is esc then a waiting esc", {{0, "\x1b\x1b"}}, {"27", "27"}},
      {"esc O alone is alt-o", {{0, "\x1bO"}}, {"0;24"}},
      {"esc bracket alone is dropped", {{0, "\x1b["}}, {}},
      {"esc digit is dropped",
       {{0,
         "\x1b"
         "1"}},
       {}},
      {"a sequence split in time", {{0, "\x1b["}, {0.01, "A"}}, {"0;72"}},
      {"split too slowly", {{0, "\x1b["}, {0.1, "A"}}, {"65"}},
  });
}

TEST(KeyDecoderTest, XtermAndVtSequences) {
  // The modifier parameter is one more than a sum of Shift 1, Alt 2 and Ctrl 4. So 5 means Ctrl,
  // and 7 is 1 + 2 + 4, Alt with Ctrl, where the Alt code 152 must win.
  RunTable({
      {"csi arrows", {{0, "\x1b[A\x1b[B\x1b[C\x1b[D"}}, {"0;72", "0;80", "0;77", "0;75"}},
      {"ss3 arrows", {{0, "\x1bOA\x1bOD"}}, {"0;72", "0;75"}},
      {"home end", {{0, "\x1b[H\x1b[F\x1bOH\x1bOF"}}, {"0;71", "0;79", "0;71", "0;79"}},
      {"tilde keys",
       {{0, "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"}},
       {"0;71", "0;82", "0;83", "0;79", "0;73", "0;81"}},
      {"f1-f4 ss3", {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {"0;59", "0;60", "0;61", "0;62"}},
      {"f5-f10 tilde",
       {{0, "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}},
       {"0;63", "0;64", "0;65", "0;66", "0;67", "0;68"}},
      {"vt220 f1", {{0, "\x1b[11~"}}, {"0;59"}},
      {"shift tab", {{0, "\x1b[Z"}}, {"0;15"}},
      {"ctrl arrows", {{0, "\x1b[1;5D\x1b[1;5C"}}, {"0;115", "0;116"}},
      {"shift f1 and ctrl f10", {{0, "\x1b[1;2P\x1b[21;5~"}}, {"0;84", "0;103"}},
      {"alt wins over ctrl", {{0, "\x1b[1;7A"}}, {"0;152"}},
      {"shift arrow is the arrow", {{0, "\x1b[1;2B"}}, {"0;80"}},
      {"modified ss3", {{0, "\x1bO5P"}}, {"0;94"}},
      {"keypad enter and digits", {{0, "\x1bOM\x1bOq\x1bOk"}}, {"13", "49", "43"}},
  });
}

TEST(KeyDecoderTest, UnknownAndBrokenSequencesAreDropped) {
  // The plain letter after a bad sequence shows where dropping stops: it must arrive, and nothing
  // before it may. A control byte that breaks a sequence still counts as a key, hence the 13 for
  // "\r".
  RunTable({
      {"unknown csi", {{0, "\x1b[99~x"}}, {"120"}},
      {"private reply", {{0, "\x1b[?1;2cy"}}, {"121"}},
      {"broken by a control byte", {{0, "\x1b[1\ry"}}, {"13", "121"}},
      {"broken by esc", {{0, "\x1b[1\x1b[A"}}, {"0;72"}},
      {"never finished", {{0, "\x1b[12;"}}, {}},
      {"overlong garbage", {{0, "\x1b[" + std::string(200, '1') + "~z"}}, {"122"}},
      {"unknown ss3", {{0, "\x1bOzq"}}, {"113"}},
  });
}

// A run of parameter bytes too long for any key is dropped up to its final
// byte, however many reads bring it; its digits never arrive as typed keys.
TEST(KeyDecoderTest, OverlongSequencesAreDroppedWhole) {
  const std::string digits(KeyDecoder::kMaxSequence * 3, '1');
  std::vector<Chunk> pieces;
  // Pieces come 1 ms apart but span 0.3 s in all, longer than the default window. The case
  // therefore passes only if each piece restarts the wait.
  for (int i = 0; i < 300; ++i) pieces.push_back({0.001 * i, i == 0 ? "\x1b[" : "12;"});
  pieces.push_back({0.3, "~z"});
  // The last case is 2 bytes of prefix, kMaxSequence - 5 zeros and "1~", which makes kMaxSequence
  // - 1 bytes. Leading zeros leave the parameter at 1, so it is still Home.
  RunTable({
      {"csi in one read", {{0, "\x1b[" + digits + "Ax"}}, {"120"}},
      {"csi over many reads", pieces, {"122"}},
      {"ss3", {{0, "\x1bO" + digits + "Pq"}}, {"113"}},
      {"a control byte ends it and counts", {{0, "\x1b[" + digits + "\ry"}}, {"13", "121"}},
      {"esc ends it and starts a key", {{0, "\x1b[" + digits + "\x1b[A"}}, {"0;72"}},
      {"a pause ends it", {{0, "\x1b[" + digits}, {0.2, "5"}}, {"53"}},
      {"the longest mouse report still counts", {{0, "\x1b[<0;9999;9999M"}}, {"M 9999,9999 L-"}},
      {"just under the limit still counts",
       {{0, "\x1b[" + std::string(KeyDecoder::kMaxSequence - 5, '0') + "1~"}},
       {"0;71"}},
  });
}

// Nothing of a flood stays behind: once the sequence is dropped and its time
// has passed, the decoder waits for nothing.
TEST(KeyDecoderTest, AFloodLeavesNoPendingInput) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b[", 0, events);
  for (int i = 1; i <= 1000; ++i) decoder.Feed(std::string(4096, ';'), 0.001 * i, events);
  EXPECT_TRUE(events.empty());
  // Dropping is itself a waiting state: the final byte has not come, so a deadline must remain
  // until Expire passes it.
  ASSERT_TRUE(decoder.Deadline());
  decoder.Expire(2, events);
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("a", 3, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, "a");
}

TEST(KeyDecoderTest, TerminfoStringsComeFirst) {
  // Read as an ordinary CSI sequence, the console's "\x1b[[A" would end at the second bracket and
  // leave "A" as a typed letter. The table has to match first, and a part of one of its strings
  // has to wait for the rest.
  const std::vector<KeyString> linux_console = {
      {"\x1b[[A", keys::FunctionKey(1)},
      {"\x1b[[E", keys::FunctionKey(5)},
      {"\x1b[1~", keys::Extended(keys::kHome)},
      {"\x08", keys::Extended(keys::kLeft)},  // a control byte keeps its meaning
  };
  RunTable(
      {
          {"console f1", {{0, "\x1b[[A"}}, {"0;59"}},
          {"console f5 in two parts", {{0, "\x1b[["}, {0.01, "E"}}, {"0;63"}},
          {"table home", {{0, "\x1b[1~"}}, {"0;71"}},
          {"fallbacks still work", {{0, "\x1b[A"}}, {"0;72"}},
          {"ctrl-h is backspace", {{0, "\x08"}}, {"8"}},
      },
      linux_console);
}

TEST(KeyDecoderTest, Utf8CharactersBecomeCodePageBytes) {
  // The smiley is glyph 1 in the DOS code page, so passing it on would look like Ctrl-A. A
  // character cut short is dropped without swallowing the byte after it, which is why "b" still
  // arrives.
  RunTable({
      {"e acute", {{0, "\xc3\xa9"}}, {"130"}},
      {"box drawing", {{0, "\xe2\x95\x94"}}, {"201"}},
      {"split character", {{0, "\xc3"}, {0.001, "\xa9"}}, {"130"}},
      {"euro is not in the code page",
       {{0,
         "\xe2\x82\xac"
         "a"}},
       {"97"}},
      {"smiley symbol is not typed as a control", {{0, "\xe2\x98\xba"}}, {}},
      {"stray continuation",
       {{0,
         "\xa9"
         "b"}},
       {"98"}},
      {"broken off character",
       {{0,
         "\xc3"
         "b"}},
       {"98"}},
      {"unfinished at the end", {{0, "\xe2\x95"}}, {}},
  });
  // With UTF-8 off, the single byte E9 is a whole character and gives the same code page byte as
  // the two-byte form above.
  RunTable({{"latin-1 terminal", {{0, "\xe9"}}, {"130"}}}, {}, false);
}

TEST(KeyDecoderTest, MouseReports) {
  // Reports carry column before row, while the expected text has row first: "10;5" becomes "M
  // 5,10". In the button number 32 marks motion, 64 the wheel, and 4, 8 and 16 the modifiers, so
  // 89 is 64 + 16 + 8 + 1, wheel down with Alt and Ctrl. The older X10 form adds 32 to each value:
  // "*" is 42, column 10, and "%" is 37, row 5.
  RunTable({
      {"sgr press and release", {{0, "\x1b[<0;10;5M\x1b[<0;10;5m"}}, {"M 5,10 L-", "M 5,10 --"}},
      {"sgr right button", {{0, "\x1b[<2;1;25M\x1b[<2;1;25m"}}, {"M 25,1 -R", "M 25,1 --"}},
      {"sgr drag keeps the button", {{0, "\x1b[<0;3;3M\x1b[<32;4;3M"}}, {"M 3,3 L-", "M 3,4 L-"}},
      {"sgr motion without buttons", {{0, "\x1b[<35;80;25M"}}, {"M 25,80 --"}},
      {"motion with no button clears a lost release",
       {{0, "\x1b[<0;3;3M\x1b[<35;4;3M"}},
       {"M 3,3 L-", "M 3,4 --"}},
      {"sgr wheel up and down", {{0, "\x1b[<64;5;5M\x1b[<65;5;5M"}}, {"W -1", "W 1"}},
      {"sgr wheel with Shift, Alt or Ctrl", {{0, "\x1b[<68;5;5M\x1b[<89;5;5M"}}, {"W -1", "W 1"}},
      {"sideways wheel ignored", {{0, "\x1b[<66;5;5M\x1b[<67;5;5M"}}, {}},
      {"a wheel release is no notch", {{0, "\x1b[<65;5;5m"}}, {}},
      {"a notch leaves a held button held",
       {{0, "\x1b[<0;3;3M\x1b[<65;3;3M\x1b[<0;3;3m"}},
       {"M 3,3 L-", "W 1", "M 3,3 --"}},
      {"middle ignored", {{0, "\x1b[<1;5;5M"}}, {}},
      {"x10 press and release", {{0, "\x1b[M *%\x1b[M#*%"}}, {"M 5,10 L-", "M 5,10 --"}},
      {"x10 motion", {{0, "\x1b[MC!!"}}, {"M 1,1 --"}},
      {"x10 in pieces", {{0, "\x1b[M "}, {0.005, "*%"}}, {"M 5,10 L-"}},
      {"x10 wheel", {{0, "\x1b[M`!!\x1b[Ma!!"}}, {"W -1", "W 1"}},
      {"sgr with modifiers", {{0, "\x1b[<16;2;2M"}}, {"M 2,2 L-"}},
  });
}

TEST(KeyDecoderTest, DeadlineFollowsTheLastByte) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", 1.0, events);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_DOUBLE_EQ(*decoder.Deadline(), 1.0 + KeyDecoder::kDefaultEscapeWindow);
  decoder.Expire(1.09, events);
  EXPECT_TRUE(events.empty());
  decoder.Expire(1.1, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, "\x1b");
  EXPECT_FALSE(decoder.Deadline());
}

// Over SSH the bytes of one key can arrive tens of milliseconds apart; the
// window is the one curses users set with ESCDELAY.
TEST(KeyDecoderTest, TheEscapeWindowFollowsEscdelay) {
  struct Window {
    const char* escdelay;
    double seconds;
  };
  // The text is in milliseconds and must be a plain number as a whole. Zero is a valid window,
  // while trailing letters, a negative or a huge value fall back to the default.
  const Window windows[] = {
      {"", KeyDecoder::kDefaultEscapeWindow},
      {"250", 0.25},
      {"0", 0},
      {"1000", 1},
      {"25ms", KeyDecoder::kDefaultEscapeWindow},
      {"-5", KeyDecoder::kDefaultEscapeWindow},
      {"99999999999", KeyDecoder::kDefaultEscapeWindow},
  };
  for (const Window& w : windows) {
    EXPECT_DOUBLE_EQ(KeyDecoder::EscapeWindowFrom(w.escdelay), w.seconds) << w.escdelay;
  }
  struct WindowCase {
    const char* name;
    double window;
    std::vector<Chunk> input;
    std::vector<std::string> expected;
  };
  const std::vector<WindowCase> cases = {
      {"alt-u split by 60 ms, default",
       KeyDecoder::kDefaultEscapeWindow,
       {{0, "\x1b"}, {0.06, "u"}},
       {"0;22"}},
      {"end split by 90 ms, default",
       KeyDecoder::kDefaultEscapeWindow,
       {{0, "\x1b["}, {0.09, "F"}},
       {"0;79"}},
      {"esc then u 200 ms later, default",
       KeyDecoder::kDefaultEscapeWindow,
       {{0, "\x1b"}, {0.2, "u"}},
       {"27", "117"}},
      {"esc then u 200 ms later, 300 ms window", 0.3, {{0, "\x1b"}, {0.2, "u"}}, {"0;22"}},
      {"esc alone, no window", 0, {{0, "\x1b"}}, {"27"}},
  };
  for (const WindowCase& c : cases) {
    KeyDecoder decoder({}, true, c.window);
    // The qualifier is needed: inside a TEST body plain Run would find the member of testing::Test
    // and hide the helper above.
    EXPECT_EQ(platform::Run(decoder, Case{c.name, c.input, c.expected}), c.expected) << c.name;
  }
}

TEST(KeyDecoderTest, BytesReadLateContinueWhatTheyArrivedInTimeFor) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 0, events);
  // Read half a second on, but the input was last seen empty at 0.01.
  decoder.Feed("[F", 0.01, 0.5, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, keys::Extended(keys::kEnd));
  // Seen empty past the window: what comes later is a key of its own.
  events.clear();
  decoder.Feed("\x1b", 1, events);
  // Input was seen empty at 1.2, which is 0.2 s after the Esc, so Esc settles first. Judged as one
  // burst, the two bytes would be Alt-U.
  decoder.Feed("u", 1.2, 1.3, events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, "\x1b");
  EXPECT_EQ(events[1].key, "u");
}

TEST(KeyDecoderTest, ResetForgetsPartialInputAndButtons) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // Leaves two things behind: a held left button and an unfinished "\x1b[1".
  decoder.Feed("\x1b[<0;1;1M\x1b[1", 0, events);
  decoder.Reset();
  events.clear();
  // Without the reset "~" would complete Home, and the motion report, 32 plus button 0, would show
  // the left button still held.
  decoder.Feed("~\x1b[<32;2;2M", 1, events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, "~");
  EXPECT_EQ(*events[1].mouse, (MouseState{2, 2, false, false}));
}

}  // namespace
}  // namespace lk::platform
