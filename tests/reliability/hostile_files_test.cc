// Damaged and hostile files: options files of every length and foreign tags,
// node files with partial records, garbage and ten thousand records, a text
// library that is missing, a folder, a FIFO, a link to /dev/zero, truncated
// at every line or full of control bytes, and host file names with control
// characters, invalid UTF-8, newlines, shell characters and long names. Each
// ends in the program's own message or a documented safe result: no crash,
// no hang (a FIFO is never opened), no escape sequence reaching the
// terminal, no command run, nothing read or written outside the drives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "base/node_record.h"
#include "base/options_record.h"
#include "base/text_library.h"
#include "base/text_library_source.h"
#include "config/node_setup.h"
#include "config/options_check.h"
#include "core/help_screens.h"
#include "core/syntax_screen.h"
#include "e2e/vterm_screen.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"
#include "platform/terminal/frame_builder.h"
#include "reliability/sandbox.h"
#include "screens/exit_screen.h"
#include "screens/title_screen.h"
#include "support/error_of.h"
#include "support/run_child.h"
#include "utilities/text_viewer.h"

namespace lk {
namespace {

using platform::Access;
using platform::OpenMode;
using testing::Sandbox;

const std::string kEsc(1, platform::keys::kEsc);

std::string Bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// ---------------------------------------------------------------- options

TEST(HostileOptionsTest, EveryLengthFromNothingTo300Bytes) {
  const std::string full = testing::ValidOptionsRecord() + Bytes(15, 1);
  for (std::size_t length = 0; length <= 300; ++length) {
    Sandbox s;
    const std::string file = full.substr(0, length);
    s.outer.Write("c/LK/LANTKIT.OPT", file);
    config::LoadOptions(s.p());
    std::string padded = file.substr(0, config::kOptionsRecordSize);
    padded.resize(config::kOptionsRecordSize, '\0');
    EXPECT_EQ(config::EncodeOptions(s.p().Options), padded) << length;
    EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), file) << "a load wrote, at " << length;
    // The check takes anything but a whole record with the tag for a first
    // run and asks; Esc answers "Quit" and the exit screen ends the program.
    bool asked = false;
    s.machine.SetTickHandler([&] {
      if (!asked && s.screen().Find("Continue")) {
        asked = true;
        s.host.Key(kEsc);
      }
    });
    const auto exit = s.ExitOf([&] { config::CheckOptionsFile(s.p()); });
    if (length == config::kOptionsRecordSize) {
      EXPECT_EQ(exit, std::nullopt);
      EXPECT_FALSE(asked);
      EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), file);
    } else {
      EXPECT_EQ(exit, 0) << length;
      EXPECT_TRUE(asked) << length;
      // "Quit" leaves the file as it was: it is only rebuilt on "Continue".
      EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), file) << length;
    }
    EXPECT_TRUE(s.Outside().empty()) << length;
  }
}

TEST(HostileOptionsTest, AnyForeignTagIsAFirstRun) {
  const std::string valid = testing::ValidOptionsRecord();
  for (std::size_t at = 0; at < 5; ++at) {
    for (const char c : {'\0', ' ', 'V', '1', '\x1b', '\xFF'}) {
      if (valid[at] == c) continue;
      Sandbox s;
      std::string file = valid;
      file[at] = c;
      s.outer.Write("c/LK/LANTKIT.OPT", file);
      s.machine.SetTickHandler([&] {
        if (s.screen().Find("Continue")) s.host.Key(kEsc);
      });
      EXPECT_EQ(s.ExitOf([&] { config::CheckOptionsFile(s.p()); }), 0)
          << "tag byte " << at << " = " << static_cast<int>(c);
    }
  }
}

// A file the program cannot read as a file is a failure the trap reports,
// never an open that hangs (a FIFO) or reads forever (/dev/zero).
TEST(HostileOptionsTest, AFolderAFifoOrADeviceInsteadOfTheFile) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    int code;
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, 75},
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, 75},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, 75},
      {"dangling link", [](const std::string& p) { std::filesystem::create_symlink("nowhere", p); },
       53},
  };
  for (const Case& c : cases) {
    Sandbox s;
    std::filesystem::remove(s.c("LK/LANTKIT.OPT"));
    c.make(s.c("LK/LANTKIT.OPT"));
    const auto exit = s.ExitOf([&] {
      errors::UnderTrap(s.p(), errors::TrapInstance::kA, [&] { config::LoadOptions(s.p()); });
    });
    EXPECT_EQ(exit, c.code) << c.what;
    EXPECT_TRUE(s.screen().Find("C:\\LK\\Lantkit.opt").has_value()) << c.what;
    EXPECT_EQ(s.Outside(), std::set<std::string>{}) << c.what;
  }
}

