// Countdowns, waits on a thread without any UI pump, and the retry machine of the
// polling read with the recording dialogs.
#include <gtest/gtest.h>

#include <thread>

#include "LinkTestSupport.h"
#include "plclink/FrameWait.h"
#include "plclink/ResultCodes.h"

namespace plclink::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(TimeBaseTest, CountdownsTruncateToTicksAndReadExpiredOnBreak) {
  TimeBase time;
  time.SetCountdown(1, 99);
  EXPECT_EQ(time.GetCountdown(1), 0);
  time.SetCountdown(2, 250);
  EXPECT_EQ(time.GetCountdown(2), 2);
  time.SetBreak(1);
  EXPECT_EQ(time.GetCountdown(2), 0);
  EXPECT_EQ(time.SetBreak(0), 0);
  EXPECT_EQ(time.GetCountdown(2), 2);
}

// Runs `body` on a thread of its own (not the thread that made the link) and
// answers how long it took.
template <class Body>
Clock::duration OnWorker(Body body) {
  Clock::duration took{};
  std::thread worker([&] {
    const auto start = Clock::now();
    body();
    took = Clock::now() - start;
  });
  worker.join();
  return took;
}

TEST(TimeBaseTest, ReplyWaitEndsOnTimeWithoutAnyPump) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  uint8_t type = 1;
  auto took = OnWorker([&] { type = WaitReply(l.link->channels, l.link->receiver, 0, 2000, 200); });
  EXPECT_EQ(type, 0);
  EXPECT_GE(took, milliseconds(1950));
  EXPECT_LT(took, milliseconds(2300));

  std::thread half([&] {
    std::this_thread::sleep_for(milliseconds(300));
    l.wire->Send({0xF7, 0xE0, 0x05, 0x01});
  });
  took = OnWorker([&] { type = WaitReply(l.link->channels, l.link->receiver, 0, 2000, 200); });
  half.join();
  EXPECT_EQ(type, 0);
  EXPECT_GE(took, milliseconds(450));
  EXPECT_LT(took, milliseconds(800)) << "0.2 s after the last byte of a frame stopped half-way";
}

TEST(TimeBaseTest, BreakEndsARunningWaitAtOnce) {
  LinkOnWire l = LinkOnWire::Make(Over::Udp);
  std::thread breaker([&] {
    std::this_thread::sleep_for(milliseconds(100));
    l.link->time.SetBreak(1);
  });
  const auto took = OnWorker([&] { EXPECT_EQ(WaitReply(l.link->channels, l.link->receiver, 2, 5000, 5000), 0); });
  breaker.join();
  EXPECT_LT(took, milliseconds(300));
}

class RetryMachineTest : public ::testing::Test {
 protected:
  int Fail() {
    return link.retry.After(kNoBlockReply, [this] { ++reconnects; });
  }
  std::vector<std::string> Lines() { return link.dialogs.Recorder().Lines(); }

  Link link;
  int reconnects = 0;
};

TEST_F(RetryMachineTest, FourthFailingReadOpensTheDialogAndSuccessClosesIt) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fail(), kNoBlockReply);
  EXPECT_FALSE(link.dialogs.RetryOpen());
  EXPECT_EQ(Fail(), kNoBlockReply);
  EXPECT_TRUE(link.dialogs.RetryOpen());
  EXPECT_EQ(Lines(), std::vector<std::string>(
                         {"show retry PLC doesn't responds ... ", "countdown Automatic retry in 15 seconds ..."}));
  EXPECT_EQ(Fail(), kNoBlockReply) << "the second has not run out yet";
  std::this_thread::sleep_for(milliseconds(1050));
  EXPECT_EQ(Fail(), kNoBlockReply);
  EXPECT_EQ(Lines().back(), "countdown Automatic retry in 14 seconds ...");
  EXPECT_EQ(link.retry.After(0, [] {}), 0);
  EXPECT_FALSE(link.dialogs.RetryOpen());
  EXPECT_EQ(Lines().back(), "close retry");
  EXPECT_EQ(link.retry.Failures(), 0);
  EXPECT_EQ(reconnects, 0);
}

TEST_F(RetryMachineTest, AbortGives3007AndReTryReconnectsTwice) {
  for (int i = 0; i < 4; ++i) Fail();
  link.dialogs.RetryNow();
  EXPECT_EQ(Fail(), kNoBlockReply);
  EXPECT_EQ(reconnects, 2);
  EXPECT_FALSE(link.dialogs.RetryOpen());
  EXPECT_EQ(Fail(), kNoBlockReply) << "the failure count stays 3: the dialog opens again at once";
  EXPECT_TRUE(link.dialogs.RetryOpen());
  link.dialogs.Abort();
  EXPECT_EQ(Fail(), kUserBreak);
  EXPECT_FALSE(link.dialogs.RetryOpen());
}

}  // namespace
}  // namespace plclink::test
