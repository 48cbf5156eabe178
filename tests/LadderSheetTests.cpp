// Ladder sheets compiled by the diagram compiler, in process through its export
// with the IDE's command line, linked like the IDE's build links a program and run
// on the simulated controller: the coil words follow the inputs set between cycles
// as the ladder says, one truth table per sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbdc/tests/LadderNetlists.h"
#include "tests/LadderProgram.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

TEST(LadderSheet, CoilsFollowTheInputsAsTheLadderSays) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  const LadderProgram program(library);
  for (const LadderNetlist& sheet : LadderNetlists()) {
    SCOPED_TRACE(sheet.name);
    qztest::TempFolder folder;
    std::string messages;
    ASSERT_TRUE(program.Build(folder.path(), sheet.blocks, messages)) << messages;
    EXPECT_EQ(messages, "") << "every tool line counts as a build message";
    qztest::ControllerRun run;
    std::string error;
    ASSERT_TRUE(run.Load(folder.path() + "ladder", error)) << error;
    std::vector<qztest::WordValues> rows;
    std::vector<std::vector<uint16_t>> expected;
    for (const auto& [inputs, outputs] : sheet.truth) {
      rows.push_back({{kLadderInputWord, inputs}});
      expected.push_back({outputs});
    }
    EXPECT_EQ(run.RunTable(rows, {sheet.outputWord}, error), expected) << error;
  }
}

}  // namespace
