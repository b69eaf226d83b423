#include "utilities/file_maintenance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/helpers.h"
#include "base/options_record.h"
#include "core/core_session.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/keys.h"

namespace lk::utilities {
namespace {

using platform::ChildRun;
using platform::keys::Extended;
using Runs = std::vector<ChildRun>;

const std::string kEnter = "\r";
const std::string kEsc = "\x1b";
const std::string kTab = "\t";
const std::string kSpace = " ";
const std::string kDel = Extended(platform::keys::kDel);
const std::string kDown = Extended(platform::keys::kDown);
const std::string kUp = Extended(platform::keys::kUp);
const std::string kEnd = Extended(platform::keys::kEnd);
const std::string kShiftTab = Extended(platform::keys::kShiftTab);

// The list box of width 14 shows its items from screen row 5, column 34.
constexpr int kListRow = 5;
constexpr int kListCol = 34;

// One sysop at the dialog: the program home C:\LK\ with its options (editor
// and viewer as given), keys a quarter of a second apart so that every screen
// in between is seen, and every distinct screen kept for the checks.
struct Session {
  explicit Session(std::string_view editor = "EDIT", std::string_view viewer = "@INT") {
    config::OptionsRecord r;
    config::StoreText(r.VersionTag, "v1.0 ");
    config::StoreText(r.EditorProgram, editor);
    config::StoreText(r.ViewerProgram, viewer);
    r.SaverMinutes = 5;
    r.SoundTone = 440;
    config::SetOptionFlag(r, config::kSoundOn, true);
    s.c.Write("LK/Lantkit.opt", config::EncodeOptions(r));
    s.host.SetIdleLimit(30);  // a dialog left waiting fails the test quickly
    s.machine.SetTickHandler([this] { Look(); });
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      for (int col = 1; col <= platform::kScreenCols; ++col) {
        s.screen().Put(row, col, static_cast<std::uint8_t>('a' + (row + col) % 26), 0x17);
      }
    }
    backdrop = s.screen().Cells();
  }

  void Look() {
    std::string text;
    for (int row = 1; row <= platform::kScreenRows; ++row) text += s.screen().RowText(row) + "\n";
    if (screens.empty() || screens.back() != text) screens.push_back(std::move(text));
  }
  void Keys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) s.host.KeyAt(at += 0.25, k);
  }
  // Replaces the field's "*.*" and accepts.
  void Accept(std::string_view spec) {
    Keys({kDel, kDel, kDel});
    for (char ch : spec) Keys({std::string(1, ch)});
    Keys({kEnter});
  }
  void Click(int row, int col) {
    s.host.MouseAt(at += 0.25, row, col, true);
    s.host.MouseAt(at += 0.25, row, col, false);
  }
  void RightClick(int row, int col) {
    s.host.MouseAt(at += 0.25, row, col, false, true);
    s.host.MouseAt(at += 0.25, row, col, false, false);
  }
  void Run() { FileMaintenance(s.p); }

  bool Saw(std::string_view text) const {
    for (const std::string& screen : screens) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }
  const std::string& ScreenWith(std::string_view text) const {
    static const std::string none;
    for (const std::string& screen : screens) {
      if (screen.find(text) != std::string::npos) return screen;
    }
    ADD_FAILURE() << "never seen: " << text;
    return none;
  }
  // The cells from `col` on `row` (trimmed) of the first screen seen that
  // holds `text` anywhere; by default the inside of the alerts' columns.
  std::string RowWhenSeen(std::string_view text, int row, int col = 10, int length = 61) const {
    for (const std::string& screen : screens) {
      if (screen.find(text) == std::string::npos) continue;
      const std::size_t from = static_cast<std::size_t>(row - 1) * 81 + col - 1;
      return core::TrimBlanks(screen.substr(from, static_cast<std::size_t>(length)));
    }
    return "(never seen: " + std::string(text) + ")";
  }
  // The items the list box showed first, top down.
  std::vector<std::string> Listed(int rows) const {
    std::vector<std::string> items;
    for (int r = 0; r < rows; ++r)
      items.push_back(RowWhenSeen("File List", kListRow + r, kListCol, 14));
    return items;
  }
  std::string Status() { return core::TrimBlanks(s.screen().RowText(25)); }

  testing::CoreSession s;
  platform::CellArray backdrop{};
  double at = 0;
  std::vector<std::string> screens;
};

