// A whole controller program: the start-up file, a minimal main that cycles,
// armrtl and the support library, linked under the link template and
// converted to Intel HEX, run on the simulated controller.
#include <gtest/gtest.h>

#include <vector>

#include "plcsim/Simulator.h"
#include "testsupport/ControllerRun.h"

namespace {

using plcsim::FirmwareLayout;
using plcsim::Reg;
using plcsim::RunReport;

constexpr uint32_t kCodeStart = 0x50000;
// The image opens with the start address word, then zeros; the information block takes bytes 8 to
// 263, so code begins at 0x50000 + 8 + 256 = 0x50108, or 0x50109 with the Thumb bit.
constexpr uint32_t kProgramInfoOffset = 8;
constexpr uint32_t kProgramInfoSize = 256;

class ControllerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(run.Load(E2E_PROGRAMS "/cycle", error)) << error;
    // The input word 20 bit 0 toggles at the end of every cycle: 0, 1, 0, 1, ...
    sim.Bios().OnCycleEnd([this](uint32_t cycle) { sim.Bios().SetWord(20, static_cast<uint16_t>(cycle % 2)); });
  }

  // Reduces the recorded firmware calls to their function numbers, in call order, so a test can
  // compare a whole run with one list.
  std::vector<uint8_t> Functions() {
    std::vector<uint8_t> list;
    for (const plcsim::BiosCallRecord& call : sim.Bios().Calls()) list.push_back(call.function);
    return list;
  }

  qztest::ControllerRun run;
  // Bound to the simulator inside run, so run has to stay declared first: members are initialised
  // in declaration order.
  plcsim::Simulator& sim = run.Sim();
};

TEST_F(ControllerProgram, ImageOpensWithTheStartAddressAndRoomForTheProgramInformation) {
  plcsim::HexImage image;
  // The file is parsed a second time, apart from the loaded fixture, because its start record
  // isn't visible in the controller's memory.
  ASSERT_TRUE(plcsim::ReadIntelHexFile(E2E_PROGRAMS "/cycle.hex", image).ok);
  const uint32_t header = sim.Core().Read32(kCodeStart);
  EXPECT_EQ(header & 1u, 1u) << "a Thumb address";
  ASSERT_TRUE(image.startAddress);
  EXPECT_EQ(*image.startAddress, header) << "objcopy's start record names __reset too";
  EXPECT_EQ(header & ~1u, kCodeStart + kProgramInfoOffset + kProgramInfoSize);
  for (uint32_t offset = 4; offset < kProgramInfoOffset + kProgramInfoSize; offset += 4)
    ASSERT_EQ(sim.Core().Read32(kCodeStart + offset), 0u) << "offset " << offset;
}

TEST_F(ControllerProgram, RunsItsCyclesAndStopsWhenHouseKeepingSaysSo) {
  // Even and above 2, so the input toggles through several edges and ends on 1: cycle n sees (n -
  // 1) % 2, which is 1 in cycles 2, 4 and 6.
  const uint32_t cycles = 6;
  // Program RAM holds rubbish before the start: the start-up code clears it.
  const std::vector<uint8_t> rubbish(0xE00, 0xA5);
  // Fills 0x10007200 up to 0x10008000; a counter that start-up failed to clear would begin from
  // 0xA5 bytes and miss its expected value.
  sim.Core().Write(0x10007200, rubbish.data(), rubbish.size());
  // The ARM calling convention makes a routine preserve r4 to r11. Each gets a value of its own,
  // so a register restored from the wrong slot shows up too.
  for (int r = 4; r <= 11; ++r) sim.Core().SetRegister(static_cast<Reg>(r), 0xC0DE0000u + r);

  RunReport report = sim.Run(cycles);
  ASSERT_EQ(report.outcome, RunReport::Stopped) << report.message << " at 0x" << std::hex << report.pc;
  EXPECT_EQ(report.cycles, cycles);
  for (int r = 4; r <= 11; ++r) EXPECT_EQ(sim.Core().Register(static_cast<Reg>(r)), 0xC0DE0000u + r) << "r" << r;

  plcsim::Firmware& bios = sim.Bios();
  EXPECT_EQ(bios.Word(10), cycles);
  EXPECT_EQ(bios.Word(11), cycles - 1) << "the tick moves at the end of each cycle, first seen in cycle 2";
  EXPECT_EQ(bios.Word(12), 1);
  EXPECT_EQ(bios.Word(13), 0x5678);
  EXPECT_EQ(bios.Word(14), 0x1234);
  EXPECT_EQ(bios.Word(15), 3) << "rising edges in cycles 2, 4 and 6";
  EXPECT_EQ(bios.Word(16), cycles);
  EXPECT_EQ(bios.Word(21), 1 << 3) << "the input was 1 in the last cycle";
  EXPECT_EQ(bios.PrintedText(), "hello from the first cycle\n");
}

