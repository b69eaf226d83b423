/*
 * Prints to a machine's screen with a PlainHost attached and checks which lines of text the host
 * hands to its callback. Text is collected while the cursor stays on a row and written when the
 * row is left, at Finish, or when the host is destroyed. A fixed start time makes the clock test
 * repeatable.
 */
#include "platform/terminal/plain_host.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/machine/cp437.h"
#include "platform/machine/machine.h"

namespace lk::platform {
namespace {

constexpr double kStart = 1'800'000'000.25;

// Member order matters: `lines` outlives the host, which may still write while being destroyed,
// and the machine needs the host first.
struct PlainHostTest : ::testing::Test {
  std::vector<std::string> lines;
  PlainHost host{[this](std::string_view line) { lines.emplace_back(line); }, true,
                 [] { return kStart; }};
  Machine machine{host};
  Screen& screen = machine.screen();

  void SetUp() override { host.Attach(screen); }
};

TEST_F(PlainHostTest, LineEndsWriteTheRowTrimmed) {
  screen.Print("   centred text   ", true);
  screen.Print("", true);
  screen.Print("next", true);
  EXPECT_EQ(lines, (std::vector<std::string>{"centred text", "", "next"}));
}

TEST_F(PlainHostTest, ARowIsWrittenWhenTheCursorLeavesIt) {
  screen.Locate(25, 1);
  screen.Print("first", false);
  screen.Locate(25, 1);
  screen.Print("final", false);  // overwritten in place: only the last text counts
  EXPECT_TRUE(lines.empty());
  screen.Locate(3, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"final"}));
  screen.Locate(4, 1);  // nothing printed on row 3: nothing to write
  EXPECT_EQ(lines.size(), 1u);
}

// Two prints without a line end join into one line, which must come out before "body".
TEST_F(PlainHostTest, PrintingOnAnotherRowWritesThePendingOne) {
  screen.Locate(1, 1);
  screen.Print("banner", false);
  screen.Print("rest of it", false);
  screen.SetTextArea(3, 23);
  screen.Print("body", true);
  EXPECT_EQ(lines, (std::vector<std::string>{"bannerrest of it", "body"}));
}

TEST_F(PlainHostTest, PendingTextSurvivesAClearAndComesOutAtTheEnd) {
  screen.Print("before clear", false);
  screen.Clear();
  screen.Locate(25, 1);
  screen.Print("Done!", false);
  host.Finish();
  EXPECT_EQ(lines, (std::vector<std::string>{"before clear", "Done!"}));
  host.Finish();  // nothing twice
  EXPECT_EQ(lines.size(), 2u);
}

// The area has only two rows, so it scrolls, yet no line may be lost or written twice.
TEST_F(PlainHostTest, ScrollingTextAreaKeepsEveryLine) {
  screen.SetTextArea(3, 4);
  for (const char* t : {"one", "two", "three", "four"}) screen.Print(t, true);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(PlainHostTest, DirectCellWritesAreNotText) {
  screen.PutText(1, 70, "10:00:00", 0x1F);
  screen.Fill(25, 1, 25, 80, ' ', 0x1F);
  host.Finish();
  EXPECT_TRUE(lines.empty());
}

// ESC has the glyph ← in code page 437, so "\x1b[2J" comes out as visible text and cannot clear a
// terminal.
TEST_F(PlainHostTest, GlyphsBecomeUtf8AndNoControlByteGetsOut) {
  screen.Print(std::string("╔═╗ \x1b[2J é"_cp437), true);
  EXPECT_EQ(lines, (std::vector<std::string>{"╔═╗ ←[2J é"}));
}

TEST(PlainHostAsciiTest, WithoutUtf8LinesAreAscii) {
  std::vector<std::string> lines;
  PlainHost host([&](std::string_view line) { lines.emplace_back(line); }, false,
                 [] { return kStart; });
  Machine machine(host);
  host.Attach(machine.screen());
  machine.screen().Print(std::string("╔═╗ é"_cp437), true);
  EXPECT_EQ(lines, (std::vector<std::string>{"+=+ e"}));
}

TEST_F(PlainHostTest, WaitsEndAtOnceButTheClockMovesOn) {
  EXPECT_FALSE(host.Interactive());
  const double before = host.Now().seconds;
  EXPECT_FALSE(machine.WaitSecondsOrKey(10));
  machine.WaitTicks(18);
  EXPECT_EQ(machine.InKey(), "");
  // Adding a day before the modulo covers a wait across midnight: from 86395 to 6 still gives 11.
  // The expected sum is 10 seconds plus 18 ticks at about 18.2 a second, 10.99 in all.
  const double moved = std::fmod(host.Now().seconds - before + 86400, 86400);
  EXPECT_NEAR(moved, 11.0, 0.2);
}

TEST(PlainHostEndTest, PendingTextIsWrittenWhenTheHostGoesAway) {
  std::vector<std::string> lines;
  {
    // The machine is destroyed before the host, so the pending text has to come out without the
    // screen.
    PlainHost host([&](std::string_view line) { lines.emplace_back(line); }, true,
                   [] { return kStart; });
    Machine machine(host);
    host.Attach(machine.screen());
    machine.screen().Print("last words", false);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"last words"}));
}

}  // namespace
}  // namespace lk::platform
