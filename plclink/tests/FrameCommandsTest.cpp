// The binary family's requests against a scripted controller on a pseudo-terminal:
// how each command treats a missing, foreign, short or oversized reply.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>

#include "ScriptedController.h"
#include "plclink/CommandTable.h"
#include "plclink/FrameCommands.h"
#include "qzlang/MessageCodes.h"

namespace plclink::test {
namespace {

// A packed field by value (no reference to an unaligned member).
template <class T>
T Copy(T value) {
  return value;
}

constexpr uint16_t kFrameStation = 2;

// Answers each request type with the frames of `replies` (none when missing) and
// records the requests.
class Responder {
 public:
  // The thread starts in this initialiser and uses the other members at once, which is why thread_
  // is declared last: members are built in order of declaration.
  explicit Responder(Wire& wire) : wire_(wire), thread_([this] { Run(); }) {}
  // Joins before any member is destroyed, since Run() still uses the wire, the map and the mutex.
  // Run() sees the flag after its current pass, whose wait for input is at most 5 ms.
  ~Responder() {
    stop_.store(true);
    thread_.join();
  }
  // The frame stays in force for every later request of this type until another call replaces it,
  // so a test can change the controller's behaviour between two sends.
  void Answer(uint8_t type, Bytes frame) {
    std::lock_guard lock(mutex_);
    replies_[type] = std::move(frame);
  }
  // Hands out a copy made under the lock, because the thread may append to the list at any moment.
  std::vector<ReceivedFrame> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Run() {
    // Kept across passes, so a request that arrives in two reads can still be put together.
    Bytes pending;
    while (!stop_.load()) {
      const Bytes got = wire_.Receive(5);
      pending.insert(pending.end(), got.begin(), got.end());
      for (const ReceivedFrame& f : SplitFrames(pending)) {
        std::lock_guard lock(mutex_);
        // Recorded before the reply goes out: once a command has returned with its reply,
        // Requests() already contains its request, and a count taken then is reliable.
        requests_.push_back(f);
        const auto it = replies_.find(f.type);
        if (it != replies_.end()) wire_.Send(it->second);
      }
    }
  }