TEST(FileMaintenanceTest, TheEntryWindow) {
  Session m;
  m.Keys({kEsc});
  m.Run();
  const std::string& first = m.ScreenWith("Enter a file specification:");
  EXPECT_EQ(first.substr(6 * 81 + 31, 19), " File Maintainence ");
  EXPECT_EQ(first.substr(8 * 81 + 12, 27), "Enter a file specification:");
  EXPECT_EQ(first.substr(10 * 81 + 13, 5), "*.*  ");
  EXPECT_EQ(first.substr(14 * 81 + 23, 6), "< OK >");
  EXPECT_EQ(first.substr(14 * 81 + 45, 8), "< Quit >");
  EXPECT_EQ(m.s.host.tones().size(), 1u);  // the beep as the window opens
  EXPECT_EQ(m.s.p.errors.ErrorLocation, 5);
  // Esc closed the window: the screen is what it was.
  EXPECT_EQ(m.s.screen().Cells(), m.backdrop);
}

TEST(FileMaintenanceTest, ListsTheFilesSortedByUpperCasedName) {
  Session m;
  for (const char* name : {"Zeta.TXT", "alpha.txt", "BETA.TXT", "NOEXT", "beta2.txt"}) {
    m.s.c.Write(name, "x");
  }
  m.Keys({kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.Listed(6), (std::vector<std::string>{"alpha.txt", "BETA.TXT", "beta2.txt", "NOEXT",
                                                   "Zeta.TXT", ""}));
  EXPECT_EQ(m.RowWhenSeen("File List", 25, 1, 80),
            "Edit / View / Delete Selected File - ESC to Quit");
  EXPECT_TRUE(m.s.children.runs().empty());
}

// The path handed to the editor is the pattern's directory part in
// capitals and the name as the directory search found it, and it addresses
// that very file.
TEST(FileMaintenanceTest, EditGetsThePathThePatternAddresses) {
  struct Case {
    const char* spec;
    std::vector<const char*> files;  // relative to drive C:'s folder
    const char* path;
  } cases[] = {
      {"*.*", {"ONLY.TXT"}, "ONLY.TXT"},
      {"c:\\pcb\\*.txt", {"PCB/b.txt", "PCB/C.DOC", "b.txt"}, "C:\\PCB\\b.txt"},
      {"C:\\PCB\\NODE1\\*", {"PCB/NODE1/LOG", "PCB/NODE1/A.TXT", "LOG"}, "C:\\PCB\\NODE1\\LOG"},
      {"a:*.*", {"FLOPPY/X.DAT", "X.DAT"}, "A:X.DAT"},
      {"c:/pcb/*.txt", {"PCB/B.TXT", "B.TXT"}, "C:/PCB/B.TXT"},
  };
  for (const Case& c : cases) {
    Session m;
    for (const char* file : c.files) m.s.c.Write(file, "contents");
    m.s.c.MakeFolder("FLOPPY");
    m.s.drives = testing::MapOf("C=" + m.s.c.str() + ";A=" + m.s.c.PathOf("FLOPPY"), m.s.c.str());
    bool addressed = false;
    m.s.children.on_run = [&](const ChildRun& run) { addressed = m.s.files.Exists(run.argument); };
    m.Accept(c.spec);
    m.Keys({kEnter, kEnter, kEsc});  // the first file, Edit, then leave the next pass
    m.Run();
    EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", c.path}})) << c.spec;
    EXPECT_TRUE(addressed) << c.spec;
    EXPECT_EQ(m.RowWhenSeen("Edit or View File:", 11), c.path) << c.spec;
  }
}

TEST(FileMaintenanceTest, EditHandsTheTerminalOverAndPutsTheScreenBack) {
  Session m("  EDIT  ");
  m.s.c.Write("NOTES.TXT", "x");
  std::string status_row;
  int released = 0;
  std::size_t seen_before_run = 0;
  m.s.children.on_run = [&](const ChildRun&) {
    seen_before_run = m.screens.size();
    status_row = m.s.screen().RowText(25);
    released = m.s.host.releases();
    m.s.screen().Fill(1, 1, 25, 80, '#', 0x4F);  // whatever happened to the cells meanwhile
  };
  m.Keys({kEnter, kEnter, kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", "NOTES.TXT"}}));
  EXPECT_EQ(status_row, std::string(80, ' '));
  EXPECT_EQ(released, 1);
  EXPECT_EQ(m.s.host.reclaims(), 1);
  // The next pass opened a fresh entry window over the restored screen.
  ASSERT_GT(m.screens.size(), seen_before_run);
  const std::string& next = m.screens.back();
  EXPECT_EQ(next.substr(8 * 81 + 12, 27), "Enter a file specification:");
  EXPECT_EQ(next.substr(10 * 81 + 13, 5), "*.*  ");
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(m.s.screen().At(row, col), m.backdrop[(row - 1) * 80 + (col - 1)])
          << row << "," << col;
    }
  }
}

// The built-in viewer in any letter case: no program starts, and the dialog
// begins again with "*.*" (the right click leaves the viewer; the entry
// window ignores it).
TEST(FileMaintenanceTest, ViewWithTheBuiltInViewerThenAFreshPass) {
  Session m("EDIT", "@int");
  m.s.c.Write("PCB/B.TXT", "b");
  m.s.c.Write("README", "r");
  m.Keys({kEnter, kEnter, kTab, kEnter});  // README, View
  m.RightClick(2, 2);
  m.Accept("PCB\\*.TXT");
  m.Keys({kEnter, kEnter, kEsc});  // B.TXT, Edit, leave
  m.Run();
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", "PCB\\B.TXT"}}));
}

// The sysop types the pattern straight over the "*.*" the field
// offers; joined to it ("PCB\\*.T*.*") it would list B.TXT as well.
TEST(FileMaintenanceTest, ATypedPatternReplacesTheOfferedOne) {
  Session m;
  m.s.c.Write("PCB/B.TXT", "b");
  m.s.c.Write("PCB/C.T", "c");
  for (char ch : std::string("PCB\\*.T")) m.Keys({std::string(1, ch)});
  m.Keys({kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.Listed(2), (std::vector<std::string>{"C.T", ""}));
}

// The list opens on the file chosen last in this run, when the pattern lists
// it again (the same path), else on the first.
TEST(FileMaintenanceTest, TheListOpensOnTheFileChosenLast) {
  Session m;
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "PCB/A.TXT", "PCB/B.TXT"}) {
    m.s.c.Write(name, "x");
  }
  m.Keys({kEnter, kDown, kEnter, kEnter});  // B.TXT, Edit
  m.Keys({kEnter, kEnter, kEnter});         // the list opens on B.TXT: Edit again
  m.Accept("PCB\\*.TXT");
  m.Keys({kDown, kEnter, kEsc});  // PCB\B.TXT chosen, then left at the question
  m.Run();
  m.Accept("PCB\\*.TXT");  // a later visit in the same run
  m.Keys({kEnter, kEnter, kEsc});
  m.Run();
  m.Keys({kEnter, kEnter, kEnter, kEsc});  // PCB\B.TXT is not listed: the first
  m.Run();
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", "B.TXT"},
                                       {false, "EDIT", "B.TXT"},
                                       {false, "EDIT", "PCB\\B.TXT"},
                                       {false, "EDIT", "A.TXT"}}));
}