// ---------------------------------------------------------------- nodes

TEST(HostileNodeFileTest, TenThousandRecordsAPartialOneAndGarbage) {
  Sandbox s;
  std::string file;
  for (int n = 1; n <= 10000; ++n) {
    config::NodeRecord r;
    r.NodeNumber = static_cast<std::int16_t>(n);
    config::StoreText(r.NodePath, "C:\\PCB" + std::to_string(n));
    config::StoreText(r.NodeTag, "PCB");
    file += config::EncodeNode(r);
  }
  file += Bytes(40, 2);  // a record broken off
  s.outer.Write("c/LK/LANTKIT.CFG", file);
  platform::DosFiles& f = *s.files_;
  f.Open(7, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kRead, config::kNodeRecordSize);
  EXPECT_EQ(f.Length(7) / static_cast<std::int64_t>(config::kNodeRecordSize), 10000);
  for (int n = 1; n <= 10000; ++n) {
    const config::NodeRecord r = config::DecodeNode(f.GetRecord(7, n));
    ASSERT_EQ(r.NodeNumber, n);
    ASSERT_EQ(core::TrimBlanks(config::RawText(r.NodePath)), "C:\\PCB" + std::to_string(n));
  }
  // The partial record reads as what it holds, then zeros.
  const std::string last = f.GetRecord(7, 10001);
  EXPECT_EQ(last.substr(0, 40), file.substr(10000 * config::kNodeRecordSize));
  EXPECT_EQ(last.substr(40), std::string(config::kNodeRecordSize - 40, '\0'));
  EXPECT_EQ(f.GetRecord(7, 20000), std::string(config::kNodeRecordSize, '\0'));
  f.CloseAll();

  // A megabyte of garbage decodes record by record to something, never fails.
  s.outer.Write("c/LK/LANTKIT.CFG", Bytes(1 << 20, 3));
  f.Open(7, "C:\\LK\\Lantkit.cfg", OpenMode::kRandom, Access::kRead, config::kNodeRecordSize);
  const std::int64_t count = f.Length(7) / static_cast<std::int64_t>(config::kNodeRecordSize);
  for (std::int64_t n = 1; n <= count; ++n) {
    const std::string bytes = f.GetRecord(7, n);
    ASSERT_EQ(config::EncodeNode(config::DecodeNode(bytes)), bytes);
  }
  EXPECT_TRUE(s.Outside().empty());
}

// The held node record places the error log. Whatever a damaged node file put
// there, the log lands inside the drive or not at all, and the program still
// ends with the failure's code.
TEST(HostileNodeFileTest, AGarbageNodePathNeverLeadsTheLogOutOfTheDrive) {
  const std::string paths[] = {
      "..\\..\\..\\..\\..\\tmp",
      "C:\\..\\beside",
      "/etc",
      "\\\\server\\share",
      "C:\\PCB1\x1b[2J\x1b]0;title\x07",
      "Z:\\NOWHERE",
      "C:\\LK\\LANTKIT.OPT",
      std::string(50, 'A'),
      std::string("C:\\PCB\0\x01", 8),
      Bytes(50, 4),
  };
  for (const std::string& path : paths) {
    Sandbox s;
    config::StoreText(s.p().Node.NodePath, path);
    s.p().errors.ErrorFileKind = errors::kOptionsFile;
    const auto exit = s.ExitOf([&] { errors::ErrorTrap(s.p(), errors::TrapInstance::kA, 53); });
    EXPECT_EQ(exit, 53) << ::testing::PrintToString(path);
    EXPECT_TRUE(s.Outside().empty()) << ::testing::PrintToString(path);
    EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), testing::ValidOptionsRecord());
  }
}

