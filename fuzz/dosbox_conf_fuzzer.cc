// The dosbox.conf reader over any file: it answers with drives or a message
// naming the file, never fails otherwise. Drives and refused drives are in
// letter order, each letter once, never both; every line it names is a line
// of the file; and the answer is the same with CR LF line ends and with a
// section of other settings added at the end, as DOSBox reads both alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dosbox_conf.h"

namespace {

constexpr const char* kPath = "/srv/bbs/dosbox.conf";

// The whole answer as text, for comparing two of them.
std::string Describe(const std::variant<lk::platform::DosboxMounts, std::string>& read) {
  if (const auto* problem = std::get_if<std::string>(&read)) return "!" + *problem;
  const auto& mounts = std::get<lk::platform::DosboxMounts>(read);
  std::string out;
  for (const auto& d : mounts.drives) {
    out +=
        std::string(1, d.letter) + "=" + d.folder + (d.read_only ? ",ro " : " ") + d.source + "\n";
  }
  for (const auto& s : mounts.skipped) out += "?" + std::string(1, s.letter) + s.message + "\n";
  for (const auto& r : mounts.refused) out += "-" + std::string(1, r.letter) + r.message + "\n";
  return out;
}

// "PATH line N ..." with N a line of a file of `lines` lines.
bool NamesALine(const std::string& message, std::size_t lines) {
  const std::string head = std::string(kPath) + " line ";
  if (!message.starts_with(head)) return false;
  std::size_t n = 0;
  std::size_t at = head.size();
  while (at < message.size() && message[at] >= '0' && message[at] <= '9') {
    n = n * 10 + static_cast<std::size_t>(message[at++] - '0');
    if (n > lines) return false;
  }
  return n >= 1 && message.compare(at, 2, " \"") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = lk::fuzz::Shown(text);
  const auto read = lk::platform::ReadDosboxMounts({text, kPath, "/home/sysop"});
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;

  if (const auto* problem = std::get_if<std::string>(&read)) {
    LK_FUZZ_CHECK(problem->starts_with(std::string(kPath) + ": ") || NamesALine(*problem, lines),
                  shown + " " + *problem);
  } else {
    const auto& mounts = std::get<lk::platform::DosboxMounts>(read);
    LK_FUZZ_CHECK(!mounts.drives.empty(), shown);
    char last = 0;
    for (const auto& d : mounts.drives) {
      LK_FUZZ_CHECK(d.letter >= 'A' && d.letter <= 'Z' && d.letter > last, shown);
      LK_FUZZ_CHECK(NamesALine(d.source, lines), shown + " " + d.source);
      last = d.letter;
    }
    last = 0;
    for (const auto& r : mounts.refused) {
      LK_FUZZ_CHECK(r.letter >= 'A' && r.letter <= 'Z' && r.letter > last, shown);
      for (const auto& d : mounts.drives) LK_FUZZ_CHECK(d.letter != r.letter, shown);
      LK_FUZZ_CHECK(NamesALine(r.message, lines), shown + " " + r.message);
      last = r.letter;
    }
    LK_FUZZ_CHECK(mounts.refused.size() <= mounts.skipped.size(), shown);
    for (const auto& s : mounts.skipped) {
      LK_FUZZ_CHECK(s.letter == 0 || (s.letter >= 'A' && s.letter <= 'Z'), shown);
      LK_FUZZ_CHECK(NamesALine(s.message, lines), shown + " " + s.message);
    }
  }

  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  LK_FUZZ_CHECK(
      Describe(lk::platform::ReadDosboxMounts({crlf, kPath, "/home/sysop"})) == Describe(read),
      shown);
  const std::string more = text + "\n[sdl]\nmount z /z\nimgmount y y.img\n";
  LK_FUZZ_CHECK(
      Describe(lk::platform::ReadDosboxMounts({more, kPath, "/home/sysop"})) == Describe(read),
      shown);
  return 0;
}
