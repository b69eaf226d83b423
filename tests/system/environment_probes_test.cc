/*
 * Checks what the program concludes about DOS, SHARE, NetWare, 4DOS and DesqView from the answers
 * of a fake machine. One test sets the machine's facts and puts all five questions to a fresh
 * program for each row of a table, where an empty Version means that the product was not found.
 * The other uses probes that record each interrupt before passing it to the fake, so it can check
 * the calls made as well as the answers.
 */
#include "system/environment_probes.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_program.h"

namespace lk::system {
namespace {

using platform::MachineFacts;

TEST(EnvironmentProbesTest, AnswersForEachKindOfMachine) {
  struct Case {
    const char* what;
    MachineFacts facts;
    bool share;
    bool novell;
    Version dos;
    Version four_dos;
    Version desqview;
  };
  MachineFacts host;  // what this program's own DOS layer reports
  // Differs from the host only in its version, yet SHARE has to be answered with no here and with
  // yes there.
  MachineFacts dos33_share;
  dos33_share.dos_major = 3;
  dos33_share.dos_minor = 30;
  MachineFacts dos5_netware;
  dos5_netware.share_loaded = false;
  dos5_netware.netware_station = 1;
  MachineFacts os2_box;
  os2_box.dos_major = 20;
  os2_box.dos_minor = 10;
  MachineFacts dos1;
  // DOS 1.x reports major version 0, which has to come out as 1.0.
  dos1.dos_major = 0;
  MachineFacts four_dos;
  four_dos.four_dos_version = 0x3204;  // BL major 4, BH minor 50
  MachineFacts desqview_200;
  // Here the major number stands in the low byte, and 0x0002 has to be read as 2.0, not 0.2. In
  // 0x023E it is the high byte, with 0x3E = 62 as the minor.
  desqview_200.desqview_version = 0x0002;
  MachineFacts desqview_262;
  desqview_262.desqview_version = 0x023E;
  const Case cases[] = {
      {"host", host, true, false, {5, 0}, {}, {}},
      {"DOS 3.3 with SHARE", dos33_share, false, false, {3, 30}, {}, {}},
      {"DOS 5 on NetWare", dos5_netware, false, true, {5, 0}, {}, {}},
      {"OS/2 2.1 box", os2_box, true, false, {20, 10}, {}, {}},
      {"DOS 1.x", dos1, false, false, {1, 0}, {}, {}},
      {"4DOS", four_dos, true, false, {5, 0}, {4, 50}, {}},
      {"DesqView 2.00", desqview_200, true, false, {5, 0}, {}, {2, 0}},
      {"DesqView 2.62", desqview_262, true, false, {5, 0}, {}, {2, 62}},
  };
  for (const Case& c : cases) {
    testing::HeadlessProgram h;
    h.probes.facts = c.facts;
    EXPECT_EQ(ShareInstalled(h.p.probes), c.share) << c.what;
    EXPECT_EQ(NovellPresent(h.p.probes), c.novell) << c.what;
    EXPECT_EQ(GetDosVersion(h.p.probes), c.dos) << c.what;
    EXPECT_EQ(Get4DosVersion(h.p.probes), c.four_dos) << c.what;
    EXPECT_EQ(GetDesqViewVersion(h.p.probes), c.desqview) << c.what;
  }
}

// Records every call before the machine answers it.
class RecordingProbes : public platform::FakeProbes {
 public:
  void Interrupt(int vector, platform::Registers& regs) override {
    calls.push_back({vector, regs.ax});
    FakeProbes::Interrupt(vector, regs);
  }
  struct Call {
    int vector;
    std::uint16_t ax;
  };
  std::vector<Call> calls;
};

TEST(EnvironmentProbesTest, ANullMultiplexVectorIsNeverCalledThrough) {
  testing::HeadlessProgram h;
  RecordingProbes probes;
  probes.facts.int2f_vector_null = true;
  // Would be read as 4DOS 4.0 if asked for, so the empty version expected below shows that the
  // null vector stopped the question.
  probes.facts.four_dos_version = 0x0004;
  core::Program p(h.machine, h.files, h.toolkit, h.environment, h.children, probes);
  EXPECT_FALSE(ShareInstalled(p.probes));
  EXPECT_EQ(Get4DosVersion(p.probes), Version{});
  for (const RecordingProbes::Call& call : probes.calls) EXPECT_NE(call.vector, 0x2F);
  // Without any recorded call the loop above would pass without checking anything.
  EXPECT_FALSE(probes.calls.empty());
}

}  // namespace
}  // namespace lk::system
