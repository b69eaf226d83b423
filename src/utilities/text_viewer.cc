#include "utilities/text_viewer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "base/alert_beep.h"
#include "base/error_state.h"
#include "base/helpers.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "config/options_file.h"
#include "config/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/colors.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"
#include "platform/toolkit/box_drawing.h"
#include "platform/toolkit/toolkit.h"
#include "system/clock.h"

namespace lk::utilities {

namespace {

namespace keys = platform::keys;
using platform::kBlue;
using platform::kBrightWhite;
using platform::kRed;
using platform::kWhite;
using platform::kYellow;
using platform::operator""_cp437;

constexpr std::int16_t kViewerLocation = 4;

// The window's inside; its frame lines are the rows and columns around it,
// and the mouse works on those.
constexpr int kInsideTop = 4;
constexpr int kInsideLeft = 2;
constexpr int kInsideBottom = 22;
constexpr int kInsideRight = 78;
constexpr int kTopFrameRow = kInsideTop - 1;
constexpr int kBottomFrameRow = kInsideBottom + 1;
constexpr int kLeftFrameCol = kInsideLeft - 1;
constexpr int kRightFrameCol = kInsideRight + 1;
// Title and status start this far into the frame line.
constexpr int kFrameTextCol = 3;

// A row is the line from the left column on, in a field this wide; the
// window cuts it at its inner edge (77 columns).
constexpr std::size_t kRowField = 78;
constexpr int kColumnStep = 4;
constexpr int kMouseRepeatTicks = 6;
// FileExists reads no further into a name, as no DOS path was longer.
constexpr std::size_t kProbedNameLength = 79;

constexpr std::string_view kKeyHelp =
    "Control Keys - Arrows - PgUp PgDn - Home - End - Esc to Exit";
constexpr int kMissingTitleLine = 102;
constexpr int kMissingSuffixLine = 87;

// The error box: its top-left corner and the inside's width.
constexpr int kBoxTop = 9;
constexpr int kBoxLeft = 10;
constexpr int kBoxInnerWidth = 59;
constexpr int kBoxTitleBefore = 26;
constexpr std::string_view kBoxTitle = " Error! ";
constexpr std::string_view kFileLabel = "File = ";

struct View {
  LineTable table;
  int lines = 0;
  int top = 1;
  // Wider than the other counts: Right has no upper bound.
  std::int64_t left = 1;
  int height = 0;
};

// Where the loading pass stands between two blocks.
struct LineScan {
  bool at_line_start = true;  // the next byte, if there is one, starts a line
  bool after_cr = false;      // a CR ended the last block: a leading LF is its pair
};

std::size_t Find(std::string_view block, std::size_t from, char byte) {
  const void* hit = std::memchr(block.data() + from, byte, block.size() - from);
  return hit == nullptr ? block.size()
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
}

void AddLine(LineTable& table, std::int64_t start) {
  if (table.starts.size() >= static_cast<std::size_t>(kMaxViewerLines)) {
    throw platform::DosError(kLineTableFull, "more lines than the line table holds");
  }
  table.starts.push_back(start);
}

// Records the lines that start in one block, which begins at file offset
// `base`. The next LF and the next CR are each searched for again only once
// the scan has passed them, so every byte is looked at once for each.
void ScanBlock(std::string_view block, std::int64_t base, LineScan& scan, LineTable& table) {
  const std::size_t n = block.size();
  std::size_t p = 0;
  if (scan.after_cr && n > 0) {
    if (block[0] == '\n') p = 1;
    scan.after_cr = false;
  }
  std::size_t lf = Find(block, p, '\n');
  std::size_t cr = Find(block, p, '\r');
  while (p < n) {
    if (scan.at_line_start) {
      AddLine(table, base + static_cast<std::int64_t>(p));
      scan.at_line_start = false;
    }
    if (lf < p) lf = Find(block, p, '\n');
    if (cr < p) cr = Find(block, p, '\r');
    const std::size_t end = std::min(lf, cr);
    if (end == n) return;  // the line goes on in the next block
    scan.at_line_start = true;
    p = end + 1;
    if (end == cr) {
      if (p == n) {
        scan.after_cr = true;
      } else if (block[p] == '\n') {
        ++p;
      }
    }
  }
}

// A host path can be longer than the part FileExists looks at, and such a
// file must not be reported missing.
bool FileThere(core::Program& p, const std::string& name) {
  if (name.size() <= kProbedNameLength) return core::FileExists(p, name);
  return p.files.Exists(name);
}

void OpenViewerWindow(core::Program& p, const std::string& file_name) {
  platform::Toolkit& tk = p.toolkit;
  platform::OpenWindow(tk, {.handle = kViewerWindow,
                            .inner = {kInsideTop, kInsideLeft, kInsideBottom, kInsideRight},
                            .text = {kRed, kBlue},
                            .frame = {kYellow, kBlue},
                            .highlight = kRed,
                            .modal = platform::kNo,
                            .border = platform::kDoubleLine});
  platform::SetWindowColors(tk, kRed, kWhite);
  platform::SetWindowCursor(tk, 0, kFrameTextCol);
  platform::PrintInWindow(tk, -platform::kPrintCut, " View File " + file_name + " ");
  platform::SetWindowColors(tk, kYellow, kBlue);
}

// The text of the window row that shows line `line` (from 1).
std::string RowText(platform::DosFiles& files, const View& v, int line) {
  std::string row(kRowField, ' ');
  if (line > v.lines) return row;  // the file has ended
  const auto k = static_cast<std::size_t>(line - 1);
  const std::int64_t begin = v.table.starts[k];
  const std::int64_t limit = line < v.lines ? v.table.starts[k + 1] : v.table.length;
  files.Seek(kViewerChannel, begin);
  if (files.Read(kViewerChannel, 1)[0] == '\f') return row;
  const std::int64_t from = begin + v.left - 1;
  if (from >= limit) return row;
  files.Seek(kViewerChannel, from);
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kRowField, limit - from));
  const std::string bytes = files.Read(kViewerChannel, want);
  // The read may reach the line's end and the start of the next line.
  const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
  row.replace(0, end, bytes, 0, end);
  return row;
}