// What goes to a terminal for the screen, UTF-8 or not, holds no control byte
// but the ESC of the frame's own sequences: an emulated terminal shows every
// cell as its glyph and has changed no mode.
void ExpectOnlyGlyphsReachTheTerminal(const platform::Screen& screen) {
  for (const bool utf8 : {true, false}) {
    platform::TerminalCaps caps;
    caps.utf8 = utf8;
    if (!utf8) {
      caps.acs_on = "\x1b(0";
      caps.acs_off = "\x1b(B";
    }
    platform::TerminalShadow shadow;
    const std::string frame =
        platform::BuildFrame(shadow, screen, caps, platform::TerminalLayout());
    e2e::VtermScreen terminal(25, 80);
    terminal.Write(frame);
    EXPECT_FALSE(terminal.alternate_screen());
    EXPECT_EQ(terminal.mouse_mode(), 0);
    EXPECT_EQ(terminal.bells(), 0);
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const std::uint8_t ch = screen.At(row, col).ch;
        const char32_t got = terminal.At(row, col).ch == 0 ? U' ' : terminal.At(row, col).ch;
        if (utf8) {
          ASSERT_EQ(got, ch == 0 || ch == 0xFF ? U' ' : platform::kCp437Glyphs[ch])
              << row << "," << col;
        } else {
          ASSERT_GE(got, U' ') << row << "," << col;
        }
      }
    }
    for (char c : frame) {
      const auto b = static_cast<unsigned char>(c);
      ASSERT_TRUE(b >= 0x20 || b == 0x1b) << "control byte " << int(b) << " in the output";
    }
  }
}

// The node setup over a megabyte of garbage: the first node's garbage
// directory is offered (cut to its field, shown as glyphs), Esc ends the node
// loop and then the setup, and nothing is written.
TEST(HostileNodeFileTest, TheNodeSetupOverGarbageOffersItAndWritesNothing) {
  Sandbox s;
  const std::string garbage = Bytes(1 << 20, 6);
  s.outer.Write("c/LK/LANTKIT.CFG", garbage);
  int prompts = 0;
  s.machine.SetTickHandler([&] {
    if (s.host.ScriptDone() && prompts < 10) {
      ++prompts;
      ExpectOnlyGlyphsReachTheTerminal(s.screen());
      s.host.Key(kEsc);
    }
  });
  config::NodeSetup(s.p());
  EXPECT_GE(prompts, 2);  // the node's directory, then the first common question
  EXPECT_TRUE(s.screen().Find("Aborted!").has_value());
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.CFG"), garbage);
  EXPECT_EQ(s.outer.Read("c/LK/LANTKIT.OPT"), testing::ValidOptionsRecord());
  EXPECT_TRUE(s.Outside().empty());
}

// Links a caller or a careless sysop put inside a drive that lead out of
// every mapped folder are not there for the program: nothing is read, made
// or logged through them.
TEST(HostileLinksTest, LinksLeadingOutOfTheDrivesAreNotFollowed) {
  Sandbox s;
  std::filesystem::create_symlink("../beside", s.c("OUT"));
  std::filesystem::create_symlink("../beside/SECRET.TXT", s.c("SECRET.TXT"));
  std::filesystem::create_symlink("/etc/passwd", s.c("PASSWD"));
  platform::DosFiles& f = *s.files_;
  EXPECT_FALSE(core::FileExists(s.p(), "C:\\SECRET.TXT"));
  EXPECT_FALSE(core::FileExists(s.p(), "C:\\OUT\\SECRET.TXT"));
  EXPECT_FALSE(core::FileExists(s.p(), "C:\\PASSWD"));
  EXPECT_NE(testing::ErrorOf(
                [&] { f.Open(1, "C:\\OUT\\NEW.TXT", OpenMode::kBinary, Access::kReadWrite); }),
            0);
  f.CloseAll();
  EXPECT_NE(testing::ErrorOf([&] { f.Kill("C:\\SECRET.TXT"); }), 0);
  config::StoreText(s.p().Node.NodePath, "C:\\OUT");
  s.p().errors.ErrorFileKind = errors::kOptionsFile;
  EXPECT_EQ(s.ExitOf([&] { errors::ErrorTrap(s.p(), errors::TrapInstance::kA, 53); }), 53);
  EXPECT_EQ(s.outer.Read("beside/SECRET.TXT"), "not for the program");
  EXPECT_TRUE(s.Outside().empty());
}

// ---------------------------------------------------------------- text library

TEST(HostileTextLibraryTest, MissingOrNotAFileStopsWithTheReport) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"dangling link",
       [](const std::string& p) { std::filesystem::create_symlink("nowhere", p); }},
  };
  for (const Case& c : cases) {
    Sandbox s;
    std::filesystem::remove(s.c("LK/Lantkit.dat"));
    c.make(s.c("LK/Lantkit.dat"));
    EXPECT_EQ(s.ExitOf([&] { config::OpenTextLibrary(s.p()); }), 53) << c.what;
    EXPECT_EQ(s.screen().Text(1, 1, 31), "Lanternkit Text File Not Found!") << c.what;
    EXPECT_EQ(s.screen().Text(2, 1, 29), "File name : C:\\LK\\Lantkit.dat") << c.what;
    EXPECT_EQ(s.screen().Text(3, 1, 7), "Exiting") << c.what;
  }
}

