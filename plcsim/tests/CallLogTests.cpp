/*
 * Checks that the log lists the newest calls, oldest first, while its counts outlive eviction and
 * resizing.
 */
#include <gtest/gtest.h>

#include "plcsim/CallLog.h"

namespace plcsim {
namespace {

std::vector<uint8_t> Functions(const CallLog& log) {
  std::vector<uint8_t> functions;
  for (const BiosCallRecord& call : log.Recent()) functions.push_back(call.function);
  return functions;
}

TEST(CallLog, ARingOfTheLastCallsWithACountPerFunction) {
  CallLog log;
  log.SetSize(4);
  for (uint8_t f = 1; f <= 10; ++f) log.Add({f, 0, 0, 0});
  // The ring drops the loop's 7 as this one enters, yet both count.
  log.Add({7, 0, 0, 0});
  EXPECT_EQ(Functions(log), (std::vector<uint8_t>{8, 9, 10, 7}));
  EXPECT_EQ(log.Count(7), 2u);
  EXPECT_EQ(log.Count(1), 1u);
  EXPECT_EQ(log.Count(11), 0u);

  log.SetSize(2);
  EXPECT_EQ(Functions(log), (std::vector<uint8_t>{10, 7}));
  log.Add({3, 0, 0, 0});
  EXPECT_EQ(Functions(log), (std::vector<uint8_t>{7, 3}));
  log.SetSize(5);
  log.Add({4, 0, 0, 0});
  EXPECT_EQ(Functions(log), (std::vector<uint8_t>{7, 3, 4}));
  log.SetSize(0);
  // Size 0 keeps no call but still counts: function 4 came from the loop, at size 5 and here.
  log.Add({4, 0, 0, 0});
  EXPECT_TRUE(log.Recent().empty());
  EXPECT_EQ(log.Count(4), 3u);
}

}  // namespace
}  // namespace plcsim
