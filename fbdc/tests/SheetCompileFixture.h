// Whole sheet compilations through the entry point: a netlist given as blocks of
// text is compiled in a temporary folder with the IDE's command line for a sheet
// routine; the sheet file, the trace and the queued messages are then at hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fbdc/driver/CompilerEntry.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/tests/CompilerFixture.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

class SheetCompileTest : public CompilerTablesTest {
 public:
  void SetUp() override {
    CompilerTablesTest::SetUp();
    std::filesystem::create_directory(net.folder() + "Lst");
  }
  // The sheet "S1" (number 1) as a routine of the main file, labels decorated, no time stamp.
  uint16_t Compile(const std::string& blocks) { return CompileText(NetlistHeader() + blocks + "END\n"); }
  // The same for a whole netlist text.
  uint16_t CompileText(const std::string& text) {
    qztest::WriteWholeFile(net.path(), text);
    const std::string line =
        "\"" + net.path() + "\" -o\"" + Asm() + "\" -S\"S1\" -D1 -m1 -e0 -e1 -t0 -d\"" + Listing() + "\"";
    return CompilerEntryPoint(line.c_str());
  }
  std::string Asm() const { return net.folder() + "sheet.asm"; }
  std::string Listing() const { return net.folder() + "Lst/"; }
  std::string Trace() const { return qztest::ReadWholeFile(net.folder() + "sheet.dia"); }
  // The codes of the queued messages other than the plain texts, in order; their
  // texts are kept in `texts`.
  std::vector<uint16_t> Codes() {
    QueuedMessages queued = TakeMessages();
    texts = std::move(queued.texts);
    return queued.codes;
  }
  // The sheet file through the preprocessor and the assembler, as the build takes it.
  void ExpectAssembles() const {
    const qztest::AssemblyResult result = qztest::PreprocessAndAssembleThumb(qztest::ReadWholeFile(Asm()));
    if (!result.available) GTEST_SKIP() << "no ARM assembler";
    EXPECT_EQ(result.exitCode, 0) << result.messages;
    EXPECT_EQ(result.messages, "");
  }

  qztest::TempFile net{"sheet.net"};
  std::vector<std::string> texts;
};
