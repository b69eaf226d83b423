/*
 * Checks how software interrupts by which a program probes a DOS machine are answered.
 * MachineFacts describes the machine, Call loads the registers and hands both to AnswerInterrupt,
 * and the registers that come back are compared with what the facts imply. FakeProbes is then
 * driven by facts the test sets, and HostProbes by a drive map and a program home.
 */
#include "platform/dos/probes.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>

#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

// The registers are answered in place, so a service that is absent can show by its input coming
// back unchanged.
Registers Call(const MachineFacts& facts, int vector, std::uint16_t ax, std::uint16_t bx = 0,
               std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  AnswerInterrupt(facts, vector, r);
  return r;
}

// CX and DX hold the ASCII letters DE and SQ; without them the same AX gets 0xFF in AL even where
// DESQview is present.
Registers DesqCall(const MachineFacts& facts) {
  return Call(facts, 0x21, 0x2B01, 0, 0x4445, 0x5351);
}

TEST(ProbesTest, AHostLikeMachineHasDos5ShareAndNothingElse) {
  const MachineFacts host;
  const Registers version = Call(host, 0x21, 0x3000);
  EXPECT_EQ(version.al(), 5);
  EXPECT_EQ(version.ah(), 0);
  const Registers vector = Call(host, 0x21, 0x352F);
  // The vector comes back in ES:BX and is null only when both halves are 0, so one nonzero half is
  // enough.
  EXPECT_FALSE(vector.es == 0 && vector.bx == 0);
  EXPECT_EQ(Call(host, 0x2F, 0x1000).al(), 0xFF);
  EXPECT_EQ(Call(host, 0x21, 0xDC00).cx, 0);
  EXPECT_EQ(Call(host, 0x2F, 0xD44D).ax, 0xD44D);
  EXPECT_EQ(DesqCall(host).al(), 0xFF);
  EXPECT_EQ(Call(host, 0x67, 0x4200).ah(), 0x80);
  const Registers ems_vector = Call(host, 0x21, 0x3567);
  EXPECT_TRUE(ems_vector.es == 0 && ems_vector.bx == 0);
}

TEST(ProbesTest, EveryKindOfMachineCanBeDescribed) {
  MachineFacts os2;
  os2.dos_major = 20;
  os2.dos_minor = 10;
  // Major goes to AL and minor to AH: 20 is 0x14 and 10 is 0x0A, which makes 0x0A14.
  EXPECT_EQ(Call(os2, 0x21, 0x3000).ax, 0x0A14);

  MachineFacts old;
  old.int2f_vector_null = true;
  old.share_loaded = false;
  const Registers vector = Call(old, 0x21, 0x352F);
  EXPECT_EQ(vector.es, 0);
  EXPECT_EQ(vector.bx, 0);
  EXPECT_EQ(Call(old, 0x2F, 0x1000).al(), 0x00);

  MachineFacts netware;
  netware.netware_station = 1;
  const Registers station = Call(netware, 0x21, 0xDC00);
  // The station comes as two ASCII digits, tens in CL and units in CH: 1 gives '0' and '1', 12
  // gives '1' and '2'.
  EXPECT_EQ(station.cx & 0xFF, '0');
  EXPECT_EQ(station.cx >> 8, '1');
  netware.netware_station = 12;
  EXPECT_EQ(Call(netware, 0x21, 0xDC00).cx, ('2' << 8) | '1');

  MachineFacts four_dos;
  four_dos.four_dos_version = 0x0106;  // 6.01: BL major, BH minor
  const Registers four = Call(four_dos, 0x2F, 0xD44D, 0);
  EXPECT_EQ(four.ax, 0x44DD);
  EXPECT_EQ(four.bl(), 6);
  EXPECT_EQ(four.bh(), 1);
  EXPECT_EQ(Call(four_dos, 0x2F, 0xD44D, 5).ax, 0xD44D);  // only with BX = 0

  MachineFacts desqview;
  desqview.desqview_version = 0x0002;
  const Registers desq = DesqCall(desqview);
  EXPECT_EQ(desq.al(), 0);
  EXPECT_EQ(desq.bx, 0x0002);
  EXPECT_EQ(Call(desqview, 0x21, 0x2B01, 0, 0x07C6, 0x0101).al(), 0xFF);  // no signature

  MachineFacts ems;
  ems.ems_free_pages = 64;
  ems.ems_total_pages = 128;
  const Registers pages = Call(ems, 0x67, 0x4200);
  EXPECT_EQ(pages.ah(), 0);
  EXPECT_EQ(pages.bx, 64);
  EXPECT_EQ(pages.dx, 128);
}

