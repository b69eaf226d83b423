#include "utilities/memory_display.h"

#include <algorithm>
#include <functional>

#include "base/program.h"
#include "base/text_library.h"
#include "config/text_library_open.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/probes.h"
#include "platform/toolkit/toolkit.h"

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

void DrawPanel(core::Program& p) {
  Step([&] { config::OpenTextLibrary(p); });
  p.machine.screen().SetColor(platform::kWhite, platform::kRed);
  Step([&] { PrintAt(p, 20, 50, core::GetTextLineLeftTrimmed(p, 199)); });
  Step([&] { PrintAt(p, 21, 50, core::GetTextLineLeftTrimmed(p, 200)); });
  Step([&] { PrintAt(p, 22, 50, core::GetTextLineLeftTrimmed(p, 200)); });
  Step([&] { PrintAt(p, 23, 50, core::GetTextLineLeftTrimmed(p, 201)); });
  Step([&] { PrintAt(p, 21, 60, core::GetTextLine(p, 202)); });
  p.machine.screen().Print(Figure([&] { return ExpandedValueText(QueryExpandedMemory(p)); }),
                           false);
  Step([&] { PrintAt(p, 22, 57, core::GetTextLine(p, 203)); });
  p.machine.screen().Print(
      Figure([&] { return ConventionalValueText(p.probes.ConventionalBytesFree() / 1024); }),
      false);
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
  p.actions.paint_title_screen(p);
  if (p.MemoryDisplay) DrawPanel(p);
  platform::ShowMouse(p.toolkit);
}

}  // namespace lk::utilities
