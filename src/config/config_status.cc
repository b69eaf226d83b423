#include "config/config_status.h"

#include <string>
#include <string_view>

#include "base/program.h"
#include "files/home.h"
#include "files/options_file.h"
#include "platform/machine/colors.h"
#include "platform/toolkit/toolkit.h"
#include "screens/status_prompts.h"

namespace lk::config {

namespace {

constexpr int kStatusWindow = 6;

// An OS/2 DOS box reports ten times its version (20.10 for OS/2 2.1). A tenth
// is written in the shortest form, without a leading zero below 1: 30 gives
// "3", 11 gives "1.1", 5 gives ".5".
std::string Tenths(int value) {
  // Integer division splits the value: 10 gives whole 1 and tenth 0, so "1". A value of 0 gives
  // "0", because the test for a zero tenth comes before the one that drops the leading zero.
  const int whole = value / 10;
  const int tenth = value % 10;
  if (tenth == 0) return std::to_string(whole);
  return (whole == 0 ? "" : std::to_string(whole)) + "." + std::to_string(tenth);
}

// The minor number is neither padded nor shortened: 6 and 20 give "6.20".
std::string Dotted(int major, int minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string_view OnOff(bool on, std::string_view if_on, std::string_view if_off) {
  return on ? if_on : if_off;
}

std::string_view HowFound(std::int16_t how) {
  switch (how) {
    case core::kHomeFromVariable:
      return "(Found in SET varible)";
    case core::kHomeFromPath:
      return "(Found in PATH statement)";
    // Also covers a home that was not found: HomeDir is then empty, which makes file names
    // relative to the current directory.
    default:
      return "(Found in current directory)";
  }
}

// `mode` -kPrintCut keeps the cursor on the row: the window's last row would
// otherwise scroll it. A long text (a host path) is cut a column short of the
// right edge, so that it never runs into the frame.
void Line(platform::Toolkit& tk, int row, int col, std::string_view text,
          int mode = platform::kPrintCut) {
  const int width = kStatusWindowInside.col2 - kStatusWindowInside.col1 + 1;
  platform::SetWindowColors(tk, platform::kBlack, platform::kWhite);
  platform::SetWindowCursor(tk, row, col);
  platform::PrintInWindow(tk, mode, text.substr(0, static_cast<std::size_t>(width - col)));
}

// The rule goes first because the heading is printed on the same row and would be overdrawn by it.
void Heading(platform::Toolkit& tk, int row, int col, std::string_view text) {
  platform::DrawWindowRule(tk, row);
  platform::SetWindowColors(tk, platform::kBlue, platform::kWhite);
  platform::SetWindowCursor(tk, row, col);
  platform::PrintInWindow(tk, platform::kPrintCut, text);
}

void FillWindow(core::Program& p, const OptionFlags& flags) {
  platform::Toolkit& tk = p.toolkit;
  Heading(tk, 1, 30, " Environment ");
  Line(tk, 2, 2,
       OnOff(p.NsOverride, "Share/Novell override is On", "Share/Novell override is Off"));
  Line(tk, 3, 2, "Lanternkit Path = " + p.HomeDir);
  Line(tk, 4, 20, HowFound(p.HomeFoundHow));
  Heading(tk, 5, 28, " Configuration ");
  Line(tk, 6, 2, OnOff(flags[kSuperShell], "Super Shell is On", "Super Shell is Off"));
  Line(tk, 7, 2, OnOff(flags[kClockOn], "Clock Display is On", "Clock Display is Off"));
  Line(tk, 9, 2,
       OnOff(flags[kClock24Hour], "Clock is in 24 Hour format", "Clock is in 12 Hour format"));
  Line(tk, 8, 2, OnOff(flags[kClockSeconds], "Clock Seconds is On", "Clock Seconds is Off"));
  Line(tk, 6, 37, OnOff(p.SoundOn, "Sound is On", "Sound is Off"));
  Line(tk, 8, 37, OnOff(p.MemoryDisplay, "Memory Display is On", "Memory Display is Off"));
  Line(tk, 9, 37,
       OnOff(flags[kExtendedLogging], "Extended logging is On", "Extended logging is Off"));
  Heading(tk, 10, 31, " System ");
  Line(tk, 11, 2,
       OnOff(system::NovellPresent(p.probes), " Novell is detected", " Novell is not detected"));
  Line(tk, 12, 2,
       OnOff(system::ShareInstalled(p.probes), " DOS Share is detected",
             " DOS Share is not detected"));
  Line(tk, 13, 2, DesqViewLine(system::GetDesqViewVersion(p.probes)));
  const std::string version =
      SystemVersionLine(system::GetDosVersion(p.probes), system::Get4DosVersion(p.probes));
  if (!version.empty()) Line(tk, 14, 2, version);
  // The host's own part, in the rows the DOS machine leaves free: which
  // drive map is in force and what set it and the home (`lantkit --help`
  // says it uncut).
  if (p.HomeFoundHow == core::kHomeFromVariable && !p.HomeFrom.empty()) {
    Line(tk, 4, 44, p.HomeFrom);
  }
  if (!p.DrivesInForce.empty()) Line(tk, 15, 2, "Drives = " + p.DrivesInForce);
  if (!p.DrivesFrom.empty()) Line(tk, 16, 2, "(From " + p.DrivesFrom + ")", -platform::kPrintCut);
}

}  // namespace

// The order of the tests decides: 20.10 would pass the DOS test for 4 as well, so OS/2 must come
// first. DOS 3.30 with 4DOS 5.0 fails both and falls through to " 4DOS version 5.0 detected".
std::string SystemVersionLine(system::Version dos, system::Version four_dos) {
  if (dos.major >= 20)
    return " OS/2 version " + Tenths(dos.major) + "." + Tenths(dos.minor) + " detected";
  if (dos.major >= 4) return " DOS version " + Dotted(dos.major, dos.minor) + " detected";
  if (four_dos.major >= 4) {
    return " 4DOS version " + Dotted(four_dos.major, four_dos.minor) + " detected";
  }
  return {};
}

std::string DesqViewLine(system::Version desqview) {
  if (desqview.major <= 0) return " DesQview is not detected";
  return " DesQview version " + Dotted(desqview.major, desqview.minor) + " detected";
}

void ShowConfigStatus(core::Program& p) {
  platform::Toolkit& tk = p.toolkit;
  platform::OpenWindow(tk, {.handle = kStatusWindow,
                            .inner = kStatusWindowInside,
                            .text = {platform::kBrown, platform::kWhite},
                            .frame = {platform::kBlack, platform::kWhite},
                            .highlight = platform::kBlack,
                            .closable = platform::kYes,
                            .modal = platform::kNo,
                            .border = platform::kDoubleLine});
  platform::SetWindowCursor(tk, 0, 1);
  platform::SetWindowColors(tk, platform::kRed, platform::kWhite);
  platform::PrintInWindow(tk, platform::kPrintCentred, " Lanternkit Configuration Information ");
  const OptionFlags flags = LoadOptions(p);
  FindHome(p);
  FillWindow(p, flags);
  core::WaitForPageKey(p);
  platform::CloseWindow(tk, kStatusWindow);
}

}  // namespace lk::config
