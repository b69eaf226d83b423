/*
 * Gathers raw figures from /proc, sysconf and getrlimit, then reduces them to one number of bytes.
 * HostMemoryFigures does the reading and AllocatableBytes only the arithmetic, so the rule can be
 * applied to any set of figures. A figure that cannot be had stays empty instead of becoming zero.
 */
#include "platform/dos/memory_info.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace lk::platform {

namespace {

// A file that cannot be opened gives "", in which ProcKilobytes then finds no line.
std::string ReadWhole(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An unlimited resource and a failed query look the same to the caller: no bound.
std::optional<std::uint64_t> Limit(int resource) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

// Returns bytes, not pages: the page count is multiplied by the page size.
std::optional<std::uint64_t> AvailablePages() {
#if defined(_SC_AVPHYS_PAGES)
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) {
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
  }
#endif
  return std::nullopt;
}

}  // namespace

std::uint64_t AllocatableBytes(const MemoryFigures& figures) {
  std::optional<std::uint64_t> best = figures.available;
  auto bound = [&best](std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
    if (!limit) return;
    const std::uint64_t in_use = used.value_or(0);
    // Use above the limit counts as nothing left; the unsigned subtraction would wrap to a huge
    // number. With 500 available, a limit of 400 with 100 used leaves 300, which becomes the new
    // best.
    const std::uint64_t left = *limit > in_use ? *limit - in_use : 0;
    best = best ? std::min(*best, left) : left;
  };
  bound(figures.as_limit, figures.as_used);
  bound(figures.data_limit, figures.data_used);
  return best.value_or(0);
}

std::optional<std::uint64_t> ProcKilobytes(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The length test comes first so that the look at the character after the name stays inside
    // the line. Requiring ":" there keeps "Mem" from matching "MemFree:".
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':') {
      continue;
    }
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // from_chars skips no blanks itself, hence the stripping above; a line without a number ends
    // the search with nothing.
    if (ec != std::errc{}) return std::nullopt;
    // The unit is looked for after the digits: "VmSize: 1234 kB" gives 1234 * 1024 = 1263616,
    // while a bare number is returned unscaled.
    const bool kilobytes =
        std::string_view(rest, line.data() + line.size()).find("kB") != std::string_view::npos;
    return kilobytes ? value * 1024 : value;
  }
  return std::nullopt;
}

MemoryFigures HostMemoryFigures() {
  MemoryFigures figures;
  const std::string meminfo = ReadWhole("/proc/meminfo");
  const std::string status = ReadWhole("/proc/self/status");
  figures.available = ProcKilobytes(meminfo, "MemAvailable");
  if (!figures.available) figures.available = AvailablePages();
  figures.as_limit = Limit(RLIMIT_AS);
  figures.as_used = ProcKilobytes(status, "VmSize");
  figures.data_limit = Limit(RLIMIT_DATA);
  figures.data_used = ProcKilobytes(status, "VmData");
  return figures;
}

std::uint64_t HostAllocatableBytes() { return AllocatableBytes(HostMemoryFigures()); }

}  // namespace lk::platform
