// Input floods into the real program: a megabyte pasted into the main screen,
// into a dialog and into the viewer, mixed with random bytes and broken
// escape sequences, and a storm of resizes. Afterwards the program still answers its keys, its
// memory has grown by no more than a fixed bound, and it idles: while its own
// clock moves on two seconds it uses less than one second of CPU.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "base/options_record.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

constexpr long kMemoryBoundKb = 32 * 1024;

std::string Options() {
  config::OptionsRecord r;
  config::StoreText(r.VersionTag, "v1.0 ");
  r.SaverMinutes = 30;
  r.SoundTone = 7000;
  config::SetOptionFlag(r, config::kClockOn, true);
  config::SetOptionFlag(r, config::kClockSeconds, true);
  return config::EncodeOptions(r);
}

long StatusKb(int pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

// Bytes the process has read so far, from files and the terminal alike.
long long ReadBytes(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("rchar:")) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

// CPU seconds the process has used (user and system).
double CpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) rest >> skip;
  double utime = 0, stime = 0;
  rest >> utime >> stime;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The bytes of a paste that chooses nothing on the main screen or in an alert:
// digits, punctuation, accented letters, random bytes without ESC, CR, LF,
// Tab, space and letters, unknown and overlong sequences, stray mouse motion.
std::string Flood(std::size_t bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  const std::string harmless = "23456789,.-+*/=#%&()[]{}<>'\"!?$@^~_|\\";
  while (s.size() < bytes) {
    switch (rng() % 6) {
      case 0:
        s += "\x1b[" + std::string(200, '1') + "~";  // overlong: dropped whole
        break;
      case 1:
        s += "\x1b[99~\x1b[?1;2c\x1bO";  // unknown key, a reply, a broken SS3
        s += '0' + static_cast<char>(rng() % 10);
        break;
      case 2:
        s += "\x1b[<35;" + std::to_string(30 + rng() % 20) + ";" + std::to_string(5 + rng() % 10) +
             "M";
        break;
      case 3:
        s += "\xc3\xa9\xc3\xbc\xe2\x95\x94";  // é ü ╔
        break;
      case 4: {
        const auto b = static_cast<char>(0x80 + rng() % 0x80);
        s += b;
        break;
      }
      default:
        for (int i = 0; i < 64; ++i) s += harmless[rng() % harmless.size()];
    }
  }
  return s;
}

class InputFloodE2eTest : public ::testing::Test {
 protected:
  InputFloodE2eTest() {
    c.MakeFolder("LK");
    std::filesystem::copy_file(LK_BINARY_DIR "/Lantkit.dat", c.path() / "LK/Lantkit.dat");
    c.Write("LK/Lantkit.opt", Options());
  }
  PtyOptions Run() {
    PtyOptions options{{}, XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})};
    // Under AddressSanitizer freed memory waits in a quarantine of 256 MB
    // before it is reused; a small one keeps the memory bound meaningful,
    // also when the suite is run without ASAN_OPTIONS of its own. A program
    // built without it ignores the setting.
    constexpr std::string_view kSmallQuarantine =
        "quarantine_size_mb=8:thread_local_quarantine_size_kb=64";
    const auto given = std::ranges::find_if(
        options.env, [](const std::string& e) { return e.starts_with("ASAN_OPTIONS="); });
    if (given == options.env.end()) {
      options.env.push_back("ASAN_OPTIONS=" + std::string(kSmallQuarantine));
    } else {
      *given += ":" + std::string(kSmallQuarantine);
    }
    return options;
  }
  static bool MainScreen(const PtySession& s) {
    return s.screen().RowText(25).find("[ESC] Exit") != std::string::npos &&
           s.screen().RowText(1).find("Applications") != std::string::npos;
  }
  // Sends the paste in pieces, each once the program has read the one before,
  // so that every piece arrives in a read of its own; the program's output is
  // read meanwhile, so that neither side blocks the other. Whether the
  // program took the whole paste.
  static bool Paste(PtySession& s, const std::string& bytes) {
    const long long before = ReadBytes(s.pid());
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
      const std::string_view piece = std::string_view(bytes).substr(at, kPiece);
      s.Send(piece);
      const long long taken = before + static_cast<long long>(at + piece.size());
      for (int polls = 0; ReadBytes(s.pid()) < taken; ++polls) {
        if (polls == kPollsPerPiece) return false;
        s.WaitFor([] { return false; }, 0.0005);
      }
    }
    return true;
  }
  static constexpr std::size_t kPiece = 4096;
  static constexpr int kPollsPerPiece = 20000;  // a generous bound: a program that stops reading
  // Idle: while the clock's seconds move on twice, well under a second of CPU.
  static void ExpectIdle(PtySession& s) {
    const auto seconds = [&] { return s.screen().RowText(1).substr(75, 2); };
    const double before = CpuSeconds(s.pid());
    for (int i = 0; i < 2; ++i) {
      const std::string now = seconds();
      ASSERT_TRUE(s.WaitFor([&] { return seconds() != now; })) << s.screen().RowText(1);
    }
    EXPECT_LT(CpuSeconds(s.pid()) - before, 1.0) << "the program keeps the CPU busy";
  }
  static void ExpectCleanExit(PtySession& s) {
    const std::optional<int> status = s.WaitExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_FALSE(s.screen().alternate_screen());
  }
  testing::TempFolder c;
};