void DrawPage(core::Program& p, const View& v) {
  for (int r = 1; r <= v.height; ++r) {
    platform::SetWindowCursor(p.toolkit, r, 1);
    platform::PrintInWindow(p.toolkit, -platform::kPrintCut, RowText(p.files, v, v.top + r - 1));
  }
}

void DrawStatus(core::Program& p, const View& v) {
  platform::Toolkit& tk = p.toolkit;
  // An empty file has no line to stand at the top.
  const int shown = v.lines == 0 ? 0 : v.top;
  platform::SetWindowColors(tk, kYellow, kBlue);
  platform::SetWindowCursor(tk, v.height + 1, kFrameTextCol);
  // The double lines cover what is left of a longer status before it.
  platform::PrintInWindow(tk, -platform::kPrintCut,
                          " Line " + std::to_string(shown) + " of " + std::to_string(v.lines) +
                              " " + std::string("═════"_cp437));
  platform::SetWindowColors(tk, kYellow, kBlue);
}

// The frame lines a held left button pages or scrolls on, in the order they
// are tried: a later match replaces an earlier one.
struct FrameHit {
  bool on_row;  // the line is a row of the frame, else a column
  int line;
  int scan;  // the key it stands for
};
constexpr FrameHit kFrameHits[] = {
    {true, kBottomFrameRow, keys::kPgDn},
    {true, kTopFrameRow, keys::kPgUp},
    {false, kLeftFrameCol, keys::kLeft},
    {false, kRightFrameCol, keys::kRight},
};

