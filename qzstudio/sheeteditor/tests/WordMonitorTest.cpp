// The debug diagram bar's word monitor: the strict texts, the requests it puts into
// the live-control queue, its pace of one read a second and the texts it shows.
#include <gtest/gtest.h>

#include <vector>

#include "commons/records/LittleEndian.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/sheeteditor/WordMonitor.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

// One entry popped from the queue, its bytes cut to the length that was reported for it.
struct Request {
  uint16_t code = 0, sender = 0;
  std::vector<uint8_t> bytes;
};

// Stands in for the live-control subscriber, so that requests stay in its queue until a test
// drains and inspects them.
class WordMonitorQueue : public ::testing::Test {
 protected:
  // The dispatcher is shared beyond this fixture, so entries left from before are thrown away
  // first; otherwise the counts in a test could be wrong.
  void SetUp() override {
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    Drain();
  }
  void TearDown() override {
    Drain();
    GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL);
  }
  // Pops until the queue is empty and returns the requests in the order they came out. Without a
  // queue the result is empty.
  std::vector<Request> Drain() {
    std::vector<Request> all;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    Request r;
    // Pop writes through a raw pointer, so the buffer must already have the 1024 bytes that are
    // passed as its limit.
    r.bytes.assign(1024, 0);
    uint16_t length = 0;
    while (queue && queue->Pop(&r.code, &r.sender, r.bytes.data(), &length, 1024)) {
      all.push_back({r.code, r.sender, std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + length)});
    }
    return all;
  }

  // Must stay above the monitor, which takes the clock in its constructor: members are built in
  // the order of declaration.
  platform::ManualSteadyClock clock;
  WordMonitor monitor{clock};
};

TEST(WordMonitorTexts, StrictWordNumbersAndValues) {
  struct Case {
    const char* text;
    // The results of ParseWord and ParseValue for the same text; nullopt means refused.
    std::optional<uint16_t> word, value;
  };
  // Words run from 0 to 19999, values from -32768 to 65535, with negative ones stored as two's
  // complement: -1 becomes 0xFFFF. The 20-digit text exceeds 64 bits and must be refused, not
  // wrapped.
  const Case cases[] = {
      {"0", 0, 0},
      {"2000", 2000, 2000},
      {"+7", 7, 7},
      {"19999", 19999, 19999},
      {"20000", std::nullopt, 20000},
      {"65535", std::nullopt, 65535},
      {"65536", std::nullopt, std::nullopt},
      {"70000", std::nullopt, std::nullopt},
      {"-1", std::nullopt, 0xFFFF},
      {"-32768", std::nullopt, 0x8000},
      {"-32769", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {" 12", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordMonitor::ParseWord(c.text), c.word) << c.text;
    EXPECT_EQ(WordMonitor::ParseValue(c.text), c.value) << c.text;
  }
}

// A word past the controller's word table, or a value that is no 16-bit number, is
// refused with the text a property dialog gives a number out of range.
TEST_F(WordMonitorQueue, WritesTheWordOrSendsNothing) {
  struct Case {
    const char* word;
    const char* value;
    bool sent;
    const char* refusal;
  };
  // An empty field sends nothing and gives no message. The word is judged before the value, so
  // "20000" with "abc" reports the word. Range checks must precede narrowing: 20000080 cut to 16
  // bits would be 11600, a valid word.
  const Case cases[] = {
      {"80", "1", true, ""},
      {"80", "", false, ""},
      {"", "1", false, ""},
      {"80", "abc", false, "The field \"Value To Write\" (abc)\nmust be in the range -32768 to 65535"},
      {"80", "70000", false, "The field \"Value To Write\" (70000)\nmust be in the range -32768 to 65535"},
      {"x", "1", false, "The field \"Word Number\" (x)\nmust be in the range 0 to 19999"},
      {"20000080", "1", false, "The field \"Word Number\" (20000080)\nmust be in the range 0 to 19999"},
      {"20000", "abc", false, "The field \"Word Number\" (20000)\nmust be in the range 0 to 19999"},
      {"19999", "-2", true, ""},
  };
  for (const Case& c : cases) {
    // Preset to show that the call clears the text even when it has nothing to refuse.
    std::string refusal = "left over";
    EXPECT_EQ(monitor.WriteWord(c.word, c.value, &refusal), c.sent ? 1 : 0) << c.word << " " << c.value;
    EXPECT_EQ(refusal, c.refusal) << c.word << " " << c.value;
    const std::vector<Request> sent = Drain();
    // ASSERT rather than EXPECT, because sent[0] is read below.
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.word << " " << c.value;
    if (!c.sent) continue;
    EXPECT_EQ(sent[0].code, REQ_LIVECONTROLMSG_WRITE_WORDS);
    EXPECT_EQ(sent[0].sender, WordMonitor::kSubscriber);
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&sent[0].bytes[4]), 1);  // one word
    // A write holds the count at 4, the word number at 6 and the value at 8; "-2" arrives as
    // 0xFFFE.
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&sent[0].bytes[6]), *WordMonitor::ParseWord(c.word));
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&sent[0].bytes[8]), *WordMonitor::ParseValue(c.value));
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&sent[0].bytes[128]), 0xFFFF);
  }
}