TEST_F(InputFloodE2eTest, AMegabytePastedIntoTheMainScreen) {
  PtySession s(Run());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreen(s); })) << s.output();
  const long rss_before = StatusKb(s.pid(), "VmRSS");
  ASSERT_TRUE(Paste(s, Flood(1 << 20, 1)));
  const long rss_after = StatusKb(s.pid(), "VmRSS");
  EXPECT_LT(rss_after - rss_before, kMemoryBoundKb) << rss_before << " -> " << rss_after;
  ExpectIdle(s);
  s.Send("\x1bOP");  // F1 still opens the menu help
  ASSERT_TRUE(s.WaitForText("Menu Help", 90)) << s.screen().RowText(25);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return MainScreen(s) && !s.screen().Contains("Menu Help"); }));
  s.Send("\x1b");
  ExpectCleanExit(s);
}

TEST_F(InputFloodE2eTest, AMegabytePastedIntoADialog) {
  std::filesystem::remove(c.path() / "LK/Lantkit.opt");  // the first-run alert asks
  PtySession s(Run());
  ASSERT_TRUE(s.WaitForText("Continue")) << s.output();
  const long rss_before = StatusKb(s.pid(), "VmRSS");
  ASSERT_TRUE(Paste(s, Flood(1 << 20, 2)));
  EXPECT_LT(StatusKb(s.pid(), "VmRSS") - rss_before, kMemoryBoundKb);
  EXPECT_TRUE(s.screen().Contains("Continue"));
  s.Send("\x1b");  // "Quit": the exit screen ends the program
  ExpectCleanExit(s);
  EXPECT_TRUE(s.screen().Contains("Lanternkit has ended.")) << s.output();
}

TEST_F(InputFloodE2eTest, AMegabytePastedIntoTheViewer) {
  std::string file;
  for (int n = 1; n <= 1000; ++n) file += "line " + std::to_string(n) + "\r\n";
  c.Write("V.TXT", file);
  PtyOptions options = Run();
  options.program = LK_BINARY_DIR "/lk_view_file";
  options.args = {"C:\\V.TXT"};
  PtySession s(options);
  ASSERT_TRUE(s.WaitForText(" of 1000 ")) << s.output();
  const long rss_before = StatusKb(s.pid(), "VmRSS");
  // Text pasted into the viewer: printable bytes, accented letters and raw
  // high bytes, none of which moves the page (the viewer's letter keys,
  // Space, /, ? and q, are left out).
  std::mt19937 rng(4);
  std::string paste;
  const std::string text = "THE_LAZY_DWARF_0123456789_.,;:!()[]{}_\xc3\xa9\xc3\xbc\xe2\x95\x94_";
  while (paste.size() < (1u << 20)) {
    paste += text;
    paste += static_cast<char>(0x80 + rng() % 0x40);
  }
  // End goes only once the paste is taken: a key sequence that a read of the
  // terminal splits is not put together again when the reader comes back
  // after the Esc time.
  ASSERT_TRUE(Paste(s, paste));
  EXPECT_LT(StatusKb(s.pid(), "VmRSS") - rss_before, kMemoryBoundKb);
  s.Send("\x1b[F");  // End: the last page
  ASSERT_TRUE(s.WaitForText(" Line 982 of 1000 ")) << s.screen().RowText(23);
  s.Send("\x1b");  // leaves the viewer; then any key ends the driver
  ASSERT_TRUE(s.WaitFor([&] { return !s.screen().Contains(" of 1000 "); }));
  s.Send("x");
  ExpectCleanExit(s);
}

TEST_F(InputFloodE2eTest, AResizeStormEndsInOneWholeScreen) {
  PtySession s(Run());
  ASSERT_TRUE(s.WaitFor([&] { return MainScreen(s); })) << s.output();
  std::mt19937 rng(3);
  for (int i = 0; i < 300; ++i) {
    s.Resize(15 + static_cast<int>(rng() % 40), 50 + static_cast<int>(rng() % 100));
    if (i % 10 == 0) s.WaitFor([] { return false; }, 0);
  }
  s.Resize(25, 80);
  ASSERT_TRUE(s.WaitFor([&] {
    return MainScreen(s) && !s.screen().Contains("Terminal too small");
  })) << s.screen().RowText(1);
  EXPECT_TRUE(s.screen().Contains("Lanternkit  Package"));
  ExpectIdle(s);
  s.Send("\x1b");
  ExpectCleanExit(s);
}

}  // namespace
}  // namespace lk::e2e