// A button held at (x, y) stands for a key after six ticks, so a held
// button repeats. The cell is the first reading's; each hit reads the
// buttons again, and the next test sees that reading. A right button ends
// the viewer; without a hit the keyboard's `key` stays.
std::string HeldButtonKey(core::Program& p, int x, int y, int left, int right, std::string key) {
  system::WaitTicks(p.clock, kMouseRepeatTicks);
  const int row = y / platform::kMouseUnitsPerCell + 1;
  const int col = x / platform::kMouseUnitsPerCell + 1;
  for (const FrameHit& hit : kFrameHits) {
    if (left == 0 || (hit.on_row ? row : col) != hit.line) continue;
    key = keys::Extended(hit.scan);
    int ignored_x = 0, ignored_y = 0;
    platform::ReadMouseState(p.toolkit, left, right, ignored_x, ignored_y);
  }
  if (right != 0) key = std::string(1, keys::kEsc);
  return key;
}

// The next key, from the keyboard or from a button held on the frame.
// Redraws the status on every pass.
std::string NextKey(core::Program& p, const View& v) {
  for (;;) {
    std::string key = p.machine.InKey();
    DrawStatus(p, v);
    int left = 0, right = 0, x = 0, y = 0;
    platform::ReadMouseState(p.toolkit, left, right, x, y);
    if (left != 0 || right != 0) key = HeldButtonKey(p, x, y, left, right, std::move(key));
    if (!key.empty()) return key;
  }
}

// Moves the view for one key; true when the page is to be drawn again.
bool ApplyKey(View& v, const std::string& key) {
  if (!keys::IsExtended(key)) return false;
  const int top = v.top;
  const int last_top = std::max(1, v.lines - v.height + 1);
  switch (static_cast<unsigned char>(key[1])) {
    case keys::kUp:
      v.top = std::max(1, v.top - 1);
      return v.top != top;
    case keys::kDown:
      if (v.top + v.height - 1 < v.lines) ++v.top;
      return v.top != top;
    case keys::kRight:
      v.left += kColumnStep;
      return true;
    case keys::kLeft: {
      const std::int64_t left = v.left;
      v.left = std::max<std::int64_t>(1, v.left - kColumnStep);
      return v.left != left;
    }
    case keys::kPgUp:
      v.top = std::max(1, v.top - v.height);
      return true;
    case keys::kPgDn:
      v.top += v.height;
      if (v.top > v.lines) v.top = last_top;
      return v.top != top;
    case keys::kHome:
      v.top = 1;
      return true;
    case keys::kEnd:
      v.top = last_top;
      return v.top != top;
    default:
      return false;
  }
}

void Page(core::Program& p, View& v) {
  DrawPage(p, v);
  for (;;) {
    const std::string key = NextKey(p, v);
    if (key.size() == 1 && key[0] == keys::kEsc) return;
    if (ApplyKey(v, key)) DrawPage(p, v);
  }
}

void Show(core::Program& p, const std::string& file_name) {
  p.errors.ErrorFileKind = errors::kViewedFile;
  if (!FileThere(p, file_name)) {
    ReportMissingFile(p, file_name);
    p.files.CloseAll();
    return;
  }
  core::ShowStatusIn(p, "Loading...", {kBrightWhite + platform::kBlink, kBlue});
  OpenViewerWindow(p, file_name);
  View v;
  v.height = platform::WindowRowCount(p.toolkit, kViewerWindow);
  p.files.Close(kViewerChannel);
  p.files.Open(kViewerChannel, file_name, platform::OpenMode::kInput, platform::Access::kRead);
  v.table = LoadLineTable(p.files, kViewerChannel);
  v.lines = static_cast<int>(v.table.starts.size());
  core::ShowStatus(p, std::string(kKeyHelp));
  core::AlertBeep(p);
  Page(p, v);
  p.files.Close(kViewerChannel);
  platform::CloseWindow(p.toolkit, kViewerWindow);
}

// The viewer's own handler: whatever failed, the sysop is told and the
// caller goes on. The line table is gone with the stack it lived on.
void Fail(core::Program& p, const std::string& file_name, int code) {
  platform::CloseWindow(p.toolkit, kViewerWindow);
  DrawLoadErrorBox(p.machine.screen(), file_name, code);
  core::AlertBeep(p);
  p.actions.press_any_key(p);
  p.files.Close(kViewerChannel);
}