TEST(FileMaintenanceTest, ViewWithAnExternalViewer) {
  Session m("EDIT", "LESS");
  m.s.c.Write("README", "r");
  m.Keys({kEnter, kEnter, kTab, kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "LESS", "README"}}));
}

// An editor or viewer that stops is handed on to the platform while the
// terminal is still away, each time it stops.
TEST(FileMaintenanceTest, AStoppedEditorOrViewerGoesToThePlatformWhileItHasTheTerminal) {
  for (const bool view : {false, true}) {
    Session m("EDIT", "LESS");
    m.s.c.Write("README", "r");
    m.s.children.stops = 2;
    if (view) {
      m.Keys({kEnter, kEnter, kTab, kEnter, kEsc});
    } else {
      m.Keys({kEnter, kEnter, kEnter, kEsc});
    }
    m.Run();
    ASSERT_EQ(m.s.children.runs().size(), 1u) << view;
    EXPECT_EQ(m.s.children.runs()[0].program, view ? "LESS" : "EDIT");
    EXPECT_EQ(m.s.host.suspends(), 2) << view;
    EXPECT_EQ(m.s.host.reclaims(), 1) << view;
  }
}

TEST(FileMaintenanceTest, DeleteAsksAndReportsEitherOutcome) {
  struct Case {
    const char* what;
    bool read_only;
    std::vector<std::string> answer;  // at the "Delete File?" question
    bool remains;
    const char* status;
    const char* message;  // first line of the report, "" for none
  } cases[] = {
      {"yes", false, {kEnter, kEnter}, false, "Selected File has been deleted.", "File deleted:"},
      {"read-only",
       true,
       {kEnter, kEnter},
       true,
       "Selected File was NOT deleted.",
       "Error deleting file:"},
      {"no", false, {kTab, kEnter}, true, "Delete Selected File - ESC to Quit", ""},
      {"esc", false, {kEsc}, true, "Delete Selected File - ESC to Quit", ""},
  };
  for (const Case& c : cases) {
    Session m;
    m.s.c.Write("PCB/OLD.LOG", "log");
    if (c.read_only) m.s.c.ReadOnly("PCB/OLD.LOG");
    m.Accept("C:\\PCB\\*.LOG");
    m.Keys({kEnter, kTab, kTab, kEnter});  // OLD.LOG, Delete
    for (const std::string& k : c.answer) m.s.host.KeyAt(m.at += 0.25, k);
    m.Run();  // back in the main loop: no further pass waits for keys
    EXPECT_EQ(m.s.c.Exists("PCB/OLD.LOG"), c.remains) << c.what;
    EXPECT_EQ(m.RowWhenSeen("Delete File?", 11), "C:\\PCB\\OLD.LOG") << c.what;
    EXPECT_EQ(m.Status(), c.status) << c.what;
    if (*c.message != '\0') {
      EXPECT_EQ(m.RowWhenSeen(c.message, 10), c.message) << c.what;
      EXPECT_EQ(m.RowWhenSeen(c.message, 11), "C:\\PCB\\OLD.LOG") << c.what;
    }
    EXPECT_TRUE(m.s.children.runs().empty());
  }
}