TEST_F(WordMonitorQueue, PollsAtMostOnceASecond) {
  using std::chrono::milliseconds;
  // The first poll needs no waiting time.
  EXPECT_EQ(monitor.PollWord("2000"), 1);
  clock.Advance(milliseconds(999));
  // A poll refused for its pace must not restart the second, or the one a millisecond later would
  // fail.
  EXPECT_EQ(monitor.PollWord("2000"), 0);
  clock.Advance(milliseconds(1));
  EXPECT_EQ(monitor.PollWord("2000"), 1);
  clock.Advance(milliseconds(400));
  EXPECT_EQ(monitor.PollWord("2000"), 0);
  EXPECT_EQ(monitor.PollWord(""), 0);
  // Now 1400 ms after the last read, so the pace no longer refuses and the 0 below comes from the
  // word number alone.
  clock.Advance(milliseconds(1000));
  EXPECT_EQ(monitor.PollWord("20000"), 0) << "past the word table";
  const std::vector<Request> sent = Drain();
  ASSERT_EQ(sent.size(), 2u);
  for (const Request& r : sent) {
    EXPECT_EQ(r.code, REQ_LIVECONTROLMSG_READ_WORDS);
    EXPECT_EQ(r.sender, WordMonitor::kSubscriber);
    // A read has the word number at 4 and the count at 6, the reverse of a write.
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&r.bytes[4]), 2000);
    EXPECT_EQ(DecodeLittleEndian<uint16_t>(&r.bytes[6]), 1);
  }
}

TEST(WordMonitorTexts, ReadValueInTheChosenFormatAndCycles) {
  const uint8_t reply[8] = {0, 0, 0, 0, 1, 0, 0x18, 0x00};  // status, result, count, 24
  struct Case {
    uint32_t format;
    const char* text;
  };
  // The same 24 reads as +1.5 (24 / 16) in format 4 and +2.4 (24 / 10) in format 18; format 0
  // gives the same text as 1.
  const Case cases[] = {{1, "24"}, {3, "24 , 0018H"}, {4, "+1.5"}, {18, "+2.4 , 0018H"}, {0, "24"}};
  for (const Case& c : cases) EXPECT_EQ(WordMonitor::ReadValueText(reply, sizeof reply, c.format), c.text);
  // A first byte of 255 yields no text, though a value follows.
  const uint8_t failed[8] = {255, 0, 0, 0, 1, 0, 0x18, 0x00};
  EXPECT_EQ(WordMonitor::ReadValueText(failed, sizeof failed, 1), std::nullopt);
  // Seven bytes cut off the high byte of the value.
  EXPECT_EQ(WordMonitor::ReadValueText(reply, 7, 1), std::nullopt);

  EXPECT_EQ(WordMonitor::CyclesText(14, 1234), "1234 Cycles");
  EXPECT_EQ(WordMonitor::CyclesText(2, 7), "7 Cycles");
  // The first argument decides whether there is a text: 14 and 2 give one, 0xD does not.
  EXPECT_EQ(WordMonitor::CyclesText(0xD, 1234), std::nullopt);
}

}  // namespace
