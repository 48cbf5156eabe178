// Ladder sheets compiled by the diagram compiler, in process through its export
// with the IDE's command line, linked like the IDE's build links a program and run
// on the simulated controller: the coil words follow the inputs set between cycles
// as the ladder says, one truth table per sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fbdc/fbdc.h"
#include "fbdc/tests/LadderNetlists.h"
#include "fbdc/tests/NetlistText.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

class LadderSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    FBDC_SetLibraryPointerV200(&library);
    CompilerMessageClear();
  }
  void TearDown() override { FBDC_SetLibraryPointerV200(nullptr); }

  // The sheet "Ladder" (number 1) compiled, the main file written and the program
  // built into "<folder>ladder.hex"; false with the messages.
  bool Build(const LadderNetlist& sheet, std::string& messages) {
    const std::string& dir = folder.path();
    std::filesystem::create_directory(dir + "Lst");
    qztest::WriteWholeFile(dir + "ladder.net", NetlistHeader() + sheet.blocks + "END\n");
    const std::string line = "\"" + dir + "ladder.net\" -o\"" + dir + "ladder.asm\" -S\"Ladder\" -D1 -m1 -e0 -e1 -t0 -d\"" +
                             dir + "Lst/\"";
    if (FBDC_CompilerEntryPoint(line.c_str()) != 0 || CompilerGetErrorCount() != 0) {
      messages = "the sheet did not compile";
      return false;
    }
    const std::string mainLine = "-r\"" + dir + "\" -o\"main.asm\" -s\"Ladder:1\" -B1";
    if (FBDC_CreateMultisheetMainFile(mainLine.c_str()) != 0) {
      messages = "the main file was not written";
      return false;
    }
    for (const char* part : {"tables.asm", "probe.asm"})
      qztest::WriteWholeFile(dir + part, qztest::ReadWholeFile(std::string(E2E_SOURCES "/") + part));
    return qztest::BuildProgram({dir + "main.asm", dir + "ladder.asm", dir + "tables.asm", dir + "probe.asm"},
                                dir + "ladder", messages);
  }

  LibraryV200 library;
  qztest::TempFolder folder;
};

TEST_F(LadderSheet, CoilsFollowTheInputsAsTheLadderSays) {
  for (const LadderNetlist& sheet : LadderNetlists()) {
    SCOPED_TRACE(sheet.name);
    std::string messages;
    ASSERT_TRUE(Build(sheet, messages)) << messages;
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