  Wire& wire_;
  std::mutex mutex_;
  std::map<uint8_t, Bytes> replies_;
  std::vector<ReceivedFrame> requests_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class FrameCommandsTest : public ::testing::Test {
 protected:
  tagPLCLINK Request(uint8_t command) {
    tagPLCLINK r{};
    r.command = command;
    r.device = 'F';
    r.station = kFrameStation;
    return r;
  }
  int Send(tagPLCLINK& r) { return RunCommand(*l.link, r, nullptr); }

  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  // Declared after the link and its wire, so it is destroyed first and its thread has ended before
  // the wire goes.
  Responder peer{*l.wire};
};

TEST_F(FrameCommandsTest, WriteWordsReportsTheFrameResult) {
  // Room for 63 words each, so that even the count refused at the end stays inside both arrays.
  uint16_t values[63] = {}, masks[63] = {};
  tagPLCLINK r = Request(19);
  r.buffer = values;
  r.buffer2 = masks;
  r.count = 2;
  // No answer is set yet, so the request runs into the missing reply; the next answer has a
  // foreign type, and only the third has the type of the request.
  EXPECT_EQ(Send(r), codes::kNoReply);
  peer.Answer(0xC5, MakeFrame(0xE0, kFrameStation, {1}));
  EXPECT_EQ(Send(r), codes::kUnexpectedType);
  peer.Answer(0xC5, MakeFrame(0xC5, kFrameStation, {0}));
  EXPECT_EQ(Send(r), 0);
  const std::size_t sent = peer.Requests().size();
  r.count = 63;
  EXPECT_EQ(Send(r), codes::kRequestTooLong) << "the length byte would wrap";
  EXPECT_EQ(peer.Requests().size(), sent) << "nothing is sent";
}

TEST_F(FrameCommandsTest, ReadWordsReportsTheFrameResult) {
  uint8_t buffer[300];
  // The fill value shows which bytes a command wrote: 0xAB left in place means untouched.
  std::memset(buffer, 0xAB, sizeof buffer);
  tagPLCLINK r = Request(21);
  r.count = 2;
  r.buffer = buffer;
  EXPECT_EQ(Send(r), codes::kWordsReplyFailed);
  EXPECT_EQ(buffer[0], 0xAB) << "a missing reply leaves the buffer";
  peer.Answer(0xC6, LongFrame(0xC6, kFrameStation, Bytes(300, 1)));
  EXPECT_EQ(Send(r), codes::kWordsReplyFailed);
  EXPECT_EQ(buffer[255], 0);
  EXPECT_EQ(buffer[256], 0xAB) << "only the 256-byte area is zeroed";
  // The payload starts with the word count 2, low byte first, which isn't stored. The words 0x1234
  // and 0x5678 follow and land in the buffer in wire order, so buffer[0] is 0x34 and buffer[3] is
  // 0x56.
  peer.Answer(0xC6, MakeFrame(0xC6, kFrameStation, {2, 0, 0x34, 0x12, 0x78, 0x56}));
  EXPECT_EQ(Send(r), 0);
  EXPECT_EQ(buffer[0], 0x34);
  EXPECT_EQ(buffer[3], 0x56);
}

TEST_F(FrameCommandsTest, RepliesAreCutToTheCallersArea) {
  Bytes info(200);
  // Byte i holds i + 1, so a stored value tells its place in the reply: the first two bytes, 1 and
  // 2, read low byte first as 0x0201.
  for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<uint8_t>(i + 1);
  peer.Answer(0xCA, MakeFrame(0xCA, kFrameStation, info));
  tagPLCLINK version = Request(25);
  EXPECT_EQ(Send(version), 0);
  EXPECT_EQ(Copy(version.status.view.firmwareVersion), 0x0201);

  uint8_t area[20];
  std::memset(area, 0xEE, sizeof area);
  tagPLCLINK block = Request(27);
  block.buffer = area;
  // The reply has 200 bytes but the caller offers 16: byte 15 holds 16, the last one copied, and
  // byte 16 keeps its fill.
  block.bufferSize = 16;
  EXPECT_EQ(Send(block), 0);
  EXPECT_EQ(area[15], 16);
  EXPECT_EQ(area[16], 0xEE);

  Bytes map = {0, 0, 0, 0, 'O', 0, 4, 4, 0, 0};
  // Each byte packs three values: for i = 4 it is 0x80 | 0x20 | 5 = 0xA5, and the entry checked
  // below holds 4, 5 and 1 in separate bytes.
  for (int i = 0; i < 16; ++i) map.push_back(static_cast<uint8_t>(0x80 | (i << 3) | 5));
  peer.Answer(0xBB, MakeFrame(0xBB, kFrameStation, map));
  uint8_t entries[6 * kIoMapEntrySize];
  std::memset(entries, 0xEE, sizeof entries);
  tagPLCLINK io = Request(41);
  io.buffer = entries;
  // Room for five entries is declared though sixteen arrive; the array has a sixth only to show
  // that nothing is written there. The count returned is that of the entries stored.
  io.bufferSize = 5 * kIoMapEntrySize;
  EXPECT_EQ(Send(io), 0);
  EXPECT_EQ(Copy(io.count), 5);
  EXPECT_EQ(entries[4 * kIoMapEntrySize], 4);
  EXPECT_EQ(entries[4 * kIoMapEntrySize + 1], 5);
  EXPECT_EQ(entries[4 * kIoMapEntrySize + 4], 1);
  EXPECT_EQ(entries[5 * kIoMapEntrySize], 0xEE) << "entries stay inside the caller's area";
}

TEST_F(FrameCommandsTest, FestivityCountIsClampedToTheEntriesStored) {
  // The header claims 90 entries but only three pairs of bytes follow, so the count stored in
  // list[4] must be 3 and the fourth entry stays untouched.
  Bytes reply = {0, 0, 0, 0, 'F', 0, 0, 90, 0};
  for (int i = 0; i < 3; ++i) reply.insert(reply.end(), {static_cast<uint8_t>(i + 1), 12});
  peer.Answer(0xBB, MakeFrame(0xBB, kFrameStation, reply));
  std::vector<uint8_t> list(kFestivityHeaderSize + kMaxFestivities * kFestivityEntrySize, 0xEE);
  tagPLCLINK r = Request(37);
  r.buffer = list.data();
  EXPECT_EQ(Send(r), 0);
  EXPECT_EQ(list[4], 3);
  EXPECT_EQ(list[kFestivityHeaderSize + 2 * kFestivityEntrySize + 2], 3);
  EXPECT_EQ(list[kFestivityHeaderSize + 3 * kFestivityEntrySize], 0xEE);

  // The list really holds 62 entries, so the count in byte 4 never points past its end and the
  // refusal comes from the length of the request alone.
  std::vector<uint8_t> many(kFestivityHeaderSize + 62 * kFestivityEntrySize, 0);
  many[4] = 62;
  tagPLCLINK write = Request(36);
  write.buffer = many.data();
  EXPECT_EQ(Send(write), codes::kRequestTooLong);
  many[0] = 1;
  many[4] = 2;
  EXPECT_EQ(Send(write), codes::kRequestTooLong) << "two entries with words pass 254 bytes";
}

TEST_F(FrameCommandsTest, ReadDataBlockChecksTheCallersCapacity) {
  // The first four bytes, 1 to 4, become readTag 0x04030201 and the other sixteen go to the
  // buffer, from 5 up to 20.
  Bytes data(20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
  peer.Answer(0xB1, MakeFrame(0xB1, kFrameStation, data));
  uint8_t buffer[20];
  std::memset(buffer, 0xEE, sizeof buffer);
  tagPLCLINK r = Request(13);
  r.buffer = buffer;
  // Sixteen bytes would hold the data behind the tag, yet the reply is refused: the capacity is
  // compared with the whole payload of 20, tag included, and dataLength counts it too. The refused
  // call leaves the buffer zeroed.
  r.bufferSize = 16;
  EXPECT_EQ(Send(r), codes::kReplyTooLong);
  EXPECT_EQ(Copy(r.dataLength), 0);
  EXPECT_EQ(buffer[15], 0);
  r.bufferSize = 20;
  EXPECT_EQ(Send(r), 0);
  EXPECT_EQ(Copy(r.readTag), 0x04030201u);
  EXPECT_EQ(Copy(r.dataLength), 20);
  EXPECT_EQ(buffer[0], 5);
  EXPECT_EQ(buffer[15], 20);
}

TEST_F(FrameCommandsTest, StatusTimeOutLeavesTheBlock) {
  tagPLCLINK r = Request(17);
  // A marker that the command must not clear when no reply comes.
  r.status.view.statusChar = 'Q';
  EXPECT_EQ(Send(r), codes::kNoAnswer);
  EXPECT_EQ(r.status.view.statusChar, 'Q');
  peer.Answer(0xE0, MakeFrame(0xE0, kFrameStation, {'R', 1, 2, 3, 4}));
  EXPECT_EQ(Send(r), 0);
  EXPECT_EQ(r.status.view.statusChar, 'R');
  EXPECT_EQ(r.status.view.status4, 4);
}

TEST_F(FrameCommandsTest, ConnectTwiceAndDisconnectLeavesTheBreakSet) {
  peer.Answer(0xD0, MakeFrame(0xD0, kFrameStation, {0}));
  tagPLCLINK connect = Request(4);
  EXPECT_EQ(Send(connect), 0);
  const std::size_t sent = peer.Requests().size();
  EXPECT_EQ(Send(connect), codes::kAlreadyConnected);
  EXPECT_EQ(peer.Requests().size(), sent);
  tagPLCLINK disconnect = Request(5);
  EXPECT_EQ(Send(disconnect), 0);
  EXPECT_TRUE(l.link->time.BreakSet());
  tagPLCLINK again = Request(5);
  // Disconnecting a link that is already disconnected is no error.
  EXPECT_EQ(Send(again), 0);
}

}  // namespace
}  // namespace plclink::test
