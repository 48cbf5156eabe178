// The MODBUS wake-up exchange and the attention tests of the ASCII family against a
// peer on a pseudo-terminal that answers or stays silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "LinkTestSupport.h"
#include "plclink/AsciiCommands.h"
#include "plclink/Crc16Table.h"
#include "plclink/LinkStubs.h"
#include "plclink/ModbusMaster.h"
#include "plclink/ModbusWakeUp.h"
#include "qzlang/MessageCodes.h"

namespace plclink::test {
namespace {

using Clock = std::chrono::steady_clock;

// How long the peer waits for a request the link is about to send: it goes on as
// soon as the request is there, so only a link that never sends waits this long.
constexpr int kAWhile = 10000;

uint16_t Reserved(const tagPLCLINK& r) {
  uint16_t v = 0;
  std::memcpy(&v, r.reserved1, sizeof v);
  return v;
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class WakeUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l = LinkOnWire::Make(Over::Pty);
    ASSERT_TRUE(l.link->channels.Serial().IsOpen());
    r.station = 1;
  }
  LinkOnWire l;
  tagPLCLINK r{};
};

// The identity request, a reply wait of 500 ms counted from the wait's own start,
// the wake value once it ran out, then 100 ms before the rate is set back. The
// times are the link's own deadlines, not guesses of how long a thread takes.
TEST_F(WakeUpTest, SilentControllerGetsTheWakeValue) {
  const Bytes identity = {0x01, 0x03, 0xFF, 0xFF, 0x00, 0x01, 0x84, 0x2E};
  const Bytes wake = WithModbusCrc({0x01, 0x06, 0xFE, 0x00, kModbusWakeValue >> 8, kModbusWakeValue & 0xFF});
  Bytes seen;
  Clock::time_point wakeSeen;
  std::thread peer([&] {  // the two requests, however the reads cut them
    while (seen.size() < 16) {
      const Bytes got = l.wire->Receive(kAWhile);
      if (got.empty()) break;
      seen.insert(seen.end(), got.begin(), got.end());
    }
    wakeSeen = Clock::now();
  });
  const auto start = Clock::now();
  EXPECT_EQ(ModbusWakeUp(*l.link, 0, r, nullptr), 0);
  const auto end = Clock::now();
  peer.join();
  ASSERT_EQ(seen.size(), 16u);
  EXPECT_EQ(Bytes(seen.begin(), seen.begin() + 8), identity);
  EXPECT_EQ(Bytes(seen.begin() + 8, seen.end()), wake);
  const TimeBase& time = l.link->time;
  const auto replyWaitEnd = time.Deadline(ModbusMaster::kReplySlot);
  const auto afterWakeEnd = time.Deadline(0);
  EXPECT_GE(replyWaitEnd - start, std::chrono::milliseconds(500));
  EXPECT_LT(replyWaitEnd - start, std::chrono::milliseconds(1500)) << "no longer reply wait";
  EXPECT_GE(wakeSeen, replyWaitEnd) << "the wake value goes out once the reply wait ran out";
  EXPECT_GE(afterWakeEnd - replyWaitEnd, std::chrono::milliseconds(100));
  EXPECT_GE(end, afterWakeEnd);
  EXPECT_EQ(l.link->channels.Serial().Baud(), 115200u);
  EXPECT_EQ(Reserved(r), 0);
}

struct IdentityCase {
  const char* name;
  Bytes reply;
  int result;
  uint16_t reserved;
};

TEST_F(WakeUpTest, IdentityReplies) {
  const IdentityCase cases[] = {
      {"identification code", WithModbusCrc({0x01, 0x03, 0x02, kModbusIdentityCode >> 8, kModbusIdentityCode & 0xFF}),
       0, kModbusIdentityCode},
      {"another value", WithModbusCrc({0x01, 0x03, 0x02, 0x12, 0x34}), codes::kIdentityMismatch, 0x1234},
      {"exception reply", WithModbusCrc({0x01, 0x83, 0x02}), codes::kIdentityMismatch, 0},
      {"other station", WithModbusCrc({0x02, 0x03, 0x02, kModbusIdentityCode >> 8, kModbusIdentityCode & 0xFF}),
       codes::kIdentityMismatch, 0},
  };
  // A peer that the host let answer only after the link's reply wait had run out is
  // no controller that stayed silent: the case is tried again.
  constexpr int kTries = 5;
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int tries = 1;; ++tries) {
      Clock::time_point sent = Clock::time_point::max();
      std::thread peer([&] {
        if (l.wire->Receive(kAWhile).size() != 8) return;
        sent = Clock::now();
        l.wire->Send(c.reply);
      });
      const int result = ModbusReadIdentity(*l.link, 0, r);
      peer.join();
      if (result == codes::kNoAnswer && sent >= l.link->time.Deadline(ModbusMaster::kReplySlot) && tries < kTries)
        continue;
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(Reserved(r), c.reserved);
      break;
    }
  }
}

