// A compilation set up for the code generator's tests: the compiler's fixture with,
// in addition, the Thumb-2 target initialised and installed as the
// printer, the timestamp off; internal errors and compiler messages collected.
// Print() runs the output pass into a temporary file and answers its text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Printer.h"
#include "fbdc/tests/CompilerFixture.h"
#include "msgcenter/msgcenter.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/CompilerMessageQueue.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

class CodegenFixture : public CompilerTablesTest {
 protected:
  void SetUp() override {
    CompilerState& state = GetCompilerState();
    state.headerStampFlag = 0;
    state.multisheetFlag = 0;
    state.sheetNumber = 2;
    state.mainLabel = "__qzmain";
    state.initLabel = "__qzinit";
    state.netlistPath = "/sheets/Lst/pump.net";
    CompilerTablesTest::SetUp();
    ResetNetBreakNumber();
    ResetNetBreakHighWater();
    Thumb2Init();
    GetPcodeBuffer().SetPrinter(Thumb2PrintRecord, Thumb2PrintPass);
  }
  // The output pass of everything collected so far, with `after` run once it is over
  // (the pieces that write at once).
  template <class After>
  std::string Print(After after) {
    qztest::TempFile file("sheet.asm");
    PcodeBuffer& out = GetPcodeBuffer();
    out.SetFileName(file.c_str());
    EXPECT_EQ(out.OpenOutputFile(), 1);
    EXPECT_EQ(out.WriteAll(), 1);
    after();
    EXPECT_EQ(out.CloseOutputFile(), 1);
    return qztest::ReadWholeFile(file.path());
  }
  std::string Print() {
    return Print([] {});
  }
  // Every queued code, plain texts (code 0) included.
  static std::vector<uint16_t> MessageCodes() {
    std::vector<uint16_t> codes;
    for (const qztest::QueuedMessage& message : qztest::TakeQueuedMessages()) codes.push_back(message.code);
    return codes;
  }
};
