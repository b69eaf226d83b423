#include "platform/terminal/plain_host.h"

#include <algorithm>

#include "platform/terminal/cell_encoding.h"
#include "platform/terminal/wall_clock.h"

namespace lk::platform {

PlainHost::PlainHost(LineSink sink, bool utf8, Clock clock)
    : sink_(std::move(sink)), utf8_(utf8), clock_(std::move(clock)) {}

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
  const std::string cells = screen_->RowText(row);
  const auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\xFF'; };
  const auto first = std::find_if_not(cells.begin(), cells.end(), blank);
  const auto last = std::find_if_not(cells.rbegin(), cells.rend(), blank).base();
  TerminalCaps caps;
  caps.utf8 = utf8_;
  std::string out;
  for (auto it = first; it < last; ++it)
    out += GlyphFor(static_cast<std::uint8_t>(*it), caps).bytes;
  return out;
}

}  // namespace lk::platform
