/*
 * Checks the rules behind the register dialog without a window, from typed text to a served
 * request. Text is first parsed into a 16-bit address or value with an error message, then
 * builders turn the numbers into a read or write request with data and mask words. Such requests
 * go into a shared list, from which a server takes the first and leaves its reply. The list is
 * used from two threads at once, and each request carries the sink of the window that asked for
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/MessageSink.h"
#include "qzstudio/dialogs/RegisterRequests.h"

namespace {

// Digits after a point are dropped, so "12.5" gives 12, while "" and ".7" count as 0. The error
// text is empty exactly when the parse succeeds.
TEST(RegisterRequests, AddressesAndValuesAreRefusedNotWrapped) {
  struct Case {
    const char* text;
    uint16_t highest;
    bool ok;
    uint16_t value;
  };
  const Case cases[] = {
      {"400", 7999, true, 400},        {"12.5", 7999, true, 12},    {"", 7999, true, 0},
      {".7", 7999, true, 0},           {"7999", 7999, true, 7999},  {"8000", 7999, false, 0},
      {"65535", 0xFFFF, true, 0xFFFF}, {"70000", 0xFFFF, false, 0}, {"99999999999", 0xFFFF, false, 0},
  };
  for (const Case& c : cases) {
    uint16_t value = 0;
    std::string error;
    EXPECT_EQ(RegisterNumber_Parse(c.text, c.highest, value, error), c.ok ? 1 : 0) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
  uint16_t value = 0;
  std::string error;
  RegisterAddress_Parse("8000", value, error);
  EXPECT_EQ(error, "The word address must be from 0 to 7999");
  RegisterValue_Parse("70000", value, error);
  EXPECT_EQ(error, "The value must be from 0 to 65535");
  // The boxes take an oversized number as the largest word. Wrapping would give 70000 - 65536 =
  // 4464 instead.
  EXPECT_EQ(RegisterValue_Boxes("70000"), 0xFFFF);
  EXPECT_EQ(RegisterValue_Boxes("5"), 5);
  EXPECT_EQ(RegisterValue_Boxes(""), 0);
}

TEST(RegisterRequests, WhatEachButtonBuilds) {
  const RegisterWriteRequest set = RegisterRequest_WriteBit(400, 15, true);
  EXPECT_EQ(set.kind, kRegisterWrite);
  EXPECT_EQ(set.address, 400);
  EXPECT_EQ(set.count, 1);
  // Bit 15 is 1 << 15 = 0x8000 in both words. The reset of bit 3 below has data 0 but mask 8, so
  // only the mask tells which bit is meant.
  EXPECT_EQ(set.data[0], 0x8000);
  EXPECT_EQ(set.mask[0], 0x8000);
  EXPECT_EQ(set.fill, 16);
  const RegisterWriteRequest reset = RegisterRequest_WriteBit(401, 3, false);
  EXPECT_EQ(reset.data[0], 0);
  EXPECT_EQ(reset.mask[0], 8);
  const RegisterWriteRequest read = RegisterRequest_Read(400);
  EXPECT_EQ(read.kind, kRegisterRead);
  EXPECT_EQ(read.count, 1);
  const RegisterWriteRequest word = RegisterRequest_WriteWord(10, 4464);
  EXPECT_EQ(word.data[0], 4464);
  EXPECT_EQ(word.mask[0], 0xFFFF);
  // A word left out keeps its place with data 0 and mask 0, even though 0xFFFF was passed for it,
  // so the count stays 4.
  const RegisterWriteRequest mask =
      RegisterRequest_WriteMask(400, {5, std::nullopt, 7, std::nullopt}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  EXPECT_EQ(mask.count, 4);
  EXPECT_EQ((std::vector<uint16_t>(mask.data, mask.data + 4)), (std::vector<uint16_t>{5, 0, 7, 0}));
  EXPECT_EQ((std::vector<uint16_t>(mask.mask, mask.mask + 4)), (std::vector<uint16_t>{0xFFFF, 0, 0xFFFF, 0}));
  EXPECT_TRUE(RegisterButtons_Enabled(true, true));
  EXPECT_FALSE(RegisterButtons_Enabled(true, false));
  EXPECT_FALSE(RegisterButtons_Enabled(false, true));
}

// A window that goes takes its requests with it; another thread may serve the list.
TEST(RegisterRequests, TheListIsLockedAndForgetsAWindowThatGoes) {
  RegisterWriteList list;
  platform::QueueMessageSink first;
  platform::QueueMessageSink second;
  RegisterWriteRequest request = RegisterRequest_Read(1);
  request.requester = &first;
  list.Append(request);
  // The same object is appended again with another requester. The list must hold its own copies,
  // or removing the first requester would not leave exactly one entry.
  request.requester = &second;
  list.Append(request);
  list.RemoveRequester(&first);
  ASSERT_EQ(list.GetCount(), 1u);
  // One request is already waiting before the thread starts, so at least one reply is set. The
  // server may find the list empty on some turns, so the loop after the join drains whatever is
  // left.
  std::thread server([&] {
    for (int i = 0; i < 1000; ++i) {
      RegisterWriteRequest taken;
      if (list.TakeFirst(taken)) list.SetReply(taken);
    }
  });
  for (int i = 0; i < 1000; ++i) list.Append(request);
  server.join();
  RegisterWriteRequest taken;
  while (list.TakeFirst(taken)) {
  }
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetReply().requester, &second);
}

}  // namespace
