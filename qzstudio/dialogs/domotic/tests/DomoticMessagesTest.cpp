// The pages' requests run through the live-control thread's request table against
// the simulated controller, and their replies decode.
#include <gtest/gtest.h>

#include <random>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "testsupport/Mutate.h"

namespace {

using domotic::Bytes;

// The queue the replies come back to: Call names it as the sender and Take pops from it.
constexpr uint16_t kPage = 1201;

// Code 0 with no bytes stands for an empty queue.
struct Reply {
  uint16_t code = 0;
  Bytes bytes;
};

class DomoticExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PLCControl_Connect(), 0);
    GetDispatcher().Subscribe(kPage, nullptr, 20);
    // Messages still queued under this number would be taken for the first reply of the test, so
    // they are dropped until Take finds nothing.
    while (Take().code != 0) {
    }
  }
  // Does not wait: the reply must already be queued, which holds because Call runs the handler on
  // this same thread. The bytes are cut to the popped length, so the decoders get the reply's real
  // size.
  Reply Take() {
    Reply r;
    uint16_t sender = 0, length = 0;
    r.bytes.assign(1024, 0);
    DispatcherQueue* queue = GetDispatcher().GetQueue(kPage);
    if (!queue || !queue->Pop(&r.code, &sender, r.bytes.data(), &length, 1024)) return {};
    r.bytes.resize(length);
    return r;
  }
  // Runs the request as the live-control thread does.
  Reply Call(uint16_t code, const Bytes& payload, int online = 1) {
    LiveControl_Handle(code, kPage, payload.data(), static_cast<uint16_t>(payload.size()), online);
    return Take();
  }
  // A tracked request: the dispatcher's number at 0.
  Reply Track(uint16_t code, Bytes payload, uint32_t id) {
    // Overwrites the first four bytes, so the payload must have at least that many; being a copy,
    // the caller's stays as it was.
    EncodeLittleEndian(id, payload.data());
    return Call(code, payload);
  }
  // Built with the fixture, so it already exists when SetUp connects.
  PlcsimConnection connection{'G'};
};

TEST_F(DomoticExchange, ClockIsWrittenAndReadBack) {
  const uint32_t seconds = DateTimeToSeconds(2024, 2, 29, 7, 30, 15);
  const Reply written = Call(REQ_LIVECONTROLMSG_WRITE_RTC, domotic::ClockWriteRequest(seconds));
  EXPECT_EQ(written.code, 1006);
  EXPECT_EQ(written.bytes.at(0), 0);
  const Reply read = Call(REQ_LIVECONTROLMSG_READ_RTC, {});
  ASSERT_EQ(read.code, 1005);
  const auto clock = domotic::DecodeClockReply(read.bytes.data(), static_cast<uint16_t>(read.bytes.size()));
  ASSERT_TRUE(clock.has_value());
  // The controller's clock may run on between the write and the read.
  EXPECT_NEAR(static_cast<double>(*clock), seconds, 2.0);

  // With online at 0 the result must be no time at all, not a wrong one.
  const Reply refused = Call(REQ_LIVECONTROLMSG_READ_RTC, {}, 0);
  EXPECT_FALSE(domotic::DecodeClockReply(refused.bytes.data(), static_cast<uint16_t>(refused.bytes.size())));
}

TEST_F(DomoticExchange, AWeeklyTimerIsWrittenAndReadBackEqual) {
  WeekTimerRecord record;
  record.SetFlags(0x80000000u | 0x200u | 0x80u);
  record.SetTime(1, WeekTimerRecord::kSetHour, 7);
  record.SetTime(6, WeekTimerRecord::kResetMinute, 59);
  record.SetMaskWord(0, 1u << 3);
  record.SetMaskWord(3, 0x80000000u);
  // The write and the read carry different numbers, 41 and 42, so each echoed number ties a reply
  // to its own request.
  const Reply written = Track(REQ_LIVECONTROLMSG_WRITE_WEEKTIMER, domotic::WeekTimerWriteRequest(record, 2, 1), 41);
  ASSERT_EQ(written.code, 1010);
  const auto done = domotic::DecodeTracked(written.bytes.data(), static_cast<uint16_t>(written.bytes.size()));
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->done);
  EXPECT_EQ(done->requestId, 41u);

  const Reply read = Track(REQ_LIVECONTROLMSG_READ_WEEKTIMER, domotic::WeekTimerReadRequest(2, 1), 42);
  ASSERT_EQ(read.code, 1009);
  const auto reply = domotic::DecodeWeekTimerReply(read.bytes.data(), static_cast<uint16_t>(read.bytes.size()));
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->done);
  EXPECT_EQ(reply->requestId, 42u);
  WeekTimerRecord expected = record;
  // The record comes back with the timer and channel in its first two bytes. They were passed
  // beside the record when it was written, so the expected copy gets them here.
  expected.bytes[0] = 2;
  expected.bytes[1] = 1;
  EXPECT_EQ(reply->record, expected);
}

