// The environment probes at the level of the DOS services the program asks,
// so that the program's own detection logic runs on top unchanged. A call
// gives an interrupt number and registers and gets the registers back as that
// service would leave them; services the machine does not offer leave them
// untouched. Answered:
//   int 21h AH=30h        DOS version: AL major, AH minor
//   int 21h AX=3500h+n    interrupt vector n in ES:BX (0:0 when null)
//   int 21h AH=DCh        NetWare station: CX the station number in ASCII
//                         (CL high digit, CH low digit); untouched without a shell
//   int 21h AX=2B01h      with CX=4445h DX=5351h ("DESQ"): DesqView answers
//                         AL=0 and BX its version; otherwise AL=FFh (a bad date)
//   int 2Fh AX=1000h      SHARE: AL=FFh when loaded
//   int 2Fh AX=D44Dh BX=0 4DOS: AX=44DDh, BL major, BH minor
//   int 67h AH=42h        expanded memory: AH=0, BX free pages, DX all pages
// plus the expanded memory driver's signature and the free conventional memory.
//
// On the host: our DOS layer provides the service level of DOS 5.0; the 2Fh
// vector is set; SHARE is loaded (POSIX file sharing is always there); a
// NetWare shell with station "01" exactly when the program home lies on a
// network file system (NFS, SMB/CIFS, NCP); no 4DOS, no DesqView, no expanded
// memory; conventional memory is what the program could still allocate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/drive_map.h"

namespace lk::platform {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0;
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax & 0xFF); }
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx & 0xFF); }
  std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  void set_al(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | v); }
  void set_ah(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0x00FF) | (v << 8)); }
};

// Everything a probe can find out, as plain data.
struct MachineFacts {
  std::uint8_t dos_major = 5;  // 10 or 20 in an OS/2 DOS box
  std::uint8_t dos_minor = 0;
  bool int2f_vector_null = false;
  bool share_loaded = true;
  std::optional<int> netware_station;             // 1..99; none: no shell
  std::optional<std::uint16_t> four_dos_version;  // BX as 4DOS gives it: BL major, BH minor
  std::optional<std::uint16_t> desqview_version;  // BX as DesqView gives it: BH major, BL minor
  std::optional<std::uint16_t> ems_free_pages;    // none: no expanded memory driver
  std::uint16_t ems_total_pages = 0;
  std::uint64_t conventional_free_bytes = std::uint64_t{640} * 1024;
};

// The answer of a machine with these facts to one call.
void AnswerInterrupt(const MachineFacts& facts, int vector, Registers& regs);

class Probes {
 public:
  virtual ~Probes() = default;
  virtual void Interrupt(int vector, Registers& regs) = 0;
  // "EMMXXXX0" at offset 10 of the segment the int 67h vector points to.
  virtual bool EmsSignaturePresent() = 0;
  virtual std::uint64_t ConventionalBytesFree() = 0;
};

// The settable machine of the headless platform.
class FakeProbes : public Probes {
 public:
  MachineFacts facts;
  void Interrupt(int vector, Registers& regs) override { AnswerInterrupt(facts, vector, regs); }
  bool EmsSignaturePresent() override { return facts.ems_free_pages.has_value(); }
  std::uint64_t ConventionalBytesFree() override { return facts.conventional_free_bytes; }
};

class HostProbes : public Probes {
 public:
  // home_dir is the program home as a DOS path ("" for the current folder),
  // read at the moment of each probe; it and the drive map must outlive this
  // object.
  HostProbes(const DriveMap& drives, const std::string& home_dir);
  void Interrupt(int vector, Registers& regs) override;
  bool EmsSignaturePresent() override { return false; }
  std::uint64_t ConventionalBytesFree() override;

 private:
  MachineFacts Facts() const;
  bool HomeOnNetwork() const;

  const DriveMap& drives_;
  const std::string& home_dir_;
};

// File system magic numbers (statfs f_type) of network file systems.
bool IsNetworkFileSystem(std::uint64_t magic);

}  // namespace lk::platform
