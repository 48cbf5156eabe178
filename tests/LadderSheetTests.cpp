// Ladder sheets compiled by the diagram compiler, in process through its export
// with the IDE's command line, linked like the IDE's build links a program (the
// probe block's body beside it) and run
// on the simulated controller: the coil words follow the inputs set between cycles
// as the ladder says, one truth table per sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/LadderNetlists.h"
#include "tests/SheetProgram.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

TEST(LadderSheet, CoilsFollowTheInputsAsTheLadderSays) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  for (const LadderNetlist& sheet : LadderNetlists()) {
    SCOPED_TRACE(sheet.name);
    SheetProgram program(library, "Kestrel");
    program.WriteNetlistText(NetlistHeader() + sheet.blocks + "END\n", "Ladder");
    program.AddAssembler(E2E_SOURCES "/probe.asm");
    qztest::ControllerRun run;
    ASSERT_TRUE(program.CompileNetlist("Ladder", 1) && program.Build(run)) << program.Messages();
    EXPECT_EQ(program.ToolMessages(), "") << "every tool line counts as a build message";
    std::vector<qztest::WordValues> rows;
    std::vector<std::vector<uint16_t>> expected;
    for (const auto& [inputs, outputs] : sheet.truth) {
      rows.push_back({{kLadderInputWord, inputs}});
      expected.push_back({outputs});
    }
    std::string error;
    EXPECT_EQ(run.RunTable(rows, {sheet.outputWord}, error), expected) << error;
  }
}

}  // namespace
