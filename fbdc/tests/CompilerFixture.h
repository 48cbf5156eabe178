// What the compiler's tests share: the message centre's queue drained, and a
// fixture with the test library bound and the compiler's tables set up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetworkTables.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/CompilerMessageQueue.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

struct QueuedMessages {
  std::vector<uint16_t> codes;
  std::vector<std::string> texts;
};

// Empties the queue; the plain texts (code 0) are left out.
inline QueuedMessages TakeMessages() {
  QueuedMessages queued;
  for (qztest::QueuedMessage& message : qztest::TakeQueuedMessages()) {
    if (message.code == 0) continue;
    queued.codes.push_back(message.code);
    queued.texts.push_back(std::move(message.text));
  }
  return queued;
}

class CompilerTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    GetCompilerState().boundLibrary = &library;
    ASSERT_EQ(InitCompilerTables(), 0);
    CompilerMessageClear();
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { internal.push_back(r.code); });
  }
  void TearDown() override {
    SetRaiseErrorHandler({});
    ReleaseCompilerTables();
    GetCompilerState().boundLibrary = nullptr;
  }
  static std::vector<uint16_t> Codes() { return TakeMessages().codes; }
  // `count` components taken at the end of the tables, each as made, for a test to
  // write directly; answers the first one's index.
  static uint16_t TakeComponents(uint16_t count = 1) {
    NetworkTables& t = GetNetwork();
    const uint16_t first = t.componentCount;
    for (; t.componentCount < first + count; ++t.componentCount)
      TakeRecord(t.components, t.componentsUsed, t.componentCount);
    return first;
  }
  // Loads a netlist given as text through a temporary file.
  static uint16_t Load(const std::string& text) {
    qztest::TempFile file("sheet.net");
    qztest::WriteWholeFile(file.path(), text);
    return LoadNetlist(file.c_str());
  }

  LibraryV200 library;
  std::vector<int> internal;  // internal errors raised
};
