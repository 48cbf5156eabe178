// A compilation's tables set up, the message queue and the recorded reports empty.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "msgcenter/msgcenter.h"

class BriobasicFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    brio::InitBasicTables();
    CompilerMessageClear();
    brio::ClearRecordedReports();
  }
  void TearDown() override { brio::FreeBasicTables(); }

  static std::vector<std::string> Queued() {
    std::vector<std::string> texts;
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      texts.push_back(item->text.GetSafeString());
      CompilerMessageRemove();
    }
    return texts;
  }
};