// The whole list is compared, so an extra, missing or reordered call fails. Two cycles are enough
// to show which calls are made once: 201 appears in the first only.
TEST_F(ControllerProgram, StartUpHandsOverItsTablesThenEachCycleCallsTheHooks) {
  ASSERT_EQ(sim.Run(2).outcome, RunReport::Stopped);
  const std::vector<uint8_t> expected = {
      9,   15, 50,  70,  77, 78,  // word table, tick, then the table addresses
      100, 6,  201, 101, 95,      // cycle 1: capture, first-cycle flag, text, refresh, house-keeping
      100, 6,  101, 95,           // cycle 2
  };
  EXPECT_EQ(Functions(), expected);
  const plcsim::ProgramTables& tables = sim.Bios().Tables();
  // Each table begins with a different mark, so reading through the handed-over addresses also
  // catches two addresses that were swapped.
  EXPECT_EQ(sim.Core().Read32(tables.ioConfig), 0x10C0F100u);
  EXPECT_EQ(sim.Core().Read32(tables.witConst), 0x317C0A57u);
  EXPECT_EQ(sim.Core().Read32(tables.parms), 0x9A2A5000u);
  EXPECT_EQ(sim.Core().Read32(tables.parmsIndexes), 0x9A2A5100u);
}

TEST_F(ControllerProgram, TickCountsOncePerCycleHoweverFarItMoved) {
  // With the automatic tick off, the jump from 0 to 3 below is the only movement. A program adding
  // the difference would leave 3 in word 11, where one count is expected.
  sim.Bios().SetTicksPerCycle(0);
  sim.Bios().OnCycleEnd([this](uint32_t cycle) {
    if (cycle == 2) sim.Bios().SetTick(3);  // three tick periods within cycle 3's wait
  });
  ASSERT_EQ(sim.Run(5).outcome, RunReport::Stopped);
  EXPECT_EQ(sim.Bios().Word(11), 1);
}

// Separates what survives a restart from what doesn't: word 10 goes on from 3 to 3 + 2 = 5, while
// word 16, copied from program RAM, shows just the 2 cycles of the second run.
TEST_F(ControllerProgram, StartsAgainAfterStopping) {
  ASSERT_EQ(sim.Run(3).outcome, RunReport::Stopped);
  RunReport again = sim.Run(2);
  ASSERT_EQ(again.outcome, RunReport::Stopped);
  EXPECT_EQ(again.cycles, 2u);
  EXPECT_EQ(sim.Bios().Word(10), 5) << "the word table outlives the program";
  EXPECT_EQ(sim.Bios().Word(12), 2) << "each start has its first cycle";
  EXPECT_EQ(sim.Bios().Word(16), 2) << "program RAM starts from zero";
}

TEST_F(ControllerProgram, DoesNotStartWithoutFirmware) {
  // Cleared after the fixture has loaded the program, so the firmware table is the one thing
  // absent; the run must end before any cycle or firmware call.
  sim.Core().Write32(FirmwareLayout::kTableAddress, 0);
  RunReport report = sim.Run(3);
  EXPECT_EQ(report.outcome, RunReport::NoFirmware);
  EXPECT_EQ(report.cycles, 0u);
  EXPECT_TRUE(sim.Bios().Calls().empty());
}

}  // namespace
