#include "platform/terminal/plain_host.h"

#include <algorithm>

#include "platform/terminal/cell_encoding.h"
#include "platform/terminal/wall_clock.h"

namespace lk::platform {

PlainHost::PlainHost(LineSink sink, bool utf8, Clock clock)
    : sink_(std::move(sink)), clock_(std::move(clock)) {
  TerminalCaps caps;
  caps.utf8 = utf8;
  for (int ch = 0; ch < 256; ++ch) {
    glyphs_[ch] = GlyphFor(static_cast<std::uint8_t>(ch), caps).bytes;
    longest_glyph_ = std::max(longest_glyph_, glyphs_[ch].size());
  }
}

// The screen may already be gone here (it belongs to the Machine); the
// pending text is a copy.
PlainHost::~PlainHost() { WritePending(); }

void PlainHost::Attach(Screen& screen) {
  screen_ = &screen;
  screen.SetTeletypeObserver([this](TeletypeEvent e, int row) { OnTeletype(e, row); });
}

void PlainHost::Finish() {
  WritePending();
  if (screen_ != nullptr) screen_->SetTeletypeObserver(nullptr);
  screen_ = nullptr;
}

void PlainHost::ErrorLine(std::string_view line) {
  WritePending();
  if (error_sink_) error_sink_(line);
}

WallTime PlainHost::Now() { return LocalTimeAt(clock_() + offset_); }

void PlainHost::WaitForInput(double seconds, std::vector<InputEvent>&) {
  offset_ += std::max(seconds, 0.0);
}

// The row's text is taken when it is printed on, so a later clear or scroll
// cannot lose it before it is written.
void PlainHost::OnTeletype(TeletypeEvent event, int row) {
  switch (event) {
    case TeletypeEvent::kPrinted:
      if (pending_row_ != 0 && pending_row_ != row) WritePending();
      pending_row_ = row;
      pending_text_ = Line(row);
      break;
    case TeletypeEvent::kLineEnd:
      pending_row_ = 0;
      sink_(Line(row));
      break;
    case TeletypeEvent::kCursorMoved:
      if (row != pending_row_) WritePending();
      break;
    case TeletypeEvent::kCleared:
      WritePending();
      break;
  }
}

void PlainHost::WritePending() {
  if (pending_row_ == 0) return;
  pending_row_ = 0;
  sink_(pending_text_);
}

std::string PlainHost::Line(int row) const {
  if (screen_ == nullptr) return {};
  if (row < 1 || row > kScreenRows) return {};
  const Cell* begin = &screen_->Cells()[static_cast<std::size_t>(row - 1) * kScreenCols];
  const Cell* end = begin + kScreenCols;
  const auto blank = [](const Cell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 0xFF; };
  const Cell* first = std::find_if_not(begin, end, blank);
  const Cell* last = end;
  while (last > first && blank(last[-1])) --last;
  // Room for the longest glyph in every cell is made once, then cut.
  std::string out(static_cast<std::size_t>(last - first) * longest_glyph_, '\0');
  char* to = out.data();
  for (const Cell* c = first; c < last; ++c) {
    const std::string& g = glyphs_[c->ch];
    to = std::copy(g.begin(), g.end(), to);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace lk::platform
