#include "platform/terminal/frame_builder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/machine/colors.h"
#include "platform/machine/cp437.h"

namespace lk::platform {

namespace {

constexpr std::string_view kNotice = "Terminal too small: 80 x 25 needed";
constexpr std::string_view kPlainAttribute = "\x1b[0m";
constexpr std::size_t kFrameRoom = 512;

// Output of one frame in progress: the cells, with the cursor, attribute and
// character set tracked in the shadow.
class FrameWriter {
 public:
  FrameWriter(TerminalShadow& shadow, const TerminalCaps& caps, const TerminalLayout& layout,
              std::string& out)
      : shadow_(shadow), caps_(caps), layout_(layout), out_(out) {}

  void Cell(int terminal_row, int col, const lk::platform::Cell& cell) {
    if (shadow_.row != terminal_row || shadow_.col != col || shadow_.attr != cell.attr) {
      MoveAndColour(terminal_row, col, cell.attr);
    }
    if (caps_.utf8) {
      // GlyphFor's UTF-8 case, written in place: no glyph string per cell.
      SetAlternate(false);
      const char32_t glyph = kCp437Glyphs[cell.ch];
      if (glyph < 0x80) {
        out_.push_back(static_cast<char>(glyph));
      } else {
        AppendUtf8(out_, glyph);
      }
    } else {
      const Glyph g = GlyphFor(cell.ch, caps_);
      SetAlternate(g.alternate);
      out_ += g.bytes;
    }
    shadow_.row = terminal_row;
    // After the last column the cursor waits to wrap; where it then is, is
    // not something to rely on.
    shadow_.col = col < layout_.cols() ? col + 1 : 0;
    if (shadow_.col == 0) shadow_.row = 0;
  }

  // Kept out of Cell: most cells follow the last in its colour, and the
  // strings made here would make every call pay for their clean-up.
  [[gnu::noinline]] void MoveAndColour(int terminal_row, int col, std::uint8_t attr) {
    if (shadow_.row != terminal_row || shadow_.col != col) out_ += MoveTo(terminal_row, col);
    if (shadow_.attr != attr) {
      out_ += SgrFor(attr, caps_.color);
      shadow_.attr = attr;
    }
  }

  void Text(std::string_view bytes) { out_ += bytes; }

  void SetAlternate(bool on) {
    if (shadow_.alternate == on) return;
    out_ += on ? caps_.acs_on : caps_.acs_off;
    shadow_.alternate = on;
  }

