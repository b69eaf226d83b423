#include "utilities/text_viewer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/alert_beep.h"
#include "base/error_state.h"
#include "base/helpers.h"
#include "base/program.h"
#include "base/status_line.h"
#include "base/text_library.h"
#include "files/options_file.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/machine/colors.h"
#include "platform/machine/cp437.h"
#include "platform/machine/keys.h"
#include "platform/toolkit/box_drawing.h"
#include "platform/toolkit/edit_line.h"
#include "platform/toolkit/toolkit.h"
#include "screens/status_prompts.h"
#include "system/clock.h"
#include "utilities/text_search.h"

namespace lk::utilities {

namespace {

namespace keys = platform::keys;
using platform::kBlack;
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
constexpr int kVisibleColumns = kInsideRight - kInsideLeft + 1;
constexpr int kColumnStep = 4;
constexpr int kMouseRepeatTicks = 6;
// FileExists reads no further into a name, as no DOS path was longer.
constexpr std::size_t kProbedNameLength = 79;
// A match found far to the right is shown with this much of its line before it.
constexpr std::int64_t kMatchContext = 20;

constexpr std::string_view kKeyHelp =
    "Control Keys - Arrows - PgUp PgDn - Home - End - Esc to Exit";
constexpr std::string_view kNotFound = "Pattern not found";
constexpr std::string_view kSearching = "Searching... (Esc to stop)";
// A search that has read this much without an answer says so.
constexpr int kQuietSearchBlocks = 16;
constexpr int kSearchPromptLength = 60;
constexpr int kStatusRow = 25;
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
  LineIndex index;
  std::int64_t top = 0;                  // where the top line starts
  std::optional<std::int64_t> top_line;  // its number, once known
  // How many lines follow it to the end, when it was reached from the end:
  // its number once the count is known, without counting through the file.
  std::optional<std::int64_t> top_back;
  std::vector<std::int64_t> page;  // the starts of the lines shown, and of the one after
  // Wider than the other counts: Right has no upper bound.
  std::int64_t left = 1;
  int height = 0;
  std::string pattern;         // the last text searched for, highlighted
  bool message_shown = false;  // row 25 holds a message until the next key
  bool button_held = false;    // the left button was down at the last reading