// Every screen that reads the library, drawn from one cut short at every
// record and in the middle of every record: lines past the end are empty.
TEST(HostileTextLibraryTest, TruncatedAtEveryLine) {
  Sandbox s;
  const std::string whole = s.outer.Read("c/LK/Lantkit.dat");
  ASSERT_EQ(whole.size(), core::kTextLibrarySize);
  for (int lines = 0; lines <= core::kHighestTextLine; ++lines) {
    for (std::size_t extra : {std::size_t{0}, std::size_t{35}}) {
      const std::size_t size =
          std::min(core::kTextPreambleSize + core::kTextRecordSize * lines + extra, whole.size());
      s.outer.Write("c/LK/Lantkit.dat", whole.substr(0, size));
      config::OpenTextLibrary(s.p());
      if (lines + 1 <= core::kHighestTextLine) {
        EXPECT_EQ(core::GetTextLine(s.p(), lines + 2), "") << lines;
      }
      core::PaintTitleScreen(s.p());
      for (auto show : {core::ShowAboutScreen, core::ShowMenuHelp, core::ShowHotKeysHelp}) {
        s.host.Key(kEsc);
        show(s.p());
      }
      s.host.Key("x");
      core::ShowSyntaxScreen(s.p());
      ASSERT_EQ(s.ExitOf([&] { core::ShowExitScreen(s.p()); }), 0) << lines;
      ASSERT_TRUE(s.host.ScriptDone()) << lines;
    }
  }
}

// Lines full of control bytes and escape sequences are shown as the code
// page's glyphs; what goes to the terminal holds none of them.
TEST(HostileTextLibraryTest, ControlBytesAndEscapeSequencesStayGlyphs) {
  Sandbox s;
  std::string library(core::kTextPreambleSize, ' ');
  const std::string hostile = std::string(
      "\x1b[2J\x1b]0;owned\x07\x1b[?1049l\x1b[?1000h\r\n\x08\x9b"
      "31m\x00\x7f",
      39);
  for (int n = 1; n <= core::kHighestTextLine; ++n) {
    std::string line = hostile + Bytes(70, static_cast<unsigned>(n));
    line.resize(core::kTextRecordSize);
    library += line;
  }
  s.outer.Write("c/LK/Lantkit.dat", library);
  config::OpenTextLibrary(s.p());
  core::PaintTitleScreen(s.p());
  // The banner and the page prompt on the status line read hostile lines.
  s.host.Key(kEsc);
  core::ShowMenuHelp(s.p());
  ExpectOnlyGlyphsReachTheTerminal(s.screen());
}

// ---------------------------------------------------------------- viewer

std::string Lines(int count, std::string_view end) {
  std::string out;
  for (int n = 1; n <= count; ++n) (out += "line " + std::to_string(n)) += end;
  return out;
}

// Files a caller may have uploaded, paged through from end to end and
// sideways: the viewer shows them, however many lines they hold, and comes
// back.
TEST(HostileViewerFilesTest, BinaryEmptyNulsHugeLinesTooManyLinesAndEscapes) {
  struct Case {
    const char* what;
    std::string file;
    const char* status;  // on the window's bottom frame, or the error box's line
  };
  const Case cases[] = {
      {"binary", Bytes(64 * 1024, 5), " Line "},
      {"empty", "", " Line 0 of 0 "},
      {"NUL bytes", std::string(4096, '\0'), " Line 1 of 1 "},
      {"a line of two megabytes", std::string(2 << 20, 'x'), " Line 1 of 1 "},
      {"16384 lines", Lines(16384, "\r\n"), " Line 16366 of 16384 "},
      {"16385 lines", Lines(16385, "\n"), " Line 16367 of 16385 "},
      {"16385 lone CRs", std::string(16385, '\r'), " Line 16367 of 16385 "},
      {"escape sequences",
       Lines(50,
             "\x1b[2J\x1b]0;owned\x07\x1b[?1049l\x1b[?1000h\x9b"
             "31m\x0c\r\n"),
       " Line 32 of 50 "},
  };
  for (const Case& c : cases) {
    Sandbox s;
    s.outer.Write("c/V.TXT", c.file);
    const std::string end = platform::keys::Extended(platform::keys::kEnd);
    for (const std::string& key : {end, platform::keys::Extended(platform::keys::kPgDn),
                                   platform::keys::Extended(platform::keys::kRight),
                                   platform::keys::Extended(platform::keys::kRight)}) {
      s.host.Key(key);
    }
    bool seen = false;
    s.machine.SetTickHandler([&] {
      if (!seen && s.screen().Find(c.status)) {
        seen = true;
        if (std::string_view(c.what) == "escape sequences") {
          ExpectOnlyGlyphsReachTheTerminal(s.screen());
        }
        s.host.Key(kEsc);
      }
    });
    config::OpenTextLibrary(s.p());
    utilities::ViewTextFile(s.p(), "C:\\V.TXT");
    EXPECT_TRUE(seen) << c.what << "\n" << s.screen().RowText(23) << "\n" << s.screen().RowText(13);
    EXPECT_TRUE(s.Outside().empty()) << c.what;
  }
}

