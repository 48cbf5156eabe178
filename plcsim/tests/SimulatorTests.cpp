/*
 * Checks the simulator from outside: which images it loads, how a run ends, what its firmware
 * shows in memory, and how calls and word accesses are recorded. Each test builds its own
 * Simulator, so no state passes between them; within a test, order matters, because a second Load
 * or Run meets the memory, translated code and counters left by the first. Programs are a few
 * Thumb halfwords wrapped by Image or the ready-made ones of testprograms, and the verdict is read
 * from the RunReport, the Bios object or the core's memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "plcsim/Simulator.h"
#include "plcsim/tests/TestPrograms.h"

namespace plcsim {
namespace {

using testprograms::Image;

TEST(Simulator, LoadRefusesImagesOutsideTheCodeArea) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Ready(error)) << error;
  HexImage image;
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_EQ(error, "the image holds no bytes");
  // Two bytes at 0x4FFFF start one below the code area at 0x50000; the same two at 0x6FFFF further
  // down run one past its end, so both bounds are tried.
  image.segments.push_back({0x4FFFF, {1, 2}});
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_NE(error.find("outside the code area"), std::string::npos);
  image.segments[0] = {0x6FFFF, {1, 2}};
  EXPECT_FALSE(sim.Load(image, error));
  image.segments[0] = {0x50000, {1, 2}};
  image.startAddress = 0x401;
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_NE(error.find("start address"), std::string::npos);
  // Bit 0 marks Thumb code: 0x50001 runs the halfword at 0x50000, and StartAddress keeps the bit.
  image.startAddress = 0x50001;
  EXPECT_TRUE(sim.Load(image, error)) << error;
  EXPECT_EQ(sim.StartAddress(), 0x50001u);
}

TEST(Simulator, StartsAtTheHeaderWordWithoutAStartRecord) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(Image({0x2001, 0x4770}), error)) << error;  // movs r0, #1; bx lr
  EXPECT_EQ(sim.StartAddress(), 0x50005u);
  // The program returns 1 at once without calling house-keeping, so the run counts as Stopped with
  // no cycle done, although three were asked for.
  RunReport report = sim.Run(3);
  EXPECT_EQ(report.outcome, RunReport::Stopped);
  EXPECT_EQ(report.cycles, 0u);
}

TEST(Simulator, ReportsEachWayARunEnds) {
  struct Case {
    std::initializer_list<uint16_t> code;
    RunReport::Outcome outcome;
  };
  const Case cases[] = {
      {{0x2000, 0x4770}, RunReport::NoFirmware},             // movs r0, #0; bx lr
      {{0xE7FE}, RunReport::Runaway},                        // b .
      {{0x4901, 0x6008, 0x4770, 0x0000}, RunReport::Fault},  // ldr r1, [pc, #4]; str r0, [r1]: writes into the code
  };
  for (const Case& c : cases) {
    Simulator sim;
    std::string error;
    HexImage image = Image(c.code);
    // The literal that the third case loads. Its code starts at 0x50004, so the ldr reads 0x50008
    // + 4 = 0x5000C, just behind the four halfwords; the 0x0000 pads up to that word. The bytes
    // give 0x00050000, an address in the code area. The other two cases never reach them.
    image.segments[0].bytes.insert(image.segments[0].bytes.end(), {0x00, 0x00, 0x05, 0x00});
    ASSERT_TRUE(sim.Load(image, error)) << error;
    RunReport report = sim.Run(1, 10000);
    EXPECT_EQ(report.outcome, c.outcome);
  }
}

TEST(Simulator, FirmwarePublishesItsTableAndServesTheWordTable) {
  Simulator sim;
  CpuCore& core = sim.Core();
  EXPECT_EQ(core.Read32(0x200), 0x9376321Au);
  EXPECT_EQ(core.Read32(0x204), 0x76E7321Du);
  EXPECT_EQ(core.Read32(0x208), FirmwareLayout::kEntryAddress);
  sim.Bios().SetWord(0xFFFF, 0x1234);
  // Words take two bytes each, so the highest number, 0xFFFF, lies 0x1FFFE bytes into the table.
  EXPECT_EQ(core.Read16(FirmwareLayout::kWordTableAddress + 2 * 0xFFFF), 0x1234);
  EXPECT_EQ(sim.Bios().Word(0xFFFF), 0x1234);
}

// A second download replaces the program: nothing of the first one's translated
// code runs on.
TEST(Simulator, ALoadedImageReplacesTheProgramRunBefore) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::CountingCycle(), error)) << error;
  ASSERT_EQ(sim.Run(1).outcome, RunReport::Stopped);
  ASSERT_TRUE(sim.Load(Image({0x2000, 0x4770}), error)) << error;  // movs r0, #0; bx lr
  EXPECT_EQ(sim.Run(1).outcome, RunReport::NoFirmware);
}

// The limit holds on every run, whatever ran before: unicorn instruments code only
// when it translates it, so a limit that relied on that was lost on code first run
// without one.
TEST(Simulator, TheInstructionLimitHoldsAfterARunWithoutOne) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::CountingCycle(), error)) << error;
  EXPECT_EQ(sim.Run(1, 0).outcome, RunReport::Stopped);
  RunReport limited = sim.Run(3, 1000);
  EXPECT_EQ(limited.outcome, RunReport::Runaway);
  // The limit runs out inside the first cycle, so none is counted.
  EXPECT_EQ(limited.cycles, 0u);
  EXPECT_EQ(sim.Run(1, 0).outcome, RunReport::Stopped) << "and it goes again";
}

// House-keeping renews the limit: it bounds one cycle, not the whole run.
TEST(Simulator, TheInstructionLimitBoundsEachCycle) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::CountingCycle(), error)) << error;
  const uint64_t perCycle = testprograms::kCountingCycleInstructions;
  // Five cycles need far more than perCycle + 20 instructions in total, so this passes only if
  // each cycle gets a fresh allowance.
  RunReport report = sim.Run(5, perCycle + 20);
  EXPECT_EQ(report.outcome, RunReport::Stopped);
  EXPECT_EQ(report.cycles, 5u);
  EXPECT_EQ(sim.Run(5, perCycle - 20).outcome, RunReport::Runaway);
}

TEST(Simulator, TheCallLogKeepsTheLastCallsAndCountsThemAll) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::BusyCycle(1), error)) << error;
  sim.Bios().SetCallLogSize(3);
  ASSERT_EQ(sim.Run(1000).outcome, RunReport::Stopped);
  std::vector<BiosCallRecord> calls = sim.Bios().Calls();
  ASSERT_EQ(calls.size(), 3u);
  // The log keeps calls oldest first: of 1000 house-keeping calls these are numbers 998 to 1000,
  // and only the last is answered with stop.
  EXPECT_EQ(calls[0].result, Firmware::kRunAnswer);
  EXPECT_EQ(calls[1].result, Firmware::kRunAnswer);
  EXPECT_EQ(calls[2].result, Firmware::kStopAnswer);
  EXPECT_EQ(sim.Bios().CallCount(kBiosHouseHolding), 1000u);
  // ClearCalls empties the log and also sets the counts back to zero.
  EXPECT_EQ(sim.Bios().CallCount(kBiosReadWord), 0u);
  sim.Bios().ClearCalls();
  EXPECT_TRUE(sim.Bios().Calls().empty());
  EXPECT_EQ(sim.Bios().CallCount(kBiosHouseHolding), 0u);
}

TEST(Simulator, WordWatchSeesTheProgramsAccessesOnlyWhileItLasts) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::BusyCycle(10), error)) << error;
  std::map<uint32_t, int> reads;
  std::map<uint32_t, int> writes;
  EXPECT_FALSE(sim.Bios().IsWatchingWords());
  ASSERT_EQ(sim.Run(1).outcome, RunReport::Stopped);  // code translated before the watch
  ASSERT_TRUE(sim.Bios().WatchWords(21, 22, [&](uint32_t number, bool write) { ++(write ? writes : reads)[number]; }));
  EXPECT_TRUE(sim.Bios().IsWatchingWords());
  sim.Bios().SetWord(21, 1);  // the host's own accesses are not the program's
  ASSERT_EQ(sim.Run(2).outcome, RunReport::Stopped);
  // Two cycles of ten loops, each reading word 21 and writing word 22 once, give 20 of each. The
  // host's SetWord would have shown up as a write to 21.
  EXPECT_EQ(reads, (std::map<uint32_t, int>{{21, 20}}));
  EXPECT_EQ(writes, (std::map<uint32_t, int>{{22, 20}}));
  sim.Bios().EndWordWatch();
  EXPECT_FALSE(sim.Bios().IsWatchingWords());
  ASSERT_EQ(sim.Run(2).outcome, RunReport::Stopped);
  EXPECT_EQ(reads[21], 20);
  EXPECT_EQ(sim.Bios().Word(22), 1) << "the program ran on";
}

}  // namespace
}  // namespace plcsim
