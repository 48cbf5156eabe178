// Two sheets under the main file, I/O configuration table and constant watch table
// that the diagram compiler writes, linked with the start-up file, armrtl and the
// support library, run on the simulated controller.
#include <gtest/gtest.h>

#include <vector>

#include "plcsim/Simulator.h"
#include "testsupport/ControllerRun.h"

namespace {

using plcsim::RunReport;

// Starts each test from a freshly loaded two_sheets program, runs it for a set number of cycles
// and then inspects what it left behind. One test reads words of the firmware's table to check how
// often and in what order the sheets ran; the other takes the table addresses the firmware holds
// and compares the memory behind them. Both run the simulator first and stop if that run did not
// end normally.
class TwoSheetProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(run.Load(E2E_PROGRAMS "/two_sheets", error)) << error;
  }

  // Reads a halfword at every byte address and keeps its low half, which in little-endian memory
  // is the byte at that address: 02 01 reads as 0x0102 and gives 0x02.
  std::vector<uint8_t> Bytes(uint32_t address, uint32_t count) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(sim.Core().Read16(address + i) & 0xFF));
    return bytes;
  }

  qztest::ControllerRun run;
  // Refers into run, so run must stay declared before it: members are initialised in declaration
  // order.
  plcsim::Simulator& sim = run.Sim();
};

TEST_F(TwoSheetProgram, InitialisesOnceThenRunsTheSheetsInListOrder) {
  const uint32_t cycles = 5;
  const RunReport report = sim.Run(cycles);
  ASSERT_EQ(report.outcome, RunReport::Stopped) << report.message << " at 0x" << std::hex << report.pc;
  EXPECT_EQ(report.cycles, cycles);
  plcsim::Firmware& bios = sim.Bios();
  EXPECT_EQ(bios.Word(34), 1) << "Main initialised once";
  // Expects 2 where Main left 1, so the pair shows order as well as a single initialisation.
  EXPECT_EQ(bios.Word(35), 2) << "Pumps initialised once, after Main";
  EXPECT_EQ(bios.Word(31), cycles) << "Main once per cycle";
  EXPECT_EQ(bios.Word(33), cycles) << "Pumps once per cycle";
  EXPECT_EQ(bios.Word(32), cycles) << "Pumps after Main in the cycle";
}

TEST_F(TwoSheetProgram, TheGeneratedTablesReachTheFirmware) {
  ASSERT_EQ(sim.Run(1).outcome, RunReport::Stopped);
  const plcsim::ProgramTables& tables = sim.Bios().Tables();

  // Fields are little-endian: 0x97, 0x00 is 151. A four-byte head, two 16-byte entries and 16
  // bytes of 0xFF make 52 bytes.
  const std::vector<uint8_t> io = {
      0x02,
      0x00,
      0x02,
      0x00,  // two entries
      0x02,
      0x01,
      0x00,
      0x00,
      0x02,
      0x00,
      0x05,
      0x00,  // IO1: address 0x102, id 2, I/O, input
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0x00,
      0x02,
      0x00,
      0x00,
      0x97,
      0x00,
      0x09,
      0x00,  // AN1: A/D
             // number 151
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
      0xFF,
  };
  EXPECT_EQ(Bytes(tables.ioConfig, io.size()), io);

  const std::vector<uint8_t> witHead = {0x02, 0x00, 0x03, 0x00, 0x01, 0x00};
  EXPECT_EQ(Bytes(tables.witConst, witHead.size()), witHead);
  // The six-byte head is followed directly by four-byte fields, at offsets 6, 10, 14 and 18. The
  // inner read fetches the record's address, the outer one its first word.
  EXPECT_EQ(sim.Core().Read32(sim.Core().Read32(tables.witConst + 6)), 0x5052A003u) << "properties record";
  EXPECT_EQ(sim.Core().Read32(sim.Core().Read32(tables.witConst + 10)), 0x4454A003u) << "data record";
  // Bit 0 of a code address selects Thumb state on an indirect call.
  EXPECT_EQ(sim.Core().Read32(tables.witConst + 14) & 1u, 1u) << "the hook is a Thumb routine";
  EXPECT_EQ(sim.Core().Read32(tables.witConst + 18), 0xFFFFFFFFu) << "the sentinel";
  EXPECT_EQ(sim.Core().Read32(tables.parms), 0x9A2A5000u);
}

}  // namespace
