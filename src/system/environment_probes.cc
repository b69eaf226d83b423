#include "system/environment_probes.h"

#include <cstdint>

#include "platform/dos/probes.h"

namespace lk::system {

namespace {

constexpr int kDosInterrupt = 0x21;
constexpr int kMultiplexInterrupt = 0x2F;

platform::Registers Call(platform::Probes& p, int vector, platform::Registers regs) {
  p.Interrupt(vector, regs);
  return regs;
}

platform::Registers DosVersionCall(platform::Probes& p) {
  return Call(p, kDosInterrupt, {.ax = 0x3000});
}

// Calling through a null multiplex vector would crash a DOS machine, so every
// multiplex probe looks at the vector first.
bool MultiplexVectorNull(platform::Probes& p) {
  const platform::Registers r = Call(p, kDosInterrupt, {.ax = 0x3500 + kMultiplexInterrupt});
  return r.es == 0 && r.bx == 0;
}

}  // namespace

bool ShareInstalled(platform::Probes& p) {
  if (DosVersionCall(p).al() <= 3) return false;
  if (MultiplexVectorNull(p)) return false;
  return (Call(p, kMultiplexInterrupt, {.ax = 0x1000}).al() & 0x80) != 0;
}

bool NovellPresent(platform::Probes& p) {
  // Without a NetWare shell DOS leaves CX as it was, so it starts at 0.
  return Call(p, kDosInterrupt, {.ax = 0xDC00, .cx = 0}).cx != 0;
}

Version GetDosVersion(platform::Probes& p) {
  const platform::Registers r = DosVersionCall(p);
  // DOS 1.x does not know the call and leaves AL at 0.
  if (r.al() == 0) return {1, 0};
  return {r.al(), r.ah()};
}

Version Get4DosVersion(platform::Probes& p) {
  if (MultiplexVectorNull(p)) return {};
  const platform::Registers r = Call(p, kMultiplexInterrupt, {.ax = 0xD44D, .bx = 0});
  if (r.ax != 0x44DD) return {};
  return {r.bl(), r.bh()};
}

Version GetDesqViewVersion(platform::Probes& p) {
  // A set-date call with the impossible date "DESQ": DOS refuses it with
  // AL = FFh, DesqView answers with its version instead.
  const platform::Registers r = Call(p, kDosInterrupt, {.ax = 0x2B01, .cx = 0x4445, .dx = 0x5351});
  if (r.al() == 0xFF) return {};
  // Version 2.00 answers 0002h instead of 0200h.
  if (r.bx == 0x0002) return {2, 0};
  return {r.bh(), r.bl()};
}

}  // namespace lk::system
