#include "platform/dos/probes.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <utility>

#include "platform/dos/dos_error.h"
#include "platform/dos/memory_info.h"

namespace lk::platform {

namespace {

// statfs magic numbers of the network file systems that stand for a NetWare
// shell: NFS, SMB, CIFS, SMB2 and NetWare's own NCP.
constexpr std::uint32_t kNetworkMagic[] = {0x6969, 0x517B, 0xFF534D42, 0xFE534D42, 0x564C};

void DosServices(const MachineFacts& facts, Registers& regs) {
  switch (regs.ah()) {
    case 0x30:
      regs.ax = static_cast<std::uint16_t>(facts.dos_major | (facts.dos_minor << 8));
      regs.bx = 0;
      regs.cx = 0;
      return;
    case 0x35: {
      // Any vector but a null 2Fh (or 67h without a driver) points somewhere.
      const bool null = (regs.al() == 0x2F && facts.int2f_vector_null) ||
                        (regs.al() == 0x67 && !facts.ems_free_pages);
      regs.es = null ? 0 : 0xF000;
      regs.bx = null ? 0 : static_cast<std::uint16_t>(regs.al() * 4);
      return;
    }
    case 0xDC:
      if (facts.netware_station) {
        const int station = *facts.netware_station % 100;
        regs.set_al(static_cast<std::uint8_t>(station));
        regs.cx = static_cast<std::uint16_t>(('0' + station / 10) | (('0' + station % 10) << 8));
      }
      return;
    case 0x2B:
      if (regs.al() != 0x01) return;
      // The "DESQ" date is impossible: DOS refuses it unless DesqView takes it.
      if (facts.desqview_version && regs.cx == 0x4445 && regs.dx == 0x5351) {
        regs.set_al(0);
        regs.bx = *facts.desqview_version;
      } else {
        regs.set_al(0xFF);
      }
      return;
    default:
      return;
  }
}

void MultiplexServices(const MachineFacts& facts, Registers& regs) {
  if (regs.ax == 0x1000) {
    regs.set_al(facts.share_loaded ? 0xFF : 0x00);
  } else if (regs.ax == 0xD44D && regs.bx == 0 && facts.four_dos_version) {
    regs.ax = 0x44DD;
    regs.bx = *facts.four_dos_version;
  }
}

void ExpandedMemoryServices(const MachineFacts& facts, Registers& regs) {
  if (regs.ah() != 0x42) return;
  if (!facts.ems_free_pages) {
    regs.set_ah(0x80);  // the manager's "internal error"
    return;
  }
  regs.set_ah(0);
  regs.bx = *facts.ems_free_pages;
  regs.dx = facts.ems_total_pages;
}

}  // namespace

void AnswerInterrupt(const MachineFacts& facts, int vector, Registers& regs) {
  if (vector == 0x21) DosServices(facts, regs);
  if (vector == 0x2F) MultiplexServices(facts, regs);
  if (vector == 0x67) ExpandedMemoryServices(facts, regs);
}

bool IsNetworkFileSystem(std::uint64_t magic) {
  for (std::uint32_t m : kNetworkMagic) {
    if (magic == m) return true;
  }
  return false;
}

HostProbes::HostProbes(const DriveMap& drives, const std::string& home_dir)
    : drives_(drives), home_dir_(home_dir) {}

void HostProbes::Interrupt(int vector, Registers& regs) {
  MachineFacts facts;
  // Only the NetWare question needs a look at the host.
  if (vector == 0x21 && regs.ah() == 0xDC && HomeOnNetwork()) facts.netware_station = 1;
  AnswerInterrupt(facts, vector, regs);
}

std::uint64_t HostProbes::ConventionalBytesFree() { return HostAllocatableBytes(); }

bool HostProbes::HomeOnNetwork() const {
  std::string folder;
  try {
    folder = home_dir_.empty() ? drives_.CurrentHostFolder() : drives_.ResolveExisting(home_dir_);
  } catch (const DosError&) {
    return false;  // a home that cannot be found is on no network
  }
#if defined(__linux__)
  // Magic numbers are 32-bit; a 32-bit f_type holds the larger ones as negatives.
  struct statfs fs {};
  return statfs(folder.c_str(), &fs) == 0 &&
         IsNetworkFileSystem(static_cast<std::uint32_t>(fs.f_type));
#else
  return false;
#endif
}

}  // namespace lk::platform
