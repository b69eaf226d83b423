// The terminal platform end to end: the platform's check program in a
// pseudo-terminal, its output read back through an emulated terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "e2e/pty_session.h"
#include "platform/machine/cp437.h"

namespace lk::e2e {
namespace {

// Each test starts the check program in its own pseudo-terminal with a chosen environment and
// size, waits for the first frame, then sends keys, mouse reports, sizes or signals and reads the
// result from the emulated screen's cells and rows. The wait has to come first, since cells read
// earlier may still be empty. Input is followed by a wait for the row that reports it. Tests that
// end the program collect its exit status before they compare the terminal with its starting
// state. The last test uses a plain pipe instead, to run the program without a terminal on its
// output.
constexpr std::string_view kTitle = "Lanternkit platform check";

// The empty first field is the argument list. The environment is passed as given, so a caller that
// doesn't start from XtermEnvironment must name TERM and LANG itself.
PtyOptions Check(std::vector<std::string> env, int rows = 25, int cols = 80) {
  return {{}, std::move(env), rows, cols, LK_BINARY_DIR "/lk_platform_check"};
}

// The status line is the last row of a frame, so once it shows, the whole
// first frame has arrived.
bool WaitForCheckScreen(PtySession& s) {
  return s.WaitFor(
      [&] { return s.screen().Contains("Esc Esc ends") && s.screen().Contains(kTitle); });
}

bool RowStartsWith(const PtySession& s, int row, std::string_view text) {
  return s.screen().RowText(row).starts_with(text);
}

// Waits until the check screen shows the key count and the key's DOS code.
bool WaitForKey(PtySession& s, int count, std::string_view code) {
  // Both rows must match at once: the count tells a repeated key from the one before it, and the
  // code tells which key came. The space after each number ends it, so a wait for code 8 isn't met
  // by 80 or 83.
  return s.WaitFor([&] {
    return RowStartsWith(s, 17, " Keys received: " + std::to_string(count) + " ") &&
           RowStartsWith(s, 18, std::string(" Last key: ") + std::string(code) + " ");
  });
}

// The state is matched as a prefix, so a caller may give the position alone and leave the buttons
// open.
bool WaitForMouse(PtySession& s, std::string_view state) {
  return s.WaitFor(
      [&] { return RowStartsWith(s, 20, std::string(" Mouse: ") + std::string(state)); });
}

// Call this after WaitExit, since before that the program may still be restoring things. Only the
// mode bits named here are compared with those from the start.
void ExpectTerminalGivenBack(const PtySession& s) {
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_TRUE(s.screen().cursor_visible());
  EXPECT_EQ(s.screen().mouse_mode(), 0);
  const termios now = s.Modes();
  const tcflag_t kLineModes = ICANON | ECHO | ISIG;
  EXPECT_EQ(now.c_lflag & kLineModes, s.initial_modes().c_lflag & kLineModes);
  EXPECT_EQ(now.c_iflag & ICRNL, s.initial_modes().c_iflag & ICRNL);
}

TEST(TerminalE2eTest, CodePageBoxAndBlocksArriveAsTheirGlyphs) {
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  ASSERT_TRUE(s.screen().alternate_screen());
  EXPECT_EQ(s.screen().At(3, 2).ch, U'╔');
  EXPECT_EQ(s.screen().At(3, 3).ch, U'═');
  EXPECT_EQ(s.screen().At(12, 37).ch, U'╝');
  // The code page stands in 8 rows of 32 inside the box whose corners were just checked. Byte 219,
  // for example, is at row 4 + 6 = 10, column 4 + 27 = 31.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(s.screen().At(4 + b / 32, 4 + b % 32).ch, platform::kCp437Glyphs[b]) << "byte " << b;
  }
  EXPECT_TRUE(s.screen().Contains("Blocks: ░▒▓█▀▄▌▐"));
}

TEST(TerminalE2eTest, WithoutUtf8LinesComeFromTheLineDrawingSet) {
  PtySession s(Check({"TERM=xterm", "LANG=C", "PATH=/usr/bin:/bin"}));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  EXPECT_EQ(s.screen().At(3, 2).ch, U'┌');  // double lines as single ones
  EXPECT_EQ(s.screen().At(3, 3).ch, U'─');
  EXPECT_EQ(s.screen().At(4, 2).ch, U'│');
  // The three shades share one line-drawing glyph, and the five solid and half blocks become
  // number signs.
  EXPECT_TRUE(s.screen().Contains("Blocks: ▒▒▒#####"));
  // The box glyphs seen above therefore came from ASCII bytes that the emulated terminal drew in
  // its line-drawing set.
  for (char c : s.output()) {
    const auto u = static_cast<unsigned char>(c);
    ASSERT_LT(u, 0x80) << "a non-ASCII byte reached a non-UTF-8 terminal";
  }
}

TEST(TerminalE2eTest, EveryColourPairAndBlinkComeOutRight) {
  // DOS colour numbers to the terminal's palette: red and blue trade places.
  constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // The same picture is checked twice: as palette numbers, then as exact RGB values when COLORTERM
  // offers true colour.
  for (bool true_colour : {false, true}) {
    PtySession s(
        Check(XtermEnvironment(true_colour ? std::vector<std::string>{"COLORTERM=truecolor"}
                                           : std::vector<std::string>{})));
    ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
    // Backgrounds run down and foregrounds across, two columns apart. Red (4) on blue (1) is at
    // row 5, column 52, and must read as palette colours 1 on 4. Backgrounds stop at 7 because the
    // top bit of a DOS attribute stands for blink.
    for (int back = 0; back < 8; ++back) {
      for (int fore = 0; fore < 16; ++fore) {
        const TerminalCell cell = s.screen().At(4 + back, 44 + 2 * fore);
        ASSERT_EQ(cell.ch, U'X');
        if (true_colour) {
          EXPECT_EQ(cell.fg_rgb, kVga[fore]) << fore << " on " << back;
          EXPECT_EQ(cell.bg_rgb, kVga[back]) << fore << " on " << back;
        } else {
          EXPECT_EQ(cell.fg, kAnsi[fore]) << fore << " on " << back;
          EXPECT_EQ(cell.bg, kAnsi[back]) << fore << " on " << back;
        }
        EXPECT_FALSE(cell.blink);
      }
    }
    // Columns 12 and 19 blink and column 10 before them doesn't, so blink is switched on for the
    // text and not for the whole row.
    EXPECT_TRUE(s.screen().At(15, 12).blink);
    EXPECT_EQ(s.screen().At(15, 12).ch, U'B');
    EXPECT_TRUE(s.screen().At(15, 19).blink);
    EXPECT_FALSE(s.screen().At(15, 10).blink);
  }
}

// A code of "0;n" is an extended key, a zero followed by its scan code; a single number is a plain
// character. The é sent as two UTF-8 bytes must count as one key, 130 in code page 437.
TEST(TerminalE2eTest, KeysArriveAsTheirDosCodes) {
  struct Key {
    const char* bytes;
    const char* code;
  };
  // xterm's strings in keypad-transmit mode, and a few plain bytes.
  const Key kKeys[] = {
      {"\x1bOP", "0;59"},
      {"\x1bOQ", "0;60"},
      {"\x1bOR", "0;61"},
      {"\x1bOS", "0;62"},
      {"\x1b[15~", "0;63"},
      {"\x1b[17~", "0;64"},
      {"\x1b[18~", "0;65"},
      {"\x1b[19~", "0;66"},
      {"\x1b[20~", "0;67"},
      {"\x1b[21~", "0;68"},
      {"\x1bOH", "0;71"},
      {"\x1bOF", "0;79"},
      {"\x1b[5~", "0;73"},
      {"\x1b[6~", "0;81"},
      {"\x1b[2~", "0;82"},
      {"\x1b[3~", "0;83"},
      {"\x1b[Z", "0;15"},
      {"\x1bOA", "0;72"},
      {"\x1bOB", "0;80"},
      {"\x1bOD", "0;75"},
      {"\x1bOC", "0;77"},
      {"\r", "13"},
      {"\t", "9"},
      {"\x7f", "8"},
      {"a", "97"},
      {"\x1bx", "0;45"},
      {"\xc3\xa9", "130"},
      {"\x1b", "27"},
      {"\x1b[1;5D", "0;115"},
  };
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  int count = 0;
  for (const Key& k : kKeys) {
    s.Send(k.bytes);
    // Each key is confirmed before the next is sent. Otherwise the lone Esc could run together
    // with the bytes of the key after it and be read as one sequence.
    ASSERT_TRUE(WaitForKey(s, ++count, k.code)) << "key " << k.code << "\n"
                                                << s.screen().RowText(18);
  }
  s.Send("\x1b[99~");  // unknown: dropped, so the next key is the next count
  s.Send("z");
  // The 29 keys of the table make this one number 30; had the unknown sequence been counted, the
  // screen would show 31 and the wait would fail.
  EXPECT_TRUE(WaitForKey(s, ++count, "122"));
}

TEST(TerminalE2eTest, MouseMovesAndClicksArrive) {
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  EXPECT_NE(s.screen().mouse_mode(), 0);
  // Button codes follow xterm's mouse reports: 0 is left, 2 is right, 3 is no button, and 32 is
  // added for movement. So 35 is a bare move and the 32 further down a drag with the left button
  // held.
  s.SendMouse(35, 7, 20);
  ASSERT_TRUE(WaitForMouse(s, "row 7 col 20 left up right up"));
  s.SendMouse(0, 7, 20);
  ASSERT_TRUE(WaitForMouse(s, "row 7 col 20 left down right up"));
  s.SendMouse(32, 8, 22);
  ASSERT_TRUE(WaitForMouse(s, "row 8 col 22 left down right up"));
  s.SendMouse(0, 8, 22, false);
  ASSERT_TRUE(WaitForMouse(s, "row 8 col 22 left up right up"));
  s.SendMouse(2, 25, 1);
  ASSERT_TRUE(WaitForMouse(s, "row 25 col 1 left up right down"));
  s.SendMouse(2, 25, 1, false);
  ASSERT_TRUE(WaitForMouse(s, "row 25 col 1 left up right up"));
}

TEST(TerminalE2eTest, TwentyFourRowsShowTheStatusLineLast) {
  PtySession s(Check(XtermEnvironment(), 24, 80));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  EXPECT_TRUE(RowStartsWith(s, 24, " Lanternkit  │  Esc Esc ends"));
  EXPECT_TRUE(RowStartsWith(s, 22, " Esc twice ends."));
  s.SendMouse(35, 24, 3);  // the terminal's last row is screen row 25
  EXPECT_TRUE(WaitForMouse(s, "row 25 col 3 "));
}

TEST(TerminalE2eTest, ResizingShowsTheNoticeAndThenRepaintsEverything) {
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  s.Resize(20, 60);
  ASSERT_TRUE(s.WaitForText("Terminal too small: 80 x 25 needed"));
  EXPECT_FALSE(s.screen().Contains(std::string(kTitle)));
  s.Resize(30, 100);
  ASSERT_TRUE(WaitForCheckScreen(s));
  EXPECT_FALSE(s.screen().Contains("Terminal too small"));
  // These are the same cells as on a terminal of 25 by 80, so the larger size leaves the frame at
  // the top left.
  EXPECT_EQ(s.screen().At(3, 2).ch, U'╔');
  EXPECT_EQ(s.screen().At(12, 37).ch, U'╝');
}

TEST(TerminalE2eTest, TerminalGivenBackAfterANormalExit) {
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  s.Send("\x1b");
  // Two Escs in a row end the program. Waiting here shows that the first was taken as a key of its
  // own and didn't end it.
  ASSERT_TRUE(WaitForKey(s, 1, "27"));
  s.Send("\x1b");
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  ExpectTerminalGivenBack(s);
}

TEST(TerminalE2eTest, TerminalGivenBackAfterSigterm) {
  PtySession s(Check(XtermEnvironment()));
  ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
  s.Signal(SIGTERM);
  const std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  // The status must name the signal itself, not an exit code, so that a parent process can see
  // what ended the program even though it restored the terminal first.
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  ExpectTerminalGivenBack(s);
  EXPECT_NE(s.output().rfind("\x1b[?1000l"), std::string::npos);
}

TEST(TerminalE2eTest, TerminalGivenBackAfterEveryOtherEndingSignal) {
  // Every signal here ends a process by default, so each needs a fresh session.
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGTRAP, SIGSYS}) {
    PtySession s(Check(XtermEnvironment()));
    ASSERT_TRUE(WaitForCheckScreen(s)) << s.output();
    s.Signal(sig);
    const std::optional<int> status = s.WaitExit();
    ASSERT_TRUE(status) << strsignal(sig);
    ASSERT_TRUE(WIFSIGNALED(*status)) << strsignal(sig);
    EXPECT_EQ(WTERMSIG(*status), sig);
    ExpectTerminalGivenBack(s);
  }
}

TEST(TerminalE2eTest, WithoutATerminalTheCheckSaysSoInOneLine) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    char* argv[] = {const_cast<char*>(LK_BINARY_DIR "/lk_platform_check"), nullptr};
    char* envp[] = {const_cast<char*>("TERM=xterm"), nullptr};
    execve(argv[0], argv, envp);
    // Reached only if execve fails. It leaves without running the test program's own exit
    // handlers, and 127 fails the check for exit code 1 below.
    _exit(127);
  }
  // While the parent holds the write end open, the read loop would never see end of file.
  close(out[1]);
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  // The pipe is drained before this wait, so the child can't be stuck writing to a full pipe while
  // the parent waits for it.
  waitpid(pid, &status, 0);
  EXPECT_EQ(text, "The platform check needs a terminal.\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace lk::e2e