TEST(ProbesTest, ServicesNobodyOffersLeaveTheRegistersAlone) {
  const MachineFacts host;
  // Each register holds a different value, so an answer written to the wrong one would show as
  // well.
  for (int vector : {0x10, 0x21, 0x2F, 0x67}) {
    const Registers r = Call(host, vector, 0x9912, 0x3456, 0x789A, 0xBCDE);
    EXPECT_EQ(r.ax, 0x9912) << vector;
    EXPECT_EQ(r.bx, 0x3456) << vector;
    EXPECT_EQ(r.cx, 0x789A) << vector;
    EXPECT_EQ(r.dx, 0xBCDE) << vector;
  }
}

TEST(ProbesTest, TheFakeAnswersFromItsFacts) {
  FakeProbes fake;
  EXPECT_FALSE(fake.EmsSignaturePresent());
  // The facts change after the first question, so the fake must look at them again for the later
  // ones.
  fake.facts.ems_free_pages = 64;
  fake.facts.conventional_free_bytes = 512 * 1024;
  fake.facts.dos_major = 3;
  fake.facts.dos_minor = 30;
  Registers r;
  r.ax = 0x3000;
  fake.Interrupt(0x21, r);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.ah(), 30);
  EXPECT_TRUE(fake.EmsSignaturePresent());
  EXPECT_EQ(fake.ConventionalBytesFree(), 512u * 1024);
}

TEST(ProbesTest, NetworkFileSystemsByMagic) {
  // The whole 64-bit value must match: 0x1FF534D42 ends in the same 32 bits as 0xFF534D42 and is
  // still no network.
  struct Case {
    std::uint64_t magic;
    bool network;
  } cases[] = {
      {0x6969, true},      {0x517B, true},       {0xFF534D42, true},  {0xFE534D42, true},
      {0x564C, true},      {0xEF53, false},      {0x01021994, false}, {0x794C7630, false},
      {0x58465342, false}, {0x1FF534D42, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNetworkFileSystem(c.magic), c.network) << c.magic;
}

TEST(ProbesTest, TheHostAnswersForItsProgramHome) {
  testing::TempFolder t;
  t.MakeFolder("c/LK");
  struct statfs fs {};
  ASSERT_EQ(statfs(t.str().c_str(), &fs), 0);
  if (IsNetworkFileSystem(static_cast<std::uint64_t>(fs.f_type))) {
    GTEST_SKIP() << "temporary folder lies on a network file system";
  }
  const DriveMap map = testing::MapOf("C=" + t.PathOf("c"), t.str());
  std::string home = "C:\\LK\\";
  HostProbes probes(map, home);
  Registers r;
  r.ax = 0xDC00;
  probes.Interrupt(0x21, r);
  EXPECT_EQ(r.cx, 0);
  home = "Q:\\NOWHERE\\";  // an unreachable home is on no network either
  probes.Interrupt(0x21, r);
  EXPECT_EQ(r.cx, 0);

  r.ax = 0x3000;
  probes.Interrupt(0x21, r);
  EXPECT_EQ(r.ax, 0x0005);
  r.ax = 0x1000;
  probes.Interrupt(0x2F, r);
  EXPECT_EQ(r.al(), 0xFF);
  r.ax = 0xD44D;
  // BX must be 0 to put this question; with another value AX would come back unchanged even from a
  // machine that has the service.
  r.bx = 0;
  probes.Interrupt(0x2F, r);
  EXPECT_EQ(r.ax, 0xD44D);
  r.ax = 0x2B01;
  r.cx = 0x4445;
  r.dx = 0x5351;
  probes.Interrupt(0x21, r);
  EXPECT_EQ(r.al(), 0xFF);
  EXPECT_FALSE(probes.EmsSignaturePresent());
  EXPECT_GT(probes.ConventionalBytesFree(), 0u);
}

}  // namespace
}  // namespace lk::platform