TEST(FileMaintenanceTest, NothingToListOrABadPathEndsWithAnAlert) {
  struct Case {
    const char* spec;
    const char* alert;
    int col = 10;  // where the alert's inside starts, and its width
    int width = 61;
  } cases[] = {
      {"*.ARC", "No match to your file specification could be found."},
      {"C:\\NOWHERE\\*.*", "No match to your file specification could be found."},
      {"", "No match to your file specification could be found."},
      {"Q:\\*.*", "You selected a Non-Valad Path\\FileName.", 15, 48},
      {"Q:*.*", "You selected a Non-Valad Path\\FileName.", 15, 48},
  };
  for (const Case& c : cases) {
    Session m;
    m.s.c.Write("A.TXT", "a");
    m.Accept(c.spec);
    m.Keys({kEnter});
    m.Run();
    EXPECT_EQ(m.RowWhenSeen(c.alert, 10, c.col, c.width), c.alert) << c.spec;
    EXPECT_FALSE(m.Saw("File List")) << c.spec;
  }
}

TEST(FileMaintenanceTest, AnEditorThatCannotStartGivesTheBadPathAlert) {
  Session m("NOSUCH");
  m.s.c.Write("A.TXT", "a");
  m.s.children.fail_with = platform::dos_code::kFileNotFound;
  m.Keys({kEnter, kEnter, kEnter, kEnter});
  m.Run();
  EXPECT_EQ(m.RowWhenSeen("Non-Valad", 10, 15, 48), "You selected a Non-Valad Path\\FileName.");
  // The second line is the platform's reason for the failed start.
  EXPECT_EQ(m.RowWhenSeen("Non-Valad", 11, 15, 48), "program did not start");
  EXPECT_EQ(m.s.host.reclaims(), 1);  // the terminal came back all the same
}

