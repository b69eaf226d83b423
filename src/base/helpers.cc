#include "base/helpers.h"

#include <algorithm>
#include <array>
#include <new>

#include "base/helper_error_trap.h"
#include "base/program.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"

namespace lk::core {

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// The probe looks at no more of a name than a DOS path buffer holds.
constexpr std::size_t kProbeNameLimit = 79;

// Flags past the end of the string are the one failure the flag helpers have.
constexpr int kIllegalFunctionCall = 5;

std::size_t FlagByte(std::string_view flags, int n) {
  if (n < 1 || static_cast<std::size_t>(n - 1) / 8 >= flags.size()) {
    throw platform::DosError(kIllegalFunctionCall, "flag " + std::to_string(n));
  }
  return static_cast<std::size_t>(n - 1) / 8;
}

unsigned FlagMask(int n) { return 0x80u >> ((n - 1) % 8); }

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::string_view kUnknownMonth = "?MonthName?";

// The date line's field holds the longest text it can show ("?MonthName? dd,
// yyyy"); blanking it first keeps a longer month's end from standing beside
// a shorter one's date.
constexpr std::size_t kDateFieldWidth = kUnknownMonth.size() + std::string_view(" dd, yyyy").size();

}  // namespace

namespace {

std::string_view TrimmedView(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsTrimmed(text[first])) ++first;
  if (first == text.size()) return {};
  std::size_t last = text.size();
  while (IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedView(text)); }

std::string_view CenterText80In(std::string_view text, std::array<char, 80>& room) {
  text = TrimmedView(text);
  const std::size_t d = room.size() > text.size() ? room.size() - text.size() : 0;
  if (d == 0) return text;
  std::fill_n(room.begin(), d / 2, ' ');
  std::copy(text.begin(), text.end(), room.begin() + static_cast<std::ptrdiff_t>(d / 2));
  std::fill(room.begin() + static_cast<std::ptrdiff_t>(d / 2 + text.size()), room.end(), ' ');
  return {room.data(), room.size()};
}

std::string CenterText80(Program& p, std::string& text) {
  try {
    text = TrimBlanks(text);
    std::array<char, 80> room;
    return std::string(CenterText80In(text, room));
  } catch (const platform::DosError& e) {
    errors::HelperErrorTrap(p, e.code());
  } catch (const std::bad_alloc&) {
    errors::HelperErrorTrap(p, platform::dos_code::kOutOfMemory);
  }
}

int GetFlag(std::string_view flags, int n) {
  const std::size_t at = FlagByte(flags, n);
  return (static_cast<unsigned char>(flags[at]) & FlagMask(n)) != 0 ? 1 : 0;
}

void SetFlag(std::string& flags, int n, int value) {
  const std::size_t at = FlagByte(flags, n);
  const bool is_set = (static_cast<unsigned char>(flags[at]) & FlagMask(n)) != 0;
  if (is_set == (value != 0)) return;
  flags[at] = static_cast<char>(static_cast<unsigned char>(flags[at]) ^ FlagMask(n));
}

bool FileExists(Program& p, std::string_view name) {
  try {
    if (name.empty()) return false;
    std::string_view probe = name.substr(0, kProbeNameLimit);
    probe = probe.substr(0, probe.find('\0'));
    if (probe.empty()) return false;
    // The file layer's probe never prompts on a drive that is not ready: it
    // only reports failure, which is what a suppressed critical error means.
    return p.files.Exists(probe);
  } catch (const std::exception&) {
    return false;
  }
}

void KillIfExists(Program& p, std::string_view name, bool& not_deleted) {
  if (!FileExists(p, name)) {
    not_deleted = true;
    return;
  }
  try {
    p.files.Kill(name);
  } catch (const std::exception&) {
    not_deleted = true;
  }
}

void SplitFirst(std::string& text, std::string_view separators, std::string& token) {
  token.clear();
  if (text.empty()) return;
  const auto is_sep = [&](char c) { return separators.find(c) != std::string_view::npos; };
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && is_sep(text[i])) ++i;
  if (i == n) {
    text.clear();
    return;
  }
  std::size_t j = i;
  while (j < n && !is_sep(text[j])) ++j;
  std::size_t k = j;
  while (k < n && is_sep(text[k])) ++k;
  token = text.substr(i, j - i);
  text = k < n ? text.substr(k) : std::string{};
}

void SplitString(std::string_view text, std::string_view separators, std::span<std::string> parts) {
  std::string rest(text);
  for (std::string& part : parts) {
    SplitFirst(rest, separators, part);
    if (part.empty()) return;
  }
}

void ShowDateLine(Program& p) {
  try {
    platform::Screen& s = p.machine.screen();
    s.Locate(1, 45);
    s.SetCursorVisible(false);
    s.SetColor(platform::kYellow, platform::kBlue);
    s.Print(std::string(kDateFieldWidth, ' '), false);
    s.Locate(1, 45);
    std::string date = p.machine.DateText();
    const std::string month = MonthName(date);
    s.Print(month + " " + date.substr(3, 2) + ", " + date.substr(6, 4), false);
  } catch (const std::exception&) {
    // The date line is decoration redrawn on every pass of the main loop; a
    // failure here must never stop the program.
  }
}

std::string MonthName(std::string& date) {
  if (date.size() != 10) date = "MM-DD-YYYY";
  const char a = date[0];
  const char b = date[1];
  if (a < '0' || a > '1' || b < '0' || b > '9') return std::string(kUnknownMonth);
  const int month = (a - '0') * 10 + (b - '0');
  if (month < 1 || month > 12) return std::string(kUnknownMonth);
  return std::string(kMonthNames[static_cast<std::size_t>(month - 1)]);
}

}  // namespace lk::core