TEST_F(DomoticExchange, FestivitiesAndOutputStatesDecode) {
  const Reply begin = Track(REQ_LIVECONTROLMSG_WRITE_FESTIVITIES, domotic::FestivitiesBeginRequest(), 7);
  EXPECT_EQ(begin.code, 1011);
  // Puts 25 December at index 0, where the read below looks for it.
  const Reply one = Track(REQ_LIVECONTROLMSG_WRITE_FESTIVITIES, domotic::FestivityWriteRequest(0, 25, 12), 8);
  EXPECT_TRUE(domotic::DecodeTracked(one.bytes.data(), static_cast<uint16_t>(one.bytes.size()))->done);

  const Reply read = Track(REQ_LIVECONTROLMSG_READ_FESTIVITIES, domotic::FestivitiesReadRequest(), 9);
  ASSERT_EQ(read.code, 1013);
  const auto table = domotic::DecodeFestivitiesReply(read.bytes.data(), static_cast<uint16_t>(read.bytes.size()));
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->done);
  ASSERT_EQ(table->dates.size(), table->count);
  // Stops the test before dates[0] is read from an empty table.
  ASSERT_GE(table->dates.size(), 1u);
  EXPECT_EQ(table->dates[0].day, 25);
  EXPECT_EQ(table->dates[0].month, 12);

  const Reply states = Track(REQ_LIVECONTROLMSG_READ_MEMORY, domotic::OutputStatesRequest(), 10);
  ASSERT_EQ(states.code, 1020);
  const auto outputs =
      domotic::DecodeOutputStatesReply(states.bytes.data(), static_cast<uint16_t>(states.bytes.size()));
  ASSERT_TRUE(outputs);
  EXPECT_EQ(outputs->requestId, 10u);
  // The test switches no output itself, so only the upper bound is checked.
  EXPECT_LE(outputs->states.size(), 32u);
}

TEST(DomoticReplies, CountsAreClampedToThirtyTwoAndToTheReply) {
  Bytes reply(268, 0);
  reply[8] = 2;
  reply[9] = 1;
  reply[12] = 1;
  // The count byte follows the 32 entries of 8 bytes that start at 8: 8 + 32 * 8 = 264. A count of
  // 255 must still give 32 states.
  reply[264] = 255;
  auto states = domotic::DecodeOutputStatesReply(reply.data(), 268);
  ASSERT_TRUE(states);
  EXPECT_EQ(states->states.size(), 32u);
  EXPECT_EQ(states->states[0].timer, 2);
  EXPECT_TRUE(states->states[0].on);
  EXPECT_FALSE(states->states[1].on);
  reply[264] = 1;
  EXPECT_EQ(domotic::DecodeOutputStatesReply(reply.data(), 268)->states.size(), 1u);
  EXPECT_EQ(domotic::DecodeOutputStatesReply(reply.data(), 24)->states.size(), 0u);  // no count byte

  Bytes festivities(336, 0);
  // Dates take 4 bytes each from 16 on, so 336 bytes hold (336 - 16) / 4 = 80. The count of 81 is
  // reported as sent, but only 80 dates are decoded.
  EncodeLittleEndian(uint16_t{81}, festivities.data() + 12);
  const auto table = domotic::DecodeFestivitiesReply(festivities.data(), 336);
  EXPECT_EQ(table->count, 81);
  EXPECT_EQ(table->dates.size(), 80u);
  // Here the length is the limit: (24 - 16) / 4 = 2 dates.
  EXPECT_EQ(domotic::DecodeFestivitiesReply(festivities.data(), 24)->dates.size(), 2u);

  // Both lengths are too short for the 8 bytes that come before the entries.
  for (uint16_t length : {0, 7}) {
    EXPECT_FALSE(domotic::DecodeTracked(reply.data(), length));
    EXPECT_FALSE(domotic::DecodeOutputStatesReply(reply.data(), length));
  }
  // One byte short of a whole reply of 60, and below one short of 8.
  EXPECT_FALSE(domotic::DecodeWeekTimerReply(reply.data(), 59));
  EXPECT_FALSE(domotic::DecodeClockReply(reply.data(), 7));
}

TEST(DomoticReplies, MutatedRepliesNeverReadPastTheirLength) {
  // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
  std::mt19937 rng(1020);
  // One seed for each reply size. The 0x50 bytes make a festivity count of 0x5050, far above 80,
  // so the clamp is at work even before a mutation.
  const Bytes seeds[] = {Bytes(268, 1), Bytes(336, 0x50), Bytes(60, 0), Bytes(8, 0)};
  for (int i = 0; i < 2000; ++i) {
    // A copy of exactly the mutated size, so that the sanitizer sees any overrun.
    const Bytes mutated = qztest::Mutated(seeds[i % 4], rng, 8);
    const auto n = static_cast<uint16_t>(mutated.size());
    std::vector<uint8_t> exact(mutated.begin(), mutated.end());
    // Each buffer goes through all four decoders, whatever reply its seed was sized for. These two
    // results are dropped, since only the reads matter.
    domotic::DecodeClockReply(exact.data(), n);
    domotic::DecodeWeekTimerReply(exact.data(), n);
    if (auto f = domotic::DecodeFestivitiesReply(exact.data(), n)) {
      EXPECT_LE(f->dates.size(), 80u);
    }
    if (auto o = domotic::DecodeOutputStatesReply(exact.data(), n)) {
      EXPECT_LE(o->states.size(), 32u);
    }
  }
}

}  // namespace
