// The frame check, the encoder's frames byte for byte, the receiver and the reply
// wait over a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

#include "LinkTestSupport.h"
#include "plclink/FrameCheck.h"
#include "plclink/FrameEncoder.h"
#include "plclink/FrameReceiver.h"
#include "plclink/FrameWait.h"
#include "testsupport/Mutate.h"

namespace plclink::test {
namespace {

// The length comes from strlen, so the text must hold no zero byte: the check would cover just the
// part before it.
uint16_t CheckOf(char kind, const char* text) {
  return FrameCheck::Of(kind, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

// Pins the check's results as plain numbers, so a changed table or kind fails here before the
// frame tests, which compare one calculation with another.
TEST(FrameCheckTest, TableAndKnownValues) {
  EXPECT_EQ(FrameCheck::TableEntry(1), 0x123B);
  EXPECT_EQ(FrameCheck::TableEntry(128), 0x2811);
  EXPECT_EQ(FrameCheck::TableEntry(255), 0x0E16);
  EXPECT_EQ(CheckOf('a', "123456789"), 0x31C9);
  EXPECT_EQ(CheckOf('b', "abc"), 0x8884);
  // The same "abc" gives 0x8884 under kind 'b'. A kind without a calculation of its own gives 0,
  // not an error.
  EXPECT_EQ(CheckOf('z', "abc"), 0);
}

// The request frames of the binary family, byte for byte (station 0x0102).
struct EncodedCase {
  const char* name;
  uint8_t type;
  Bytes payload;
  Bytes expected;  // without the check, which follows by the reference CRC
};

// The expected bytes show the layout: start byte 0xF7, type, length, station with its low byte
// first (0x0102 becomes 02 01), then the payload.
TEST(FrameEncoderTest, RequestFramesByteForByte) {
  const EncodedCase cases[] = {
      {"status", 0xE0, {}, {0xF7, 0xE0, 0x00, 0x02, 0x01}},
      {"connect", 0xD0, Bytes(8, 0), {0xF7, 0xD0, 0x08, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"run", 0xD1, {'R', 0, 0, 0}, {0xF7, 0xD1, 0x04, 0x02, 0x01, 'R', 0, 0, 0}},
      {"read data", 0xB1, {0x80, 0x10, 0x00, 0x20, 0x00}, {0xF7, 0xB1, 0x05, 0x02, 0x01, 0x80, 0x10, 0x00, 0x20, 0x00}},
  };
  for (const EncodedCase& c : cases) {
    FrameEncoder frame;
    // The length field is one byte here, so a payload in this table must stay below 256 bytes or
    // the cast would cut its size.
    frame.ShortHeader('a', c.type, static_cast<uint8_t>(c.payload.size()), 0x0102);
    frame.PutBytes(c.payload.data(), c.payload.size());
    // The check has to come last, because it covers what was put before it, the 0xF7 included: the
    // reference runs over the whole expected list.
    frame.PutCheck();
    Bytes expected = c.expected;
    AppendWord(expected, ReferenceCrc(c.expected));
    EXPECT_EQ(Bytes(frame.Data(), frame.Data() + frame.Size()), expected) << c.name;
  }
}

// Once the 1023 bytes are in, PutByte answers 0 and Size stays at 1024. The second refused byte
// shows that a refusal leaves the size alone, however often it is repeated.
TEST(FrameEncoderTest, BufferHoldsOneByteLessThanItsSize) {
  FrameEncoder frame;
  frame.Begin('a');
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(frame.PutByte(1), 1);
  EXPECT_EQ(frame.PutByte(1), 0);
  EXPECT_EQ(frame.Size(), 1024u);
  EXPECT_EQ(frame.PutByte(1), 0);
  EXPECT_EQ(frame.Size(), 1024u);
}

// Feeds bytes; the types of the frames completed, in order.
std::vector<uint8_t> FeedAll(FrameReceiver& r, const Bytes& bytes) {
  // Feed returns the type with the byte that completes a frame and 0 for the others, so the list
  // holds one entry per completed frame. The receiver keeps the last frame's fields, which the
  // tests read after this call.
  std::vector<uint8_t> types;
  for (uint8_t b : bytes) {
    if (const uint8_t t = r.Feed(b)) types.push_back(t);
  }
  return types;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(FrameReceiverTest, RecognisesFramesByTheirLayout) {
  Bytes data200(200);
  // The values run from 0 to 199, so the start byte 0xF7 does not occur inside the data.
  for (std::size_t i = 0; i < data200.size(); ++i) data200[i] = static_cast<uint8_t>(i);
  // Each text ends with the last byte of its last frame: the receiver must complete
  // exactly there (an 0xA2 after nine bytes, a frame without data after seven).
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<uint8_t> types;
  } cases[] = {
      {"stray bytes before the start", Concat({{0x00, 0x41, 0xFE}, MakeFrame(0xE0, 3, {'R', 1, 2, 3, 4})}), {0xE0}},
      {"long form of 200", LongFrame(0xB1, 3, data200), {0xB1}},
      {"0xA2 complete after nine bytes", BlockReply(0xA2, 3, 0x0203), {0xA2}},
      {"0xA0 without data", MakeFrame(0xA0, 3, {}), {0xA0}},
      {"data frame of length 0", MakeFrame(0xCA, 3, {}), {0xCA}},
      {"two frames back to back", Concat({MakeFrame(0xA6, 3, {}), MakeFrame(0xD1, 3, {'S', 0, 0, 0})}), {0xA6, 0xD1}},
  };
  for (const Case& c : cases) {
    FrameReceiver r;
    std::vector<uint8_t> types;
    // Counts the bytes fed up to the last completion. In the first case that is 3 stray bytes plus
    // a frame of 7 + 5 bytes, so 15, the full length of the text. A smaller number means the
    // receiver finished early; 0 means it never finished.
    std::size_t completedAt = 0;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      if (const uint8_t t = r.Feed(c.bytes[i])) {
        types.push_back(t);
        completedAt = i + 1;
      }
    }
    EXPECT_EQ(types, c.types) << c.name;
    EXPECT_EQ(completedAt, c.bytes.size()) << c.name;
    // These two look at the last frame of the text. In the back-to-back case they also show that
    // the first frame left nothing behind in the receiver, which is not reset in between.
    EXPECT_TRUE(r.CheckMatches()) << c.name;
    EXPECT_EQ(r.Station(), 3) << c.name;
  }
}

TEST(FrameReceiverTest, LongFormKeepsItsEscapeAndDataAtOffsetFive) {
  Bytes data(200, 0x11);
  // A first byte unlike the other 199 makes a data start that is off by one visible.
  data[0] = 0xAB;
  FrameReceiver r;
  ASSERT_EQ(FeedAll(r, LongFrame(0xB1, 9, data)), std::vector<uint8_t>{0xB1});
  // The length byte keeps the escape value 0xFF, so the real length has to be taken from
  // AnnouncedLength. On the wire the station of a long frame stands at offset 5, so the receiver's
  // buffer is not a plain copy of the line.
  EXPECT_EQ(r.LengthByte(), 0xFF);
  EXPECT_EQ(r.AnnouncedLength(), 200);
  EXPECT_EQ(r.Buffer()[FrameReceiver::kDataOffset], 0xAB);
  EXPECT_EQ(r.StoredData(), 200u);
}

TEST(FrameReceiverTest, BlockNumberComesFromTheSecondWord) {
  // The station is 1 and the two bytes of 0x0304 differ, so neither a mix-up with the station nor
  // swapped bytes could pass.
  FrameReceiver r;
  ASSERT_EQ(FeedAll(r, BlockReply(0xA3, 1, 0x0304)), std::vector<uint8_t>{0xA3});
  EXPECT_EQ(r.SecondWord(), 0x0304);
}

TEST(FrameReceiverTest, WrongCheckIsReportedNotHidden) {
  Bytes f = MakeFrame(0xE0, 1, {'S', 0, 0, 0, 0});
  // Flips one bit in the last check byte. Feed still returns the type of such a frame, so code
  // that uses the receiver must ask CheckMatches before it trusts the content.
  f.back() ^= 1;
  FrameReceiver r;
  ASSERT_EQ(FeedAll(r, f), std::vector<uint8_t>{0xE0});
  EXPECT_FALSE(r.CheckMatches());
}

TEST(FrameReceiverTest, FrameLongerThanTheBufferIsMarkedAndReadsStayInside) {
  FrameReceiver r;
  ASSERT_EQ(FeedAll(r, LongFrame(0xF4, 1, Bytes(3000, 0x22))), std::vector<uint8_t>{0xF4});
  EXPECT_TRUE(r.Overflowed());
  EXPECT_LE(r.StoredData(), FrameReceiver::kMaxData);
  // An index past the stored data reads as 0.
  EXPECT_EQ(r.Data(5000), 0);
  // The long starts at the last byte the buffer can hold: that byte gives 0x22 as the low part,
  // and the bytes beyond it count as 0.
  EXPECT_EQ(r.DataLong(FrameReceiver::kMaxData - 1), 0x22u);
}

TEST(FrameReceiverTest, MutatedFramesNeverReadPastTheStoredData) {
  // A fixed seed gives the same mutations on every run, so a failure can be repeated.
  std::mt19937 rng(27);
  const Bytes frames[] = {MakeFrame(0xE0, 1, {'R', 1, 2, 3, 4}), LongFrame(0xB1, 2, Bytes(300, 7)),
                          BlockReply(0xA2, 1, 4), MakeFrame(0xA0, 1, {})};
  for (int i = 0; i < 4000; ++i) {
    const Bytes bytes = qztest::Mutated(frames[i % 4], rng, 6);
    // A new receiver for each round keeps a half-read frame from one mutation out of the next.
    FrameReceiver r;
    for (uint8_t b : bytes) {
      if (r.Feed(b) == 0) continue;
      // The stored count has two limits: the length the frame announced, which a mutation may have
      // changed, and the room in the buffer.
      ASSERT_LE(r.StoredData(), r.AnnouncedLength());
      ASSERT_LE(r.StoredData(), FrameReceiver::kMaxData);
      uint8_t copy[FrameReceiver::kMaxData];
      ASSERT_EQ(r.CopyData(0, copy, sizeof copy), r.StoredData());
      // A frame that still carries a right check is the original one.
      if (r.CheckMatches() && r.Type() == frames[i % 4][1] && !r.Overflowed()) {
        // The station's low byte is at offset 5 in the long form, after the escape and the real
        // length, and at offset 3 in the short form. The four stations are below 256, so one byte
        // is enough to compare.
        EXPECT_EQ(r.Station(), frames[i % 4][r.LengthByte() == 0xFF ? 5 : 3]);
      }
    }
  }
}

TEST(FrameWaitTest, DropsAFrameWithAWrongCheckAndWaitsOn) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  Bytes bad = MakeFrame(0xE0, 1, {'S', 0, 0, 0, 0});
  // Offset 6 is the second data byte. Type and length stay intact, so the frame completes normally
  // and just its check is wrong.
  bad[6] ^= 0x10;
  l.wire->Send(Concat({bad, MakeFrame(0xE0, 1, {'R', 0, 0, 0, 0})}));
  uint32_t rejected = 0;
  EXPECT_EQ(WaitReply(l.link->channels, l.link->receiver, 0, 1000, 200, &rejected), 0xE0);
  // The bad frame carries 'S' and the good one 'R', which shows whose data the receiver holds
  // after the wait.
  EXPECT_EQ(l.link->receiver.Data(0), 'R');
  EXPECT_EQ(rejected, 1u);
}

TEST(FrameWaitTest, DrainDiscardsWhatWaitsAndResetsTheReceiver) {
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  // The start of a frame that announces five data bytes and then stops. Without a reset the
  // receiver would take the next frame's bytes for the missing rest.
  l.wire->Send({0xF7, 0xE0, 0x05});
  // The drain must not begin before these bytes are there, or it would find nothing to discard and
  // they would arrive afterwards.
  ASSERT_TRUE(l.InputArrived());
  DrainInput(l.link->channels, l.link->receiver, 0, 100, 100, true);
  EXPECT_FALSE(l.link->channels.HasInput(0));
  l.wire->Send(MakeFrame(0xA6, 1, {}));
  EXPECT_EQ(WaitReply(l.link->channels, l.link->receiver, 0, 1000, 200), 0xA6);
}

}  // namespace
}  // namespace plclink::test
