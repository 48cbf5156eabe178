// A compilation's tables set up, the message queue and the recorded reports empty.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/CompilerMessageQueue.h"

class BriobasicFixture : public ::testing::Test {
 protected:
  // Both stores are emptied before the test body, so messages or reports left by an earlier test
  // cannot be counted in this one.
  void SetUp() override {
    brio::InitBasicTables();
    CompilerMessageClear();
    brio::ClearRecordedReports();
  }
  void TearDown() override { brio::FreeBasicTables(); }

  // Returns only the texts, in the order TakeQueuedMessages gives them, moved out of its result.
  static std::vector<std::string> Queued() {
    std::vector<std::string> texts;
    for (qztest::QueuedMessage& message : qztest::TakeQueuedMessages()) texts.push_back(std::move(message.text));
    return texts;
  }
};
