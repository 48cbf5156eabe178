// Ladder rungs in the diagram compiler's shape, built like the IDE's build builds a
// program and run on the simulated controller: the coil words follow the contacts
// set between cycles as the ladder says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/IoWords.h"
#include "tests/RungSheet.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"

namespace {

TEST(RungProgram, CoilsFollowTheContactsAsTheLadderSays) {
  RungSheet sheet;
  sheet.AddRung({{"input_no", kInputs, 0}}, {{"output", kOutputs, 0}});
  sheet.AddRung({{"input_nc", kInputs, 1}}, {{"relay", kOutputs, 1}});
  sheet.AddRung({{"input_no", kInputs, 0}, {"input_no", kInputs, 1}}, {{"output_i", kOutputs, 2}});
  sheet.AddRung({{"input_no", kInputs, 2}}, {{"output_s", kOutputs, 3}});
  sheet.AddRung({{"input_nc", kInputs, 3}}, {{"output_r", kOutputs, 3}, {"output", kOutputs, 4}});
  sheet.AddRung({}, {{"output", kOutputs, 15}});
  qztest::TempFolder folder;
  std::string messages;
  ASSERT_TRUE(sheet.Build(folder.path(), messages)) << messages;
  EXPECT_EQ(messages, "") << "every tool line counts as a build message";

  qztest::ControllerRun run;
  std::string error;
  ASSERT_TRUE(run.Load(folder.path() + "rungs", error)) << error;
  // Inputs 0-3 per cycle and the coil word after it; bit 5 is not the ladder's.
  run.Bios().SetWord(kOutputs, 0x0020);
  const std::vector<qztest::WordValues> rows = {{{kInputs, 0x0}}, {{kInputs, 0x1}}, {{kInputs, 0x3}}, {{kInputs, 0xC}},
                                                {{kInputs, 0x8}}, {{kInputs, 0x0}}, {{kInputs, 0x2}}};
  const std::vector<std::vector<uint16_t>> expected = {
      {0x8036},  // NC closed, inverted coil on, the reset coil's rung on: bit 3 clear, bit 4 on
      {0x8037},  // %IX0.0 on
      {0x8031},  // both on: NC open, the inverted coil falls
      {0x802E},  // set coil on, the reset coil's rung off: bit 3 set
      {0x802E},  // set coil off: bit 3 holds
      {0x8036},  // the reset coil's rung on: bit 3 cleared
      {0x8034},  // %IX0.1 alone: relay off
  };
  EXPECT_EQ(run.RunTable(rows, {kOutputs}, error), expected) << error;
}

}  // namespace