// The name as far as the box holds it; a longer one keeps its end, where the
// file's own name is.
std::string BoxedName(std::string_view name) {
  const std::size_t room = kBoxInnerWidth - kFileLabel.size();
  if (name.size() <= room) return std::string(name);
  return "..." + std::string(name.substr(name.size() - (room - 3)));
}

}  // namespace

LineTable LoadLineTable(platform::DosFiles& files, int channel, std::size_t block_size) {
  LineTable table;
  table.length = files.Length(channel);
  table.starts.reserve(kMaxViewerLines);
  block_size = std::max<std::size_t>(block_size, 1);
  LineScan scan;
  for (std::int64_t at = 0; at < table.length;) {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(block_size, table.length - at));
    files.Seek(channel, at);
    ScanBlock(files.Read(channel, want), at, scan, table);
    at += static_cast<std::int64_t>(want);
  }
  return table;
}

void DrawLoadErrorBox(platform::Screen& s, std::string_view file_name, int code) {
  const std::uint8_t attr = platform::MakeAttributeByte(kRed, kWhite);
  const platform::BorderGlyphs& g = platform::kSingleBorder;
  const auto across = [&](std::size_t n) {
    return std::string(n, static_cast<char>(g.horizontal));
  };
  const auto glyph = [](std::uint8_t ch) { return std::string(1, static_cast<char>(ch)); };
  const std::string top = glyph(g.top_left) + across(kBoxTitleBefore) + std::string(kBoxTitle) +
                          across(kBoxInnerWidth - kBoxTitleBefore - kBoxTitle.size()) +
                          glyph(g.top_right);
  const std::string side = glyph(g.vertical) + std::string(kBoxInnerWidth, ' ') + glyph(g.vertical);
  const std::string bottom = glyph(g.bottom_left) + across(kBoxInnerWidth) + glyph(g.bottom_right);
  s.PutText(kBoxTop, kBoxLeft, top, attr);
  for (int row = kBoxTop + 1; row <= kBoxTop + 5; ++row) s.PutText(row, kBoxLeft, side, attr);
  s.PutText(kBoxTop + 6, kBoxLeft, bottom, attr);
  s.SetColor(kRed, kWhite);
  s.Locate(kBoxTop + 1, kBoxLeft + 1);
  s.Print("Error Loading File:", false);
  s.Locate(kBoxTop + 2, kBoxLeft + 1);
  s.Print(std::string(kFileLabel) + BoxedName(file_name), false);
  s.Locate(kBoxTop + 4, kBoxLeft + 1);
  s.Print(code == platform::dos_code::kOutOfMemory ? std::string("Not Enough Memory")
                                                   : "Error = " + std::to_string(code),
          false);
}

// The name comes by value, as file maintenance hands it over.
void ViewTextFile(core::Program& p,
                  std::string file_name) {  // NOLINT(performance-unnecessary-value-param)
  p.errors.ErrorLocation = kViewerLocation;
  config::LoadOptions(p);
  try {
    Show(p, file_name);
  } catch (const platform::DosError& e) {
    Fail(p, file_name, e.code());
  } catch (const std::bad_alloc&) {
    Fail(p, file_name, platform::dos_code::kOutOfMemory);
  }
}

void ReportMissingFile(core::Program& p, std::string file_name) {
  system::SwitchClock(p.clock, 0);
  platform::Screen& s = p.machine.screen();
  s.SetColor(kBrightWhite, platform::kBlack);
  s.Clear();
  // Callers may come straight from the main loop, which closes every file.
  config::OpenTextLibrary(p);
  s.Print(core::GetTextLine(p, kMissingTitleLine), true);
  file_name = platform::AsciiUpper(file_name);
  s.Print("  " + file_name + " " + core::GetTextLine(p, kMissingSuffixLine), true);
  // These tones sound whatever the sound setting says.
  p.machine.Tone(1500, 20);
  system::WaitTicks(p.clock, 16);
  p.machine.Tone(1000, 10);
  system::WaitTicks(p.clock, 16);
  system::WaitTicks(p.clock, 16);
}

}  // namespace lk::utilities
