// Mutated netlists compiled whole, as the build compiles a sheet: every compilation
// ends with a result, and one that answers success has written a sheet file that the
// assembler takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/LadderNetlists.h"
#include "fbdc/tests/SheetCompileFixture.h"
#include "testsupport/ArmTools.h"
#include "testsupport/Mutate.h"
#include "testsupport/WholeFile.h"

namespace {

// The ladder sheets, nets that SUM blocks join and a cut splits, and two components
// with one number.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const LadderNetlist& ladder : LadderNetlists()) seeds.push_back(ladder.blocks);
  seeds.push_back(NetlistSource("FIDENT32", "REAL", "1.5", 1, 10, 20, 1) +
                  NetlistSource("FIDENT32", "REAL", "2.5", 2, 10, 60, 1) +
                  NetlistOutput("QR", "REAL", "R1", 3, 80, 20, 1) + NetlistOutput("QR", "REAL", "R2", 4, 80, 60, 1));
  seeds.push_back(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistSource("IX", "BOOL", "I2", 2, 10, 60, 1) +
                  NetlistOutput("QW", "INT", "Q1", 3, 80, 20, 1) + NetlistOutput("QD", "DINT", "Q2", 4, 80, 60, 1));
  seeds.push_back(
      NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
      NetlistBlock("TON", "T1", "", 2, 40, 20, {NetlistPlug("IN", "BOOL", 1), NetlistPlug("Q", "BOOL", 2)}) +
      NetlistBlock("TON", "T2", "", 2, 40, 60, {NetlistPlug("IN", "BOOL", 1), NetlistPlug("Q", "BOOL", 3)}) +
      NetlistOutput("COIL", "BOOL", "%QX80.0", 3, 80, 20, 2) + NetlistOutput("COIL", "BOOL", "%QX80.1", 4, 80, 60, 3));
  for (std::string& seed : seeds) seed = NetlistHeader() + seed + "END\n";
  return seeds;
}

TEST_F(SheetCompileTest, EveryNetlistThatCompilesAssembles) {
  const std::vector<std::string> seeds = Seeds();
  std::mt19937 rng(73);
  int assembled = 0;
  for (std::size_t run = 0; run < 96; ++run) {
    const std::string& seed = seeds[run % seeds.size()];
    const std::string text = run < seeds.size() ? seed : qztest::Mutated(seed, rng, 2);
    std::filesystem::remove(Asm());
    const uint16_t result = CompileText(text);
    Codes();
    if (result != 0) continue;
    const qztest::AssemblyResult as = qztest::PreprocessAndAssembleThumb(qztest::ReadWholeFile(Asm()));
    if (!as.available) GTEST_SKIP() << "no ARM assembler";
    EXPECT_EQ(as.exitCode, 0) << "run " << run << ":\n" << text << as.messages;
    ++assembled;
  }
  EXPECT_GT(assembled, 25) << "too few compilations succeeded to tell";
}

}  // namespace
