// The reply-time statistics and what the frame codec feeds them; the byte ring.
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "plclink/ByteRing.h"
#include "plclink/FrameWait.h"
#include "plclink/ReplyStats.h"

namespace plclink::test {
namespace {

// Checks how reply times are folded into minimum, maximum and a running average, first with
// hand-made samples and then with bytes that pass through a link's receiver and WaitReply. This
// constant marks a sample as both an event and a measured value, as a normal reply is. The last
// test covers the byte ring on its own, with a small capacity so that wrapping is reached quickly.
constexpr uint32_t kReply = ReplySample::kEvent | ReplySample::kValue;

TEST(ReplyStatsTest, MinimumMaximumAndAverage) {
  ReplyStats stats;
  stats.Update({kReply, 120});
  EXPECT_EQ(stats.minimum, 120u);
  EXPECT_EQ(stats.maximum, 120u);
  EXPECT_EQ(stats.average, 120u);
  stats.Update({kReply, 80});
  EXPECT_EQ(stats.minimum, 80u);
  EXPECT_EQ(stats.maximum, 120u);
  // (120 + 80) / 2 = 100; the first sample alone set all three figures.
  EXPECT_EQ(stats.average, 100u);
  EXPECT_EQ(stats.events, 2u);
  EXPECT_EQ(stats.flags & ReplyStats::kNoValueYet, 0u);
}

TEST(ReplyStatsTest, AverageRestartsPastTheLimit) {
  ReplyStats stats;
  stats.Update({kReply, 150000});
  stats.Update({kReply, 60000});  // total 210,000 over 2
  EXPECT_EQ(stats.average, 105000u);
  // Past the limit the sum and its divisor go back to 0 while the average already worked out stays
  // readable. The next sample then starts afresh with 10 / 1 = 10, but the event count, minimum
  // and maximum carry on.
  EXPECT_EQ(stats.total, 0u);
  EXPECT_EQ(stats.divisor, 0u);
  stats.Update({kReply, 10});
  EXPECT_EQ(stats.average, 10u);
  EXPECT_EQ(stats.events, 3u);
  EXPECT_EQ(stats.minimum, 10u);
  EXPECT_EQ(stats.maximum, 150000u);
}

TEST(ReplyStatsTest, FedByTheReceiverAndTheReplyWait) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  Link& link = *l.link;
  ReplyStats& stats = link.receiver.Stats();
  link.receiver.Feed(0x55);  // a stray byte while idle
  EXPECT_EQ(stats.events, 1u);
  EXPECT_EQ(stats.errors, 1u);
  // The stray byte adds to the divisor but not to the total, and counts as an event and an error
  // at once.
  EXPECT_EQ(stats.divisor, 1u);
  EXPECT_EQ(stats.total, 0u);

  Bytes bad = MakeFrame(0xA1, 1, {1, 2});
  // Spoils the last byte of the frame, which belongs to its check value, so the frame arrives
  // complete but is rejected.
  bad.back() ^= 0xFF;
  const Bytes good = MakeFrame(0xA1, 1, {3, 4});
  Bytes both = bad;
  both.insert(both.end(), good.begin(), good.end());
  l.wire->Send(both);
  // Both frames go out in one send, so the wait has to get past the bad one and answer with the
  // type of the good one.
  ASSERT_EQ(WaitReply(link.channels, link.receiver, 0, 1000, 200), 0xA1);
  EXPECT_EQ(stats.errors, 2u);  // the bad frame: an error only
  EXPECT_EQ(stats.events, 2u);  // the reply
  EXPECT_EQ(stats.flags & ReplyStats::kNoValueYet, 0u);
  EXPECT_LT(stats.maximum, 1000u);

  link.Reset();
  EXPECT_EQ(stats.events, 0u);
  EXPECT_EQ(stats.flags, ReplyStats::kNoValueYet);
}

TEST(ByteRingTest, CapacityFourWrapsAndRefuses) {
  ByteRing ring;
  ring.Init(4);
  ring.Reset();
  // An empty ring answers 0, which a stored zero byte would do as well; Count tells the two apart.
  EXPECT_EQ(ring.Get(), 0);
  EXPECT_EQ(ring.Peek(), 0);
  for (uint8_t b = 1; b <= 4; ++b) EXPECT_EQ(ring.Put(b), 1);
  EXPECT_EQ(ring.Put(5), 0);
  EXPECT_EQ(ring.Count(), 4u);
  EXPECT_EQ(ring.Peek(), 1);
  EXPECT_EQ(ring.Get(), 1);
  EXPECT_EQ(ring.Get(), 2);
  EXPECT_EQ(ring.Get(), 3);
  // Three reads have freed indexes 0 to 2 while the byte 4 still waits at index 3, so the write
  // index has wrapped before the read index does.
  EXPECT_EQ(ring.Put(6), 1);  // written at index 0
  EXPECT_EQ(ring.Get(), 4);
  EXPECT_EQ(ring.ReadIndex(), 0u);
  EXPECT_EQ(ring.Get(), 6);
  EXPECT_EQ(ring.Count(), 0u);
  // The capacity is bounded by the storage.
  ring.Init(1000);
  ring.Reset();
  int stored = 0;
  while (ring.Put(0xAA) == 1) ++stored;
  EXPECT_EQ(stored, ByteRing::kStorage);
}

}  // namespace
}  // namespace plclink::test
