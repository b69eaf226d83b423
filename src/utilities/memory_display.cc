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

// A figure right after its label, the label line as it stands.
struct PanelFigure {
  int row, col, label_line;
  std::string (*value)(core::Program& p);
};
constexpr PanelFigure kFigures[] = {
    {21, 60, 202, [](core::Program& p) { return ExpandedValueText(QueryExpandedMemory(p)); }},
    {22, 57, 203,
     [](core::Program& p) {
       return ConventionalValueText(p.probes.ConventionalBytesFree() / 1024);
     }},
};

void DrawPanel(core::Program& p) {
  Step([&] { config::OpenTextLibrary(p); });
  p.machine.screen().SetColor(platform::kWhite, platform::kRed);
  for (const BoxLine& b : kBoxLines) {
    Step([&] { PrintAt(p, b.row, b.col, core::GetTextLineLeftTrimmed(p, b.line)); });
  }
  for (const PanelFigure& f : kFigures) {
    Step([&] { PrintAt(p, f.row, f.col, core::GetTextLine(p, f.label_line)); });
    p.machine.screen().Print(Figure([&] { return f.value(p); }), false);
  }
}

}  // namespace

int QueryExpandedMemory(core::Program& p) {
  if (!p.probes.EmsSignaturePresent()) return 0;
  platform::Registers regs;
  regs.set_ah(0x42);
  p.probes.Interrupt(0x67, regs);
  if (regs.ah() != 0) return 0;
  return std::min(regs.bx * kPageKilobytes, kLargestCount);
}

std::string ExpandedValueText(int kilobytes) {
  if (kilobytes <= 0) return "NONE";
  return " " + std::to_string(kilobytes) + "K";
}

std::string ConventionalValueText(std::uint64_t kilobytes) {
  return " " + std::to_string(kilobytes) + "K";
}

void DrawMemoryDisplay(core::Program& p) {
  p.errors.ErrorLocation = kMemoryDisplayLocation;
  platform::HideMouse(p.toolkit);
  core::PaintTitleScreen(p);
  if (p.MemoryDisplay) DrawPanel(p);
  platform::ShowMouse(p.toolkit);
}

}  // namespace lk::utilities