  bool Empty() const { return index.length == 0; }
};

// What the next pass of the key loop hands over.
struct Input {
  std::string key;
  int wheel = 0;  // notches, down positive
};

// A host path can be longer than the part FileExists looks at, and such a
// file must not be reported missing.
bool FileThere(core::Program& p, const std::string& name) {
  if (name.size() <= kProbedNameLength) return core::FileExists(p, name);
  return p.files.Exists(name);
}

// The one place the viewed file is opened.
void OpenViewedFile(core::Program& p, const std::string& file_name) {
  p.files.Close(kViewerChannel);
  p.files.Open(kViewerChannel, file_name, platform::OpenMode::kInput, platform::Access::kRead);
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

bool IsEsc(const std::string& key) { return key.size() == 1 && key[0] == keys::kEsc; }

// An Esc that waits in the keyboard buffer ends a long step; other keys
// stay there for what comes after it.
bool EscWaiting(core::Program& p) {
  if (!p.machine.InputArrived() || !p.machine.KeyBuffered()) return false;
  if (!IsEsc(p.machine.PeekKey())) return false;
  p.machine.InKey();
  return true;
}

// The loading pass: the start of the file, read before the first page.
// False when Esc stopped it.
bool LoadingPass(core::Program& p, View& v) {
  while (v.index.scanned < kLoadingPassBytes && ScanNextBlock(p.files, kViewerChannel, v.index)) {
    if (EscWaiting(p)) return false;
  }
  return true;
}

// The pass goes on between keys, for as long as no input waits and the
// tick has not changed, so the status and the clock keep their pace.
void ScanBetweenKeys(core::Program& p, View& v) {
  const std::uint32_t tick = p.machine.Ticks();
  while (!v.index.Complete() && !p.machine.InputArrived() && p.machine.Ticks() == tick) {
    ScanNextBlock(p.files, kViewerChannel, v.index);
  }
}

std::int64_t PageEnd(const View& v, std::size_t row) {
  return row + 1 < v.page.size() ? v.page[row + 1] : v.index.length;
}

// Moves the top to the line starting at `start`, whose number is `line`
// when known, and finds the lines of the page.
void SetTop(core::Program& p, View& v, std::int64_t start, std::optional<std::int64_t> line,
            std::optional<std::int64_t> back = std::nullopt) {
  v.top = start;
  v.top_line = line;
  v.top_back = back;
  v.page.clear();
  if (v.Empty()) return;
  v.page.push_back(start);
  const std::vector<std::int64_t> after =
      StartsAfter(p.files, kViewerChannel, v.index, start, static_cast<std::size_t>(v.height));
  v.page.insert(v.page.end(), after.begin(), after.end());
}

std::optional<std::int64_t> Shifted(std::optional<std::int64_t> line, std::int64_t by) {
  if (!line) return std::nullopt;
  return *line + by;
}

// The top moved `by` lines down (up when negative) to the line at `start`.
void MoveTop(core::Program& p, View& v, std::int64_t start, std::int64_t by) {
  SetTop(p, v, start, Shifted(v.top_line, by), Shifted(v.top_back, -by));
}

// The text of the window row of a line whose first byte is `first` and whose
// bytes from the left column on are `shown` (up to a row's field; its end
// bytes and what follows them lie past the line).
std::string RowText(char first, std::string_view shown) {
  std::string row(kRowField, ' ');
  if (first == '\f') return row;
  const std::size_t end = std::min(shown.find_first_of("\r\n"), shown.size());
  row.replace(0, end, shown.substr(0, end));
  return row;
}

// The page's lines as far as a row shows them, read in one piece where the
// page is no longer than this; a page of longer lines reads each row's part.
constexpr std::int64_t kPageSpan = std::int64_t{64} * 1024;

std::vector<std::string> PageRows(platform::DosFiles& files, const View& v) {
  std::vector<std::string> rows;
  const std::size_t lines = std::min(v.page.size(), static_cast<std::size_t>(v.height));
  if (lines == 0) return rows;
  const std::int64_t span_from = v.page[0];
  const std::int64_t span_to = PageEnd(v, lines - 1);
  std::string span;
  const bool one_read = span_to - span_from <= kPageSpan;
  if (one_read) {
    span = ReadClamped(files, kViewerChannel, v.index, span_from,
                       static_cast<std::size_t>(span_to - span_from));
  }
  for (std::size_t k = 0; k < lines; ++k) {
    const std::int64_t begin = v.page[k];
    const std::int64_t limit = PageEnd(v, k);
    const std::int64_t from = begin + v.left - 1;
    const std::int64_t want =
        std::max<std::int64_t>(0, std::min<std::int64_t>(kRowField, limit - from));
    if (one_read) {
      const std::string_view all(span);
      const auto at = static_cast<std::size_t>(begin - span_from);
      const std::string_view shown = want == 0
                                         ? std::string_view{}
                                         : all.substr(static_cast<std::size_t>(from - span_from),
                                                      static_cast<std::size_t>(want));
      rows.push_back(RowText(at < all.size() ? all[at] : '\0', shown));
      continue;
    }
    const std::string first = ReadClamped(files, kViewerChannel, v.index, begin, 1);
    if (first == "\f") {
      rows.push_back(RowText('\f', {}));
      continue;
    }
    const std::string shown = want == 0 ? std::string{}
                                        : ReadClamped(files, kViewerChannel, v.index, from,
                                                      static_cast<std::size_t>(want));
    rows.push_back(RowText(first.empty() ? '\0' : first[0], shown));
  }
  return rows;
}

// Every match of the searched text that the row shows stands out.
void HighlightMatches(core::Program& p, const View& v, int r, const std::string& row) {
  if (v.pattern.empty()) return;
  const std::string folded = FoldCase(row.substr(0, kVisibleColumns));
  const std::string wanted = FoldCase(v.pattern);
  for (std::size_t at = folded.find(wanted); at != std::string::npos;
       at = folded.find(wanted, at + wanted.size())) {
    platform::SetWindowColors(p.toolkit, kBlack, kWhite);
    platform::SetWindowCursor(p.toolkit, r, static_cast<int>(at) + 1);
    platform::PrintInWindow(p.toolkit, -platform::kPrintCut, row.substr(at, wanted.size()));
  }
  platform::SetWindowColors(p.toolkit, kYellow, kBlue);
}

void DrawPage(core::Program& p, const View& v) {
  const std::vector<std::string> rows = PageRows(p.files, v);
  for (int r = 1; r <= v.height; ++r) {
    const auto k = static_cast<std::size_t>(r - 1);
    std::string row(kRowField, ' ');
    if (k < rows.size()) row = rows[k];
    platform::SetWindowCursor(p.toolkit, r, 1);
    platform::PrintInWindow(p.toolkit, -platform::kPrintCut, row);
    HighlightMatches(p, v, r, row);
  }
}

void DrawStatus(core::Program& p, View& v) {
  if (!v.top_line && v.top_back && v.index.Complete()) v.top_line = v.index.lines - *v.top_back;
  if (!v.top_line && !v.Empty() && (v.top < v.index.scanned || v.index.Complete())) {
    v.top_line = LineNumberAt(p.files, kViewerChannel, v.index, v.top);
  }
  // An empty file has no line to stand at the top; until the pass reaches
  // the end, the count is what it has found so far.
  const std::string shown = v.Empty() ? "0" : v.top_line ? std::to_string(*v.top_line) : "?";
  const std::string count = std::to_string(v.index.lines) + (v.index.Complete() ? "" : "+");
  platform::Toolkit& tk = p.toolkit;
  platform::SetWindowColors(tk, kYellow, kBlue);
  platform::SetWindowCursor(tk, v.height + 1, kFrameTextCol);
  // Double lines run on to the corner: counts of any length leave nothing
  // of a longer status before it standing on the frame.
  const std::string status = " Line " + shown + " of " + count + " ";
  constexpr int kStatusRoom = kVisibleColumns - kFrameTextCol + 1;
  const auto room = static_cast<std::size_t>(kStatusRoom);
  const std::size_t lines = status.size() < room ? room - status.size() : 0;
  platform::PrintInWindow(tk, -platform::kPrintCut, status + std::string(lines, "═"_cp437[0]));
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
// buttons again, and the next test sees that reading. A repeat (the button
// was down at the last pass too) keeps the button it started with for every
// test: a release read after the first match of a corner must not leave that
// match standing, or the last repeat of a sideways step would page. A right
// button ends the viewer; without a hit the keyboard's `key` stays.
std::string HeldButtonKey(core::Program& p, View& v, int x, int y, int left, int right,
                          std::string key) {
  const bool repeat = v.button_held;
  system::WaitTicks(p.clock, kMouseRepeatTicks);
  const int row = y / platform::kMouseUnitsPerCell + 1;
  const int col = x / platform::kMouseUnitsPerCell + 1;
  int down = left;
  for (const FrameHit& hit : kFrameHits) {
    if (down == 0 || (hit.on_row ? row : col) != hit.line) continue;
    key = keys::Extended(hit.scan);
    int ignored_x = 0, ignored_y = 0;
    platform::ReadMouseState(p.toolkit, left, right, ignored_x, ignored_y);
    if (!repeat) down = left;
  }
  v.button_held = left != 0;
  if (right != 0) key = std::string(1, keys::kEsc);
  return key;
}

// The next key, from the keyboard or from a button held on the frame, and
// the wheel's notches. Redraws the status on every pass, and fills the
// index while nothing else is to be done.
Input NextInput(core::Program& p, View& v) {
  for (;;) {
    std::string key = p.machine.InKey();
    DrawStatus(p, v);
    int left = 0, right = 0, x = 0, y = 0;
    if (key.empty() && v.index.Complete()) {
      // Between keys nothing on a loaded page changes: the pass rests here.
      const platform::WakeHint rest(p.machine);
      platform::ReadMouseState(p.toolkit, left, right, x, y);
    } else {
      platform::ReadMouseState(p.toolkit, left, right, x, y);
    }
    if (left != 0 || right != 0) {
      key = HeldButtonKey(p, v, x, y, left, right, std::move(key));
    } else {
      v.button_held = false;
    }
    const int wheel = platform::ReadMouseWheel(p.toolkit);
    if (!key.empty() || wheel != 0) return {std::move(key), wheel};
    if (!v.index.Complete()) ScanBetweenKeys(p, v);
  }
}

// --- moving the view -----------------------------------------------------------

bool LineUp(core::Program& p, View& v) {
  const std::vector<std::int64_t> before = StartsBefore(p.files, kViewerChannel, v.index, v.top, 1);
  if (before.empty()) return false;
  MoveTop(p, v, before[0], -1);
  return true;
}

// Unless the last line already stands in the bottom row or above.
bool LineDown(core::Program& p, View& v) {
  if (v.page.size() <= static_cast<std::size_t>(v.height)) return false;
  MoveTop(p, v, v.page[1], 1);
  return true;
}

// The last page: the file's last line in the bottom row, or the first line
// at the top when the file is shorter than a page.
void GoToEnd(core::Program& p, View& v) {
  if (v.Empty()) return;
  // The last line and the page's others above it, in one walk back.
  const std::vector<std::int64_t> lines = StartsBefore(
      p.files, kViewerChannel, v.index, v.index.length, static_cast<std::size_t>(v.height));
  const auto above = static_cast<std::int64_t>(lines.size()) - 1;
  std::optional<std::int64_t> line;
  if (v.index.Complete()) line = v.index.lines - above;
  SetTop(p, v, lines.back(), line, above);
}

void PageDown(core::Program& p, View& v) {
  const auto rows = static_cast<std::size_t>(v.height);
  if (v.page.size() > rows) {
    MoveTop(p, v, v.page[rows], v.height);
  } else {
    GoToEnd(p, v);
  }
}

void PageUp(core::Program& p, View& v) {
  const std::vector<std::int64_t> before =
      StartsBefore(p.files, kViewerChannel, v.index, v.top, static_cast<std::size_t>(v.height));
  if (before.empty()) return;
  MoveTop(p, v, before.back(), -static_cast<std::int64_t>(before.size()));
}

// Moves the view for one extended key (arrows, PgUp, PgDn, Home, End); true
// when the page is to be drawn again.
bool ApplyExtendedKey(core::Program& p, View& v, int scan) {
  const std::int64_t top = v.top;
  switch (scan) {
    case keys::kUp:
      return LineUp(p, v);
    case keys::kDown:
      return LineDown(p, v);
    case keys::kRight:
      v.left += kColumnStep;
      return true;
    case keys::kLeft: {
      const std::int64_t left = v.left;
      v.left = std::max<std::int64_t>(1, v.left - kColumnStep);
      return v.left != left;
    }
    case keys::kPgUp:
      PageUp(p, v);
      return true;
    case keys::kPgDn:
      PageDown(p, v);
      return v.top != top;
    case keys::kHome:
      SetTop(p, v, 0, 1);
      return true;
    case keys::kEnd:
      GoToEnd(p, v);
      return v.top != top;
    default:
      return false;
  }
}

// The wheel: up to `lines` lines down (up when negative), as Down and Up
// move.
bool Scroll(core::Program& p, View& v, int lines) {
  bool moved = false;
  for (int i = 0; i < std::abs(lines); ++i) {
    if (!(lines > 0 ? LineDown(p, v) : LineUp(p, v))) break;
    moved = true;
  }
  return moved;
}

// --- search ------------------------------------------------------------------------

void PutStatusRow(core::Program& p, const platform::EditLine& line, char lead) {
  platform::Screen& s = p.machine.screen();
  const std::uint8_t plain = platform::MakeAttributeByte(kBrightWhite, kBlue);
  const std::string text = std::string(1, lead) + platform::VisibleText(line, kSearchPromptLength);
  s.PutText(kStatusRow, 1, text + std::string(80 - text.size(), ' '), plain);
  // The caret is a reversed cell: the terminal's cursor stays hidden.
  const int caret = 2 + line.caret - line.scroll;
  s.Put(kStatusRow, caret, s.At(kStatusRow, caret).ch, platform::MakeAttributeByte(kBlue, kWhite));
}

// Asks on row 25 for the text to find, after `lead` (/ or ?): empty when
// Enter came on an empty field, nothing when the sysop withdrew with Esc or
// Backspace on an empty field.
std::optional<std::string> AskSearchText(core::Program& p, char lead) {
  platform::EditLine line{.max_length = kSearchPromptLength};
  for (;;) {
    PutStatusRow(p, line, lead);
    const std::string key = p.machine.InKey();
    if (key.empty()) continue;
    if (key.size() == 1 && key[0] == keys::kEnter) return line.text;
    if (IsEsc(key) || (key.size() == 1 && key[0] == keys::kBackspace && line.text.empty())) {
      return std::nullopt;
    }
    platform::ApplyEditKey(line, key, kSearchPromptLength);
  }
}

// Shows the line that holds the match at `match` at the top, and its
// columns from far enough left for the match to be seen.
void ShowMatch(core::Program& p, View& v, std::int64_t match) {
  const std::int64_t start = StartOfLineAt(p.files, kViewerChannel, v.index, match);
  SetTop(p, v, start, std::nullopt);
  const std::int64_t col = match - start + 1;
  const auto length = static_cast<std::int64_t>(v.pattern.size());
  if (col < v.left || col + length - 1 > v.left + kVisibleColumns - 1) {
    const std::int64_t first = std::max<std::int64_t>(0, col - 1 - kMatchContext);
    v.left = col + length - 1 <= kVisibleColumns ? 1 : 1 + first / kColumnStep * kColumnStep;
  }
}

void ShowMessage(core::Program& p, View& v, std::string_view text) {
  core::ShowStatus(p, std::string(text));
  v.message_shown = true;
}

void ShowKeyHelp(core::Program& p, View& v) {
  core::ShowStatus(p, std::string(kKeyHelp));
  v.message_shown = false;
}

// Finds the searched text after the top line (forwards) or before it;
// true when the view moved.
bool Find(core::Program& p, View& v, bool forward) {
  if (v.pattern.empty() || v.Empty()) return false;
  if (forward && v.page.size() < 2) {
    ShowMessage(p, v, kNotFound);
    return false;
  }
  TextSearch search = StartSearch(v.pattern, forward, forward ? v.page[1] : v.top);
  for (int blocks = 1; !search.done; ++blocks) {
    SearchNextBlock(p.files, kViewerChannel, v.index, search);
    if (blocks == kQuietSearchBlocks) {
      ShowMessage(p, v, kSearching);
      p.machine.Present();
    }
    if (!search.done && EscWaiting(p)) {
      ShowKeyHelp(p, v);
      return false;
    }
  }
  if (!search.match) {
    ShowMessage(p, v, kNotFound);
    return true;  // the highlights of a new text show on the page as it is
  }
  if (v.message_shown) ShowKeyHelp(p, v);
  ShowMatch(p, v, *search.match);
  return true;
}

// The keys of `less` that mean nothing else here; true when the page is to
// be drawn again.
bool ApplyLessKey(core::Program& p, View& v, char key) {
  switch (key) {
    case ' ':
      return ApplyExtendedKey(p, v, keys::kPgDn);
    case 'b':
      return ApplyExtendedKey(p, v, keys::kPgUp);
    case 'g':
      return ApplyExtendedKey(p, v, keys::kHome);
    case 'G':
      return ApplyExtendedKey(p, v, keys::kEnd);
    case '/':
    case '?': {
      std::optional<std::string> text = AskSearchText(p, key);
      ShowKeyHelp(p, v);
      // Withdrawn, the prompt searches nothing, where a repeat of the last
      // text could read the whole file.
      if (!text) return false;
      // An empty text looks for the last one again, in this direction.
      if (!text->empty()) v.pattern = std::move(*text);
      return Find(p, v, key == '/');
    }
    case 'n':
      return Find(p, v, true);
    case 'N':
      return Find(p, v, false);
    default:
      return false;
  }
}

bool Leaves(const std::string& key) { return IsEsc(key) || key == "q"; }

void Page(core::Program& p, View& v) {
  // Turns of the wheel made before the viewer opened are not for it.
  platform::ReadMouseWheel(p.toolkit);
  SetTop(p, v, 0, 1);
  DrawPage(p, v);
  for (;;) {
    const Input in = NextInput(p, v);
    if (Leaves(in.key)) return;
    if (v.message_shown) ShowKeyHelp(p, v);
    bool redraw = false;
    if (keys::IsExtended(in.key)) {
      redraw = ApplyExtendedKey(p, v, static_cast<unsigned char>(in.key[1]));
    } else if (in.key.size() == 1) {
      redraw = ApplyLessKey(p, v, in.key[0]);
    }
    if (in.wheel != 0) redraw = Scroll(p, v, in.wheel * kWheelLines) || redraw;
    if (redraw) DrawPage(p, v);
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
  // The sysop sees what goes on before a pass that may take long.
  p.machine.Present();
  View v;
  v.height = platform::WindowRowCount(p.toolkit, kViewerWindow);
  OpenViewedFile(p, file_name);
  v.index = MakeLineIndex(p.files.Length(kViewerChannel), kLoadBlockSize);
  if (!LoadingPass(p, v)) {
    p.files.Close(kViewerChannel);
    platform::CloseWindow(p.toolkit, kViewerWindow);
    core::ShowStatus(p, std::string(kKeyHelp));
    return;
  }
  core::ShowStatus(p, std::string(kKeyHelp));
  core::AlertBeep(p);
  Page(p, v);
  p.files.Close(kViewerChannel);
  platform::CloseWindow(p.toolkit, kViewerWindow);
}

// The viewer's own handler: whatever failed, the sysop is told and the
// caller goes on. The index is gone with the stack it lived on.
void Fail(core::Program& p, const std::string& file_name, int code) {
  platform::CloseWindow(p.toolkit, kViewerWindow);
  DrawLoadErrorBox(p.machine.screen(), file_name, code);
  core::AlertBeep(p);
  core::PressAnyKey(p);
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
