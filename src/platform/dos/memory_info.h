// Free memory as the host reports it, standing for the DOS machine's free
// conventional memory: what the program could still allocate. That is the
// memory the kernel counts as available (MemAvailable), bounded by what the
// address-space and data-size limits of the process still leave.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lk::platform {

struct MemoryFigures {
  std::optional<std::uint64_t> available;   // bytes the kernel could hand out
  std::optional<std::uint64_t> as_limit;    // RLIMIT_AS, none when unlimited
  std::optional<std::uint64_t> as_used;     // current address space
  std::optional<std::uint64_t> data_limit;  // RLIMIT_DATA, none when unlimited
  std::optional<std::uint64_t> data_used;   // current data segment
};

// The smallest of the available memory and what each limit still leaves;
// unknown figures do not bound it; 0 when nothing is known.
std::uint64_t AllocatableBytes(const MemoryFigures& figures);

// The value of a "Name:   1234 kB" line of /proc/meminfo or /proc/self/status
// in bytes.
std::optional<std::uint64_t> ProcKilobytes(std::string_view text, std::string_view name);

// Reads the figures of the running process.
MemoryFigures HostMemoryFigures();
std::uint64_t HostAllocatableBytes();

}  // namespace lk::platform