TEST_F(WakeUpTest, AwakeControllerGetsNoWakeValue) {
  std::thread peer([&] {
    if (l.wire->Receive(kAWhile).size() == 8) {
      l.wire->Send(WithModbusCrc({0x01, 0x03, 0x02, kModbusIdentityCode >> 8, kModbusIdentityCode & 0xFF}));
    }
  });
  EXPECT_EQ(ModbusWakeUp(*l.link, 0, r, nullptr), 0);
  peer.join();
  EXPECT_TRUE(l.wire->Receive(50).empty());
  EXPECT_EQ(Reserved(r), kModbusIdentityCode);
}

TEST_F(WakeUpTest, AttentionTestAlwaysTriesThreeTimes) {
  Link& link = *l.link;
  link.dialogs.ShowProgress();
  int sent = 0;
  std::thread peer([&] {
    for (Bytes got = l.wire->Receive(1000); !got.empty(); got = l.wire->Receive(1000)) {
      const std::string text = Text(got);
      for (std::size_t at = text.find("*ATN#ESC3"); at != std::string::npos; at = text.find("*ATN#ESC3", at + 1)) {
        ++sent;
        l.wire->Send({'*', 'A', 'C', 'K', '#', 'E', 'S', 'C', '0', '0', '0', '0', '1', ',', '3', '\n'});
      }
    }
  });
  EXPECT_EQ(AsciiTestConnection(link, true), 1);
  peer.join();
  EXPECT_EQ(sent, 3);
  const auto lines = link.dialogs.Recorder().Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "progress Trying to connect PLC (Try#3) 0"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "progress CAN'T TALK WITH PLC 0"), 0);
}

TEST_F(WakeUpTest, AttentionTestAnswersOneWhenBrokenOff) {
  Link& link = *l.link;
  link.dialogs.ShowProgress();
  link.time.SetBreak(1);
  EXPECT_EQ(AsciiTestConnection(link, true), 1);
  EXPECT_EQ(Text(l.wire->Receive(500)), "*ATN#ESC3*ATN#ESC3*ATN#ESC3");
  const auto lines = link.dialogs.Recorder().Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "progress *** User break *** 0"), 3);
}

TEST_F(WakeUpTest, SingleConnectionAttempt) {
  Link& link = *l.link;
  r.station = 42;
  // A silent peer: one try, no gateway parameters, false.
  EXPECT_FALSE(AsciiConnectOnce(link, 0, r, nullptr, true));
  EXPECT_EQ(Text(l.wire->Receive(200)), "*ATN#ESC00042,1");
  auto lines = link.dialogs.Recorder().Lines();
  EXPECT_EQ(lines.back(), "progress CAN'T TALK WITH PLC 0");

  std::thread peer([&] {
    if (!l.wire->Receive(kAWhile).empty())
      l.wire->Send({'*', 'A', 'C', 'K', '#', 'E', 'S', 'C', '0', '0', '0', '4', '2', ',', '1', '\n'});
  });
  l.wire->Send({0x11, 0x22});  // stale input is drained first
  ASSERT_TRUE(l.InputArrived());
  EXPECT_TRUE(AsciiConnectOnce(link, 0, r, nullptr, true));
  peer.join();
  lines = link.dialogs.Recorder().Lines();
  EXPECT_EQ(lines.back(), "progress Connected... 0");
}

TEST_F(WakeUpTest, EmptyLetterOperationsSendNothing) {
  for (char device : {'D', 'E', 'F', 'G', 'X'}) {
    r.device = device;
    EXPECT_EQ(EmptyLetterOperation(r, nullptr), 0);
  }
  EXPECT_TRUE(l.wire->Receive(50).empty());
}

}  // namespace
}  // namespace plclink::test
