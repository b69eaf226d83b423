// Input-flood benchmark of the key decoder: the CPU time it takes to decode a
// pasted flood fed in the terminal host's read size, for a few kinds of flood
// and sizes. The decoder's work must grow linearly with its input, so each
// doubling of the size should about double the time. Usage:
//   build/lk_bench_key_flood [MEGABYTES...]   (default 1 2 4 8)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Flood {
  const char* name;
  std::string (*make)(std::size_t bytes);
};

std::string Unterminated(std::size_t bytes) {
  std::string s = "\x1b[";
  while (s.size() < bytes) s += "1;";
  return s;
}

std::string Printable(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += "the quick brown fox 0123456789 ";
  return s;
}

std::string Random(std::size_t bytes) {
  std::mt19937 rng(15);
  std::string s(bytes, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string MouseReports(std::size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += "\x1b[<35;40;12M";
  return s;
}

constexpr Flood kFloods[] = {
    {"unterminated ESC [", Unterminated},
    {"printable text", Printable},
    {"random bytes", Random},
    {"mouse motion reports", MouseReports},
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
  if (sizes.empty()) sizes = {1, 2, 4, 8};
  constexpr std::size_t kChunk = 4096;  // the terminal host's read size
  std::printf("%-24s %8s %12s %10s\n", "flood", "MB", "CPU s", "events");
  for (const Flood& flood : kFloods) {
    for (double mb : sizes) {
      const std::string input = flood.make(static_cast<std::size_t>(mb * 1024 * 1024));
      lk::platform::KeyDecoder decoder;
      std::vector<lk::platform::InputEvent> events;
      std::size_t count = 0;
      const double start = CpuSeconds();
      for (std::size_t at = 0; at < input.size(); at += kChunk) {
        decoder.Feed(std::string_view(input).substr(at, kChunk), 1e-6 * static_cast<double>(at),
                     events);
        count += events.size();
        events.clear();
      }
      decoder.Expire(1e9, events);
      count += events.size();
      std::printf("%-24s %8.0f %12.3f %10zu\n", flood.name, mb, CpuSeconds() - start, count);
    }
  }
}
