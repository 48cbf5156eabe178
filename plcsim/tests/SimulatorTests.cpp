#include "plcsim/Simulator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace plcsim {
namespace {

// An image at the code start: the header word (start address) and code.
HexImage Program(std::initializer_list<uint16_t> code)
{
  HexImage image;
  std::vector<uint8_t> bytes = {0x05, 0x00, 0x05, 0x00}; // start 0x50004 | 1
  for (uint16_t halfword : code) {
    bytes.push_back(static_cast<uint8_t>(halfword));
    bytes.push_back(static_cast<uint8_t>(halfword >> 8));
  }
  image.segments.push_back({0x50000, bytes});
  return image;
}

TEST(Simulator, LoadRefusesImagesOutsideTheCodeArea)
{
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Ready(error)) << error;
  HexImage image;
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_EQ(error, "the image holds no bytes");
  image.segments.push_back({0x4FFFF, {1, 2}});
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_NE(error.find("outside the code area"), std::string::npos);
  image.segments[0] = {0x6FFFF, {1, 2}};
  EXPECT_FALSE(sim.Load(image, error));
  image.segments[0] = {0x50000, {1, 2}};
  image.startAddress = 0x401;
  EXPECT_FALSE(sim.Load(image, error));
  EXPECT_NE(error.find("start address"), std::string::npos);
  image.startAddress = 0x50001;
  EXPECT_TRUE(sim.Load(image, error)) << error;
  EXPECT_EQ(sim.StartAddress(), 0x50001u);
}

TEST(Simulator, StartsAtTheHeaderWordWithoutAStartRecord)
{
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(Program({0x2001, 0x4770}), error)) << error; // movs r0, #1; bx lr
  EXPECT_EQ(sim.StartAddress(), 0x50005u);
  RunReport report = sim.Run(3);
  EXPECT_EQ(report.outcome, RunReport::Stopped);
  EXPECT_EQ(report.cycles, 0u);
}

TEST(Simulator, ReportsEachWayARunEnds)
{
  struct Case {
    std::initializer_list<uint16_t> code;
    RunReport::Outcome outcome;
  };
  const Case cases[] = {
    {{0x2000, 0x4770}, RunReport::NoFirmware},         // movs r0, #0; bx lr
    {{0xE7FE}, RunReport::Runaway},                    // b .
    {{0x4901, 0x6008, 0x4770, 0x0000}, RunReport::Fault}, // ldr r1, [pc, #4]; str r0, [r1]: writes into the code
  };
  for (const Case& c : cases) {
    Simulator sim;
    std::string error;
    HexImage image = Program(c.code);
    image.segments[0].bytes.insert(image.segments[0].bytes.end(), {0x00, 0x00, 0x05, 0x00});
    ASSERT_TRUE(sim.Load(image, error)) << error;
    RunReport report = sim.Run(1, 10000);
    EXPECT_EQ(report.outcome, c.outcome);
  }
}

TEST(Simulator, FirmwarePublishesItsTableAndServesTheWordTable)
{
  Simulator sim;
  CpuCore& core = sim.Core();
  EXPECT_EQ(core.Read32(0x200), 0x9376321Au);
  EXPECT_EQ(core.Read32(0x204), 0x76E7321Du);
  EXPECT_EQ(core.Read32(0x208), FirmwareLayout::kEntryAddress);
  sim.Bios().SetWord(0xFFFF, 0x1234);
  EXPECT_EQ(core.Read16(FirmwareLayout::kWordTableAddress + 2 * 0xFFFF), 0x1234);
  EXPECT_EQ(sim.Bios().Word(0xFFFF), 0x1234);
}

} // namespace
} // namespace plcsim
