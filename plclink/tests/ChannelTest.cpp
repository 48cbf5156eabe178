// The byte queues, the packet ring and whole frames from two sending threads.
#include <gtest/gtest.h>

#include <thread>

#include "ScriptedController.h"
#include "plclink/CharQueue.h"
#include "plclink/FrameEncoder.h"
#include "plclink/PacketRing.h"

namespace plclink::test {
namespace {

// Single bytes can use all kSize places, while a block must leave one free. A block that is too
// long is refused whole, so the count stays 0 instead of showing a partial copy.
TEST(CharQueueTest, SingleBytesFillItAndBlocksStopOneShort) {
  CharQueue q;
  for (std::size_t i = 0; i < CharQueue::kSize; ++i) ASSERT_EQ(q.Put(static_cast<uint8_t>(i)), 1);
  EXPECT_EQ(q.Put(1), 0);
  EXPECT_EQ(q.Count(), CharQueue::kSize);
  q.Clear();
  const Bytes block(CharQueue::kSize);
  EXPECT_EQ(q.PutBlock(block.data(), block.size()), 0);
  EXPECT_EQ(q.Count(), 0u);
  EXPECT_EQ(q.PutBlock(block.data(), block.size() - 1), 1);
  EXPECT_EQ(q.Count(), CharQueue::kSize - 1);
}

TEST(CharQueueTest, GetTakesTheOldestUpToTheCapacityAcrossTheWrap) {
  CharQueue q;
  // Writing and reading kSize - 5 bytes leaves the queue empty with its positions 5 short of the
  // end, so the 25 bytes that follow are split: 5 before the wrap and 20 after it.
  Bytes fill(CharQueue::kSize - 5, 0);
  q.PutBlock(fill.data(), fill.size());
  uint8_t sink[CharQueue::kSize];
  q.Get(sink, fill.size());
  Bytes bytes(25);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  q.PutBlock(bytes.data(), bytes.size());
  uint8_t out[10];
  EXPECT_EQ(q.Get(out, sizeof out), 10u);
  EXPECT_EQ(Bytes(out, out + 10), Bytes(bytes.begin(), bytes.begin() + 10));
  EXPECT_EQ(q.Count(), 15u);
  // Bytes 1 to 10 have been taken, so the oldest of the remaining 15 is 11; Peek leaves it in
  // place and Drop removes it.
  EXPECT_EQ(q.Peek(), 11);
  EXPECT_TRUE(q.Drop());
  q.Clear();
  EXPECT_EQ(q.Count(), 0u);
  EXPECT_FALSE(q.Drop());
  // An empty queue also peeks as 0, so only Count tells that from a stored zero byte.
  EXPECT_EQ(q.Peek(), 0);
  EXPECT_EQ(q.Put(9), 1);
  EXPECT_EQ(q.Peek(), 9);
}

TEST(PacketRingTest, RefusesWhatDoesNotFitAndDropsWhatCannotBeTaken) {
  PacketRing ring;
  const Bytes big(600, 1), slot(560, 2), mid(300, 3), small(4, 4);
  EXPECT_EQ(ring.Put(small.data(), small.size()), 0) << "not created";
  ASSERT_TRUE(ring.Create(64, 560));
  // 600 bytes exceed the slot size of 560; the next packet, of exactly 560, fits.
  EXPECT_EQ(ring.Put(big.data(), big.size()), 0);
  EXPECT_EQ(ring.Put(slot.data(), slot.size()), 1);
  EXPECT_EQ(ring.Put(mid.data(), mid.size()), 1);
  EXPECT_EQ(ring.Put(small.data(), small.size()), 1);
  uint8_t out[560];
  std::size_t length = 99;
  ASSERT_TRUE(ring.Get(out, length, sizeof out));
  EXPECT_EQ(length, 560u);
  // The 300-byte packet does not fit the 256 bytes offered: the length becomes 0, the buffer is
  // filled with 0xFF and the packet is discarded, so the next Get returns the small one behind it.
  EXPECT_FALSE(ring.Get(out, length, 256));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(Bytes(out, out + 256), Bytes(256, 0xFF));
  ASSERT_TRUE(ring.Get(out, length, 256));
  EXPECT_EQ(Bytes(out, out + length), small);
  EXPECT_FALSE(ring.Get(out, length, 256));
  // The ring is empty again here, so all 64 slots can be filled, and the 65th packet is refused.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(ring.Put(small.data(), small.size()), 1);
  EXPECT_EQ(ring.Put(small.data(), small.size()), 0);
  ring.Destroy();
  EXPECT_FALSE(ring.Get(out, length, sizeof out));
}

// Two threads send frames on one channel at once; the far end sees every frame
// whole, with a right check.
TEST(ChannelSendTest, FramesOfTwoThreadsNeverInterleave) {
  for (Over over : {Over::Pty, Over::Udp}) {
    LinkOnWire l = LinkOnWire::Make(over);
    if (over == Over::Udp) {
      auto* udp = static_cast<UdpWire*>(l.wire.get());
      // Learn the link's port from a first frame.
      FrameEncoder hello;
      hello.ShortHeader('a', 0xA5, 0, 1);
      hello.PutCheck();
      l.link->channels.SendFrame(l.channel, hello);
      ASSERT_FALSE(udp->Receive(2000).empty());
    }
    // UDP on loopback drops datagrams beyond what a socket's buffer holds.
    const int kFrames = over == Over::Pty ? 200 : 60;
    // Each frame carries 40 data bytes equal to its own type, so bytes mixed in from the other
    // thread would show. Over UDP the sender puts frames into the ring itself and retries while it
    // is full, so none is lost there.
    auto sender = [&](uint8_t type) {
      for (int i = 0; i < kFrames; ++i) {
        FrameEncoder f;
        f.ShortHeader('a', type, 40, static_cast<uint16_t>(i));
        for (int k = 0; k < 40; ++k) f.PutByte(type);
        f.PutCheck();
        while (over == Over::Udp && !l.link->channels.frameOut.Put(f.Data(), f.Size())) std::this_thread::yield();
        if (over == Over::Pty) l.link->channels.SendFrame(l.channel, f);
      }
    };
    std::thread a(sender, 0xB1), b(sender, 0xC6);
    Bytes pending;
    int whole = 0;
    // Ends the test when frames go missing; the count after the joins then reports how many came.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (whole < 2 * kFrames && std::chrono::steady_clock::now() < until) {
      const Bytes got = l.wire->Receive(50);
      // A read may stop in the middle of a frame, so the bytes are gathered across reads before
      // they are split.
      pending.insert(pending.end(), got.begin(), got.end());
      for (const ReceivedFrame& f : SplitFrames(pending)) {
        ASSERT_TRUE(f.checkOk);
        ASSERT_EQ(f.data, Bytes(40, f.type));
        ++whole;
      }
    }
    a.join();
    b.join();
    // Two senders make 400 frames over the serial line and 120 over UDP.
    EXPECT_EQ(whole, 2 * kFrames);
  }
}

}  // namespace
}  // namespace plclink::test