// ---------------------------------------------------------------- host names

struct HostileName {
  std::string name;
  bool listed;  // a legal 8.3 name, as a DOS program sees the folder
};

const std::vector<HostileName>& HostileNames() {
  static const std::vector<HostileName> names = {
      {"A\x1b[2J.TXT", false}, {"B\nC.TXT", false},  {"TAB\t.TXT", false},
      {"\xff\xfe.TXT", true},  {"\xc3(.TXT", true},  {"$(ID).TXT", true},
      {"`X`.BAT", true},       {"A;RM.TXT", false},  {"LongFileName.txt", false},
      {"NORMAL.TXT", true},    {"a'b.txt", true},    {"x&y.txt", true},
      {"-rf", true},           {"A|B", false},       {"CON.TXT", false},
      {".hidden", false},      {"~$TEMP.DOC", true}, {"!#%@^{}.~", true},
  };
  return names;
}

TEST(HostileNamesTest, OnlyLegalNamesAreListedAndControlBytesCannotBeOpened) {
  Sandbox s;
  std::vector<std::string> expected;
  for (const HostileName& n : HostileNames()) {
    s.outer.Write("c/IN/" + n.name, "x");
    if (n.listed) expected.push_back(n.name);
  }
  // The order of a file list: without case, then by bytes.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = platform::AsciiUpper(a), ub = platform::AsciiUpper(b);
    return ua != ub ? ua < ub : a < b;
  });
  std::vector<std::string> listed;
  for (auto name = s.files_->FindFirst("C:\\IN\\*.*"); name; name = s.files_->FindNext()) {
    listed.push_back(*name);
  }
  EXPECT_EQ(listed, expected);
  for (const HostileName& n : HostileNames()) {
    const int code =
        testing::ErrorOf([&] { (void)s.drives_->ResolveExisting("C:\\IN\\" + n.name); });
    const bool control = std::any_of(n.name.begin(), n.name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (control) {
      EXPECT_EQ(code, 64) << ::testing::PrintToString(n.name);
    }
  }
}

// An editor started on a listed file gets its host path as one argument,
// whatever the name holds, and no shell ever sees it.
TEST(HostileNamesTest, AnEditorGetsTheNameAsOneArgumentAndNoShellRuns) {
  testing::TempFolder tools;
  tools.Write("edit", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + tools.PathOf("args") + "'\n");
  std::filesystem::permissions(tools.path() / "edit", std::filesystem::perms::owner_all);
  Sandbox s({"LANTKIT=C:\\LK;NS", "PATH=" + tools.str()});
  for (const HostileName& n : HostileNames()) s.outer.Write("c/IN/" + n.name, "x");
  platform::HostChildPrograms children(*s.drives_, *s.environment_);
  for (const HostileName& n : HostileNames()) {
    if (!n.listed) continue;
    const std::string host = s.c("IN/" + n.name);
    const platform::ChildCommand plan = children.PlanProgram("EDIT", "C:\\IN\\" + n.name);
    EXPECT_EQ(plan.argv.size(), 2u) << n.name;
    EXPECT_EQ(plan.argv.back(), host) << "starts with / so never an option: " << n.name;
    EXPECT_EQ(testing::RunToEnd(children, plan), 0) << n.name;
    EXPECT_EQ(tools.Read("args"), "1\n" + host + "\n") << n.name;
  }
  EXPECT_TRUE(s.Outside().empty());
}

}  // namespace
}  // namespace lk
