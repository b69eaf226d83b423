#include "utilities/memory_display.h"

#include <algorithm>
#include <functional>
#include <string>

#include "base/program.h"
#include "base/text_library.h"
#include "files/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/probes.h"
#include "platform/toolkit/toolkit.h"
#include "screens/title_screen.h"

namespace lk::utilities {

namespace {

constexpr std::int16_t kMemoryDisplayLocation = 11;
constexpr int kPageKilobytes = 16;
constexpr int kLargestCount = 32767;
constexpr std::string_view kFailedFigure = "0K";

// The panel has its own handler: a step that fails is left out and the
// drawing goes on, so a damaged library never costs the main screen.
void Step(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::DosError&) {
  }
}

// Unlike a failed step, a failed figure still yields text, so its label is not left without a
// value.
std::string Figure(const std::function<std::string()>& compute) {
  try {
    return compute();
  } catch (const platform::DosError&) {
    return std::string(kFailedFigure);
  }
}

void PrintAt(core::Program& p, int row, int col, const std::string& text) {
  platform::Screen& s = p.machine.screen();
  s.Locate(row, col);
  s.Print(text, false);
}

// The box: text library lines without their leading blanks (200 twice).
struct BoxLine {
  int row, col, line;
};
constexpr BoxLine kBoxLines[] = {{20, 50, 199}, {21, 50, 200}, {22, 50, 200}, {23, 50, 201}};

// A figure right after its label, the label line as it stands; `room` as
// FitFigure takes it.
struct PanelFigure {
  int row, col, label_line;
  std::string (*value)(core::Program& p, int room);
};
constexpr PanelFigure kFigures[] = {
    {21, 60, 202,
     [](core::Program& p, int room) { return ExpandedValueText(QueryExpandedMemory(p), room); }},
    {22, 57, 203,
     [](core::Program& p, int room) {
       return ConventionalValueText(p.probes.ConventionalBytesFree() / 1024, room);
     }},
};

// The columns from `col` up to the blank that keeps a figure off the frame's
// right side, 0 (no bound) when the frame does not stand right of it.
int RoomBeforeFrame(int frame_col, int col) { return std::max(frame_col - col - 1, 0); }

void DrawPanel(core::Program& p) {
  Step([&] { config::OpenTextLibrary(p); });
  platform::Screen& screen = p.machine.screen();
  screen.SetColor(platform::kWhite, platform::kRed);
  int frame_col = 0;  // the right frame's column, 0 while unknown
  for (const BoxLine& b : kBoxLines) {
    Step([&] {
      const std::string line = core::GetTextLineLeftTrimmed(p, b.line);
      PrintAt(p, b.row, b.col, line);
      if (!line.empty()) frame_col = std::max(frame_col, b.col + static_cast<int>(line.size()) - 1);
    });
  }
  for (const PanelFigure& f : kFigures) {
    Step([&] { PrintAt(p, f.row, f.col, core::GetTextLine(p, f.label_line)); });
    const int room = RoomBeforeFrame(frame_col, screen.CursorCol());
    screen.Print(Figure([&] { return f.value(p, room); }), false);
  }
}

}  // namespace

int QueryExpandedMemory(core::Program& p) {
  // Interrupt 0x67 belongs to the expanded memory manager, so its presence is checked before the
  // call.
  if (!p.probes.EmsSignaturePresent()) return 0;
  platform::Registers regs;
  regs.set_ah(0x42);
  p.probes.Interrupt(0x67, regs);
  if (regs.ah() != 0) return 0;
  // The product is computed as int, so it cannot wrap before the cap: 2047 pages give 32752, 2048
  // would give 32768 and are held to 32767.
  return std::min(regs.bx * kPageKilobytes, kLargestCount);
}

std::string FitFigure(std::uint64_t kilobytes, int room) {
  static constexpr std::string_view kUnits = "KMGT";
  std::size_t unit = 0;
  std::string text = " " + std::to_string(kilobytes) + kUnits[unit];
  while (room > 0 && static_cast<int>(text.size()) > room && unit + 1 < kUnits.size()) {
    kilobytes /= 1024;
    text = " " + std::to_string(kilobytes) + kUnits[++unit];
  }
  return text;
}

std::string ExpandedValueText(int kilobytes, int room) {
  if (kilobytes <= 0) return "NONE";
  return FitFigure(static_cast<std::uint64_t>(kilobytes), room);
}

std::string ConventionalValueText(std::uint64_t kilobytes, int room) {
  return FitFigure(kilobytes, room);
}

void DrawMemoryDisplay(core::Program& p) {
  p.errors.ErrorLocation = kMemoryDisplayLocation;
  platform::HideMouse(p.toolkit);
  core::PaintTitleScreen(p);
  if (p.MemoryDisplay) DrawPanel(p);
  p.MemoryPanelShown = p.MemoryDisplay;
  platform::ShowMouse(p.toolkit);
}

}  // namespace lk::utilities