// A bad pattern is no program's fault: its alert keeps to its one line.
TEST(FileMaintenanceTest, ABadPatternAlertHasNoSecondLine) {
  Session m;
  m.Accept("Q:\\*.*");  // no such drive
  m.Keys({kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.RowWhenSeen("Non-Valad", 10, 15, 48), "You selected a Non-Valad Path\\FileName.");
  EXPECT_EQ(m.RowWhenSeen("Non-Valad", 11, 15, 48), "");
}

// Tab, Shift-Tab, Up and Down all step the focus field -> OK -> Quit -> field.
TEST(FileMaintenanceTest, FocusAndTheWaysOut) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    bool accepted;
  } cases[] = {
      {"Enter in the field", {kEnter}, true},
      {"Enter on OK", {kTab, kEnter}, true},
      {"Enter on Quit", {kTab, kTab, kEnter}, false},
      {"Space on OK", {kTab, kSpace}, true},
      {"Space on Quit", {kTab, kTab, kSpace}, false},
      {"round to the field", {kTab, kTab, kTab, kEnter}, true},
      {"Down twice", {kDown, kDown, kEnter}, false},
      {"Up twice", {kUp, kUp, kEnter}, false},
      {"Shift-Tab twice", {kShiftTab, kShiftTab, kEnter}, false},
      {"Shift-Tab once", {kShiftTab, kEnter}, true},
      {"Esc", {kEsc}, false},
  };
  for (const Case& c : cases) {
    Session m;  // nothing matches "*.*": an accepted pattern gives the alert
    for (const std::string& k : c.keys) m.s.host.KeyAt(m.at += 0.25, k);
    m.Keys({kEnter});
    m.Run();
    EXPECT_EQ(m.Saw("No match to your"), c.accepted) << c.what;
  }
  struct Click {
    const char* what;
    int row;
    int col;
    bool accepted;
  } clicks[] = {
      {"OK", 15, 25, true},
      {"Quit", 15, 48, false},
      {"close box", 7, 12, false},
  };
  for (const Click& c : clicks) {
    Session m;
    m.Click(c.row, c.col);
    m.Keys({kEnter});
    m.Run();
    EXPECT_EQ(m.Saw("No match to your"), c.accepted) << c.what;
  }
}

// Host names that are no valid UTF-8 show as the CP437 characters of their
// bytes, and open as they are; names with control characters are no DOS names
// and are never listed.
TEST(FileMaintenanceTest, ForeignNamesAreShownSafely) {
  Session m;
  m.s.c.Write("caf\xE9.txt", "latin-1");
  m.s.c.Write(
      "A\x1b"
      "B.TXT",
      "escape");
  m.s.c.Write("A\x07.TXT", "bell");
  bool addressed = false;
  m.s.children.on_run = [&](const ChildRun& run) { addressed = m.s.files.Exists(run.argument); };
  m.Keys({kEnter, kEnter, kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.Listed(2), (std::vector<std::string>{"caf\xE9.txt", ""}));
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", "caf\xE9.txt"}}));
  EXPECT_TRUE(addressed);
}

// Two host names that differ only in case are two files: the one chosen is
// the one the editor gets.
TEST(FileMaintenanceTest, NamesDifferingOnlyInCaseOpenTheChosenFile) {
  for (int pick = 0; pick < 2; ++pick) {
    Session m;
    m.s.c.Write("readme.txt", "small");
    m.s.c.Write("README.TXT", "capital");
    std::string edited;
    m.s.children.on_run = [&](const ChildRun& run) {
      m.s.files.Open(9, run.argument, platform::OpenMode::kInput, platform::Access::kRead);
      m.s.files.LineInput(9, edited);
      m.s.files.Close(9);
    };
    m.Keys({kEnter});
    if (pick == 1) m.Keys({kDown});
    m.Keys({kEnter, kEnter, kEsc});
    m.Run();
    const std::vector<std::string> listed = m.Listed(2);
    ASSERT_EQ(m.s.children.runs().size(), 1u);
    EXPECT_EQ(m.s.children.runs()[0].argument, listed[static_cast<std::size_t>(pick)]);
    EXPECT_EQ(edited, listed[static_cast<std::size_t>(pick)] == "README.TXT" ? "capital" : "small");
  }
}

// More matches than a 16-bit count holds: all of them are listed.
TEST(FileMaintenanceTest, ListsMoreThan32767Files) {
  Session m;
  m.s.c.MakeFolder("MANY");
  constexpr int kFiles = 32800;
  for (int k = 0; k < kFiles; ++k) {
    const std::string path = m.s.c.PathOf("MANY/F" + std::to_string(10000 + k) + ".LOG");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  m.Accept("C:\\MANY\\*.LOG");
  m.Keys({kEnd, kEnter, kEnter, kEsc});
  m.Run();
  EXPECT_EQ(m.s.children.runs(), (Runs{{false, "EDIT", "C:\\MANY\\F42799.LOG"}}));
}

}  // namespace
}  // namespace lk::utilities