 private:
  TerminalShadow& shadow_;
  const TerminalCaps& caps_;
  const TerminalLayout& layout_;
  std::string& out_;
};

// CP437 shows 0x00 and 0xFF as empty cells, just like a space.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// The character set and attribute are reset before the clear, since many terminals fill erased
// cells with the current background. Forget also drops the erased flag, so the flag is set after
// it.
void EraseTerminal(TerminalShadow& shadow, const TerminalCaps& caps, std::string& out) {
  out += caps.acs_off;
  out += kPlainAttribute;
  out += caps.erase_all;
  shadow.Forget();
  shadow.erased = true;
}

void DrawRow(FrameWriter& w, TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
             const TerminalLayout& layout, int row) {
  const int terminal_row = layout.TerminalRow(row);
  if (terminal_row == 0) return;
  const bool known = shadow.row_known[static_cast<std::size_t>(row - 1)];
  const DirtyRange dirty = screen.Dirty()[static_cast<std::size_t>(row - 1)];
  const int first = known ? dirty.first : 1;
  const int last = known ? dirty.last : kScreenCols;
  const CellArray& cells = screen.Cells();
  // Most changed cells follow the last one in its colour and are one byte of
  // text: those are gathered here and appended a run at a time.
  std::array<char, kScreenCols> run;
  std::size_t run_length = 0;
  for (int col = first; col <= last; ++col) {
    const lk::platform::Cell cell = cells[static_cast<std::size_t>((row - 1) * kScreenCols) +
                                          static_cast<std::size_t>(col - 1)];
    Cell& seen = shadow.cells[static_cast<std::size_t>((row - 1) * kScreenCols) +
                              static_cast<std::size_t>(col - 1)];
    if (known && seen == cell) continue;
    if (caps.avoid_last_cell && terminal_row == layout.rows() && col == layout.cols()) continue;
    seen = cell;
    const char32_t glyph = kCp437Glyphs[cell.ch];
    if (caps.utf8 && glyph < 0x80 && !shadow.alternate && shadow.row == terminal_row &&
        shadow.col == col && shadow.attr == cell.attr && col < layout.cols()) {
      run[run_length++] = static_cast<char>(glyph);
      shadow.col = col + 1;
      continue;
    }
    w.Text({run.data(), run_length});
    run_length = 0;
    w.Cell(terminal_row, col, cell);
  }
  w.Text({run.data(), run_length});
  shadow.row_known[static_cast<std::size_t>(row - 1)] = true;
}

// Runs after all cells are drawn, as drawing moves the cursor. A visible cursor on a row that is
// not shown is hidden.
void PlaceCursor(TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
                 const TerminalLayout& layout, std::string& out) {
  const int terminal_row = layout.TerminalRow(screen.CursorRow());
  if (screen.CursorVisible() && terminal_row != 0) {
    if (shadow.row != terminal_row || shadow.col != screen.CursorCol()) {
      out += MoveTo(terminal_row, screen.CursorCol());
      shadow.row = terminal_row;
      shadow.col = screen.CursorCol();
    }
    if (shadow.cursor_shown != 1) out += caps.cursor_show;
    shadow.cursor_shown = 1;
  } else if (shadow.cursor_shown != 0) {
    out += caps.cursor_hide;
    shadow.cursor_shown = 0;
  }
}

}  // namespace

TerminalLayout::TerminalLayout(int rows, int cols) : rows_(rows), cols_(cols) {
  if (cols < kScreenCols || rows < kScreenRows - 1) {
    fit_ = Fit::kTooSmall;
  } else if (rows == kScreenRows - 1) {
    fit_ = Fit::kWithoutRow24;
  } else {
    fit_ = Fit::kWhole;
  }
}

// With 24 rows, screen row 23 stays 23, row 24 gives 0 and row 25 gives 24. ScreenCell is the
// inverse and must change with it.
int TerminalLayout::TerminalRow(int screen_row) const {
  switch (fit_) {
    case Fit::kWhole:
      return screen_row;
    case Fit::kWithoutRow24:
      if (screen_row == kScreenRows - 1) return 0;
      return screen_row == kScreenRows ? kScreenRows - 1 : screen_row;
    case Fit::kTooSmall:
      return 0;
  }
  return 0;
}

std::optional<std::pair<int, int>> TerminalLayout::ScreenCell(int terminal_row,
                                                              int terminal_col) const {
  if (fit_ == Fit::kTooSmall) return std::nullopt;
  const int shown_rows = fit_ == Fit::kWithoutRow24 ? kScreenRows - 1 : kScreenRows;
  if (terminal_row < 1 || terminal_row > shown_rows || terminal_col < 1 ||
      terminal_col > kScreenCols) {
    return std::nullopt;
  }
  const int row =
      fit_ == Fit::kWithoutRow24 && terminal_row == shown_rows ? kScreenRows : terminal_row;
  return std::pair{row, terminal_col};
}

std::optional<MouseState> TerminalLayout::PointerAt(const MouseState& report,
                                                    const MouseState& last) const {
  if (fit_ == Fit::kTooSmall) return std::nullopt;
  if (const auto cell = ScreenCell(report.row, report.col)) {
    MouseState at = report;
    at.row = cell->first;
    at.col = cell->second;
    return at;
  }
  // The last state is already in screen cells, so its position is kept unmapped. A button stays
  // down only if it was down before and still is: a press outside is ignored, a release passes.
  MouseState kept = last;
  kept.left = last.left && report.left;
  kept.right = last.right && report.right;
  return kept;
}

std::string BuildFrame(TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
                       const TerminalLayout& layout) {
  std::string out;
  BuildFrame(shadow, screen, caps, layout, out);
  return out;
}

void BuildFrame(TerminalShadow& shadow, const Screen& screen, const TerminalCaps& caps,
                const TerminalLayout& layout, std::string& out) {
  // Room for a step's few rows at once, rather than growing it cell by cell;
  // a frame with nothing to draw makes none.
  const auto& dirty = screen.Dirty();
  if (std::any_of(dirty.begin(), dirty.end(), [](const DirtyRange& d) { return !d.clean(); })) {
    out.reserve(out.size() + kFrameRoom);
  }
  if (!shadow.erased) EraseTerminal(shadow, caps, out);
  const int cursor_before = shadow.cursor_shown;
  const std::size_t cells_at = out.size();
  FrameWriter w(shadow, caps, layout, out);
  for (int row = 1; row <= kScreenRows; ++row) DrawRow(w, shadow, screen, caps, layout, row);
  w.SetAlternate(false);
  // A visible cursor would run along with the drawing; it goes away first and
  // comes back where it belongs.
  if (out.size() > cells_at && cursor_before != 0) {
    out.insert(cells_at, caps.cursor_hide);
    shadow.cursor_shown = 0;
  }
  PlaceCursor(shadow, screen, caps, layout, out);
}

std::string BuildKeptRows(const Screen& screen, int rows, const TerminalCaps& caps,
                          const TerminalLayout& layout) {
  std::string out;
  TerminalShadow shadow;
  EraseTerminal(shadow, caps, out);
  rows = std::clamp(rows, 0, std::min(kScreenRows, layout.rows() - 1));
  const int cols = std::min(kScreenCols, layout.cols());
  // Whatever size the terminal has, the kept rows stand at its top: the
  // cells go out as if it were exactly that wide.
  const TerminalLayout exact(kScreenRows, cols);
  FrameWriter w(shadow, caps, exact, out);
  for (int row = 1; row <= rows; ++row) {
    int last = cols;
    // Blank cells on black are what the cleared terminal shows anyway.
    while (last > 0 && IsBlank(screen.At(row, last).ch) &&
           BackgroundOf(screen.At(row, last).attr) == kBlack) {
      --last;
    }
    for (int col = 1; col <= last; ++col) w.Cell(row, col, screen.At(row, col));
  }
  w.SetAlternate(false);
  out += kPlainAttribute;
  out += MoveTo(rows + 1, 1);
  return out;
}

std::string BuildNotice(const TerminalCaps& caps, const TerminalLayout& layout) {
  std::string out(caps.acs_off);
  out += kPlainAttribute;
  out += caps.erase_all;
  out += caps.cursor_hide;
  // The cut keeps the text on one line. The 34 characters start at column 14 of 60; on 20 columns,
  // 20 characters start at column 1.
  const std::string_view text =
      kNotice.substr(0, static_cast<std::size_t>(std::max(layout.cols(), 0)));
  const int col = std::max(1, (layout.cols() - static_cast<int>(text.size())) / 2 + 1);
  out += MoveTo(std::max(1, (layout.rows() + 1) / 2), col);
  out += text;
  return out;
}

}  // namespace lk::platform
