// Countdowns, waits on a thread without any UI pump, and the retry machine of the
// polling read with the recording dialogs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LinkTestSupport.h"
#include "plclink/FrameWait.h"
#include "qzlang/MessageCodes.h"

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

// When a wait on a thread of its own started and ended, and its slot 0 deadline as
// it left it.
struct TimedWait {
  Clock::time_point called, ended, deadline;
};

// Runs `wait` on a thread of its own (not the thread that made the link).
template <class Wait>
TimedWait OnWorker(TimeBase& time, Wait wait) {
  TimedWait t;
  std::thread worker([&] {
    t.called = Clock::now();
    wait();
    t.ended = Clock::now();
  });
  worker.join();
  t.deadline = time.Deadline(0);
  return t;
}

// Without any UI pump a reply wait ends at its own deadline and not before: the
// first time-out counted from the wait's start when nothing comes, the gap time-out
// counted from the last byte of a frame that stops half-way (well before the first
// time-out would have ended it). Nothing is measured against a guess of how long a
// thread takes to start.
TEST(TimeBaseTest, ReplyWaitEndsOnTimeWithoutAnyPump) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  TimeBase& time = l.link->time;
  uint8_t type = 1;
  TimedWait t = OnWorker(time, [&] { type = WaitReply(l.link->channels, l.link->receiver, 0, 2000, 200); });
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(time.BreakSet());
  EXPECT_GE(t.deadline - t.called, milliseconds(2000)) << "the first time-out counts from the wait's start";
  EXPECT_LT(t.deadline - t.called, milliseconds(4000)) << "and is no later one";
  EXPECT_GE(t.ended, t.deadline);

  const Clock::time_point sent = Clock::now();
  l.wire->Send({0xF7, 0xE0, 0x05, 0x01});
  t = OnWorker(time, [&] { type = WaitReply(l.link->channels, l.link->receiver, 0, 2000, 200); });
  EXPECT_EQ(type, 0);
  EXPECT_GE(t.deadline, sent + milliseconds(200)) << "the gap counts from the last byte";
  EXPECT_LT(t.deadline, t.called + milliseconds(2000)) << "the gap, not the first time-out, ended the wait";
  EXPECT_GE(t.ended, t.deadline);
}

TEST(TimeBaseTest, BreakEndsARunningWaitAtOnce) {
  LinkOnWire l = LinkOnWire::Make(Over::Udp);
  TimeBase& time = l.link->time;
  std::atomic<bool> waiting{false};
  std::thread breaker([&] {
    while (!waiting.load()) std::this_thread::sleep_for(milliseconds(1));
    time.SetBreak(1);
  });
  const TimedWait t = OnWorker(time, [&] {
    waiting.store(true);
    EXPECT_EQ(WaitReply(l.link->channels, l.link->receiver, 2, 5000, 5000), 0);
  });
  breaker.join();
  EXPECT_LT(t.ended, t.deadline) << "the break, not the time-out, ended the wait";
}

class RetryMachineTest : public ::testing::Test {
 protected:
  int Fail() {
    return link.retry.After(codes::kNoBlockReply, [this] { ++reconnects; });
  }
  std::vector<std::string> Lines() { return link.dialogs.Recorder().Lines(); }

  Link link;
  int reconnects = 0;
};

TEST_F(RetryMachineTest, FourthFailingReadOpensTheDialogAndSuccessClosesIt) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fail(), codes::kNoBlockReply);
  EXPECT_FALSE(link.dialogs.RetryOpen());
  EXPECT_EQ(Fail(), codes::kNoBlockReply);
  EXPECT_TRUE(link.dialogs.RetryOpen());
  EXPECT_EQ(Lines(), std::vector<std::string>(
                         {"show retry PLC doesn't responds ... ", "countdown Automatic retry in 15 seconds ..."}));
  EXPECT_EQ(Fail(), codes::kNoBlockReply) << "the second has not run out yet";
  WithinBound([this] { return link.time.Expired(RetryMachine::kRetrySlot); });
  EXPECT_EQ(Fail(), codes::kNoBlockReply);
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
  EXPECT_EQ(Fail(), codes::kNoBlockReply);
  EXPECT_EQ(reconnects, 2);
  EXPECT_FALSE(link.dialogs.RetryOpen());
  EXPECT_EQ(Fail(), codes::kNoBlockReply) << "the failure count stays 3: the dialog opens again at once";
  EXPECT_TRUE(link.dialogs.RetryOpen());
  link.dialogs.Abort();
  EXPECT_EQ(Fail(), codes::kUserBreak);
  EXPECT_FALSE(link.dialogs.RetryOpen());
}

}  // namespace
}  // namespace plclink::test
