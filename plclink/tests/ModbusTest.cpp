// The MODBUS RTU master: its CRC table, requests and reply receiver, against a peer
// on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "LinkTestSupport.h"
#include "plclink/Crc16Table.h"
#include "plclink/ModbusMaster.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink::test {
namespace {

TEST(Crc16TableTest, ModbusCheckValueAndBothFormsAgree) {
  const std::string check = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(check.data());
  Crc16Table table;
  // A table that was never built explicitly already holds the MODBUS form; 0x4B37 is the published
  // check value of that CRC for these nine digits.
  EXPECT_EQ(table.Block(bytes, check.size()), 0x4B37);
  EXPECT_EQ(Crc16Bitwise(bytes, check.size(), Crc16Table::kModbusConstant), 0x4B37);

  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    // Lengths run from 1 to 40 bytes; the empty block isn't covered.
    Bytes data(rng() % 40 + 1);
    for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
    ASSERT_EQ(table.Block(data.data(), data.size()), Crc16Bitwise(data.data(), data.size(), 0xA001));
  }
}

TEST(Crc16TableTest, MsbFormAndUnknownForm) {
  Crc16Table table;
  table.Build(0x1021, Crc16Table::kMsbFirst);
  // Entry 1 starts as 0x0100 and is shifted left eight times; only the last shift carries a bit
  // out, so the result is the polynomial itself.
  EXPECT_EQ(table.Entry(1), 0x1021);
  EXPECT_EQ(table.Entry(0x80), 0x9188);
  // Form 2 is unknown and must leave the table as it was: a rebuild with the low bit first would
  // make entry 1 0xC0C1, the second value in the listing below.
  table.Build(0xA001, 2);
  EXPECT_EQ(table.Entry(1), 0x1021);
}

TEST(Crc16TableTest, AssemblerAndCWriters) {
  Crc16Table table;
  qztest::TempFile asmFile("crc.asm");
  qztest::TempFile cFile("crc.c");
  ASSERT_TRUE(table.WriteAsm(asmFile.path()));
  ASSERT_TRUE(table.WriteC(cFile.path()));
  const std::string asmText = qztest::ReadWholeFile(asmFile.path());
  const std::string cText = qztest::ReadWholeFile(cFile.path());
  // The extra leading zero is needed in assembler, where a number starting with a letter would be
  // read as a name.
  const std::string asmStart = "__crc_table:\n\tdw 00000H,0C0C1H,0C181H,00140H,0C301H,003C0H,00280H,0C241H\n";
  const std::string cStart = "WORD Table[]={\n\t0x00000,0x0C0C1,0x0C181,0x00140,0x0C301,0x003C0,0x00280,0x0C241,\n";
  EXPECT_EQ(asmText.substr(0, asmStart.size()), asmStart);
  EXPECT_EQ(cText.substr(0, cStart.size()), cStart);
  EXPECT_EQ(cText.substr(cText.size() - 12), ",0x04040\n};\n");  // no comma after the last entry
  // One line for the label and 256 / 8 = 32 rows of eight entries.
  EXPECT_EQ(std::count(asmText.begin(), asmText.end(), '\n'), 33);
  EXPECT_FALSE(table.WriteC(asmFile.folder() + "missing/crc.c"));
}

class ModbusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l = LinkOnWire::Make(Over::Pty);
    // A fatal failure in SetUp() keeps the test body from running, so no test waits on a port that
    // isn't open.
    ASSERT_TRUE(l.link->channels.Serial().IsOpen());
  }
  ModbusMaster& Master() { return l.link->modbus; }
  LinkOnWire l;
};

TEST_F(ModbusTest, RequestsOnTheWire) {
  Master().ReadRegisters(1, 0x10, 2);
  // Register address and count go out high byte first, the CRC low byte first.
  EXPECT_EQ(l.wire->Receive(1000), (Bytes{0x01, 0x03, 0x00, 0x10, 0x00, 0x02, 0xC5, 0xCE}));
  Master().ReadCoils(0x11, 0x13, 0x25);
  EXPECT_EQ(l.wire->Receive(1000), WithModbusCrc({0x11, 0x01, 0x00, 0x13, 0x00, 0x25}));
  // Other function codes carry no count.
  Master().BuildRequest(ModbusMaster::kWithCount, 1, 6, 0x0102, 9);
  // The count 9 is passed but not sent: four bytes and the CRC are the whole request.
  EXPECT_EQ(l.wire->Receive(1000), WithModbusCrc({0x01, 0x06, 0x01, 0x02}));
}

struct ReplyCase {
  const char* name;
  Bytes reply;
  ModbusMaster::Outcome outcome;
  Bytes data;
  uint8_t exception;
};

TEST_F(ModbusTest, RepliesEvaluatedForStationOne) {
  using O = ModbusMaster::Outcome;
  Bytes badCrc = WithModbusCrc({0x01, 0x03, 0x02, 0xAB, 0xCD});
  // One flipped bit in the last CRC byte; station, function and data stay valid, so only the CRC
  // can cause the drop.
  badCrc.back() ^= 0x01;
  const ReplyCase cases[] = {
      {"good read reply",
       WithModbusCrc({0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78}),
       O::Data,
       {0x12, 0x34, 0x56, 0x78},
       0},
      {"another station is dropped", WithModbusCrc({0x02, 0x03, 0x02, 0x11, 0x22}), O::Dropped, {}, 0},
      {"station 0 is taken", WithModbusCrc({0x00, 0x01, 0x01, 0x05}), O::Data, {0x05}, 0},
      {"exception reply", WithModbusCrc({0x01, 0x83, 0x02}), O::Exception, {}, 2},
      {"write echo yields nothing", WithModbusCrc({0x01, 0x06, 0xFE, 0x00, 0x12, 0x34}), O::Other, {}, 0},
      {"bad CRC", badCrc, O::Dropped, {}, 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the previous case, whose outcome or data could otherwise satisfy the checks of this
    // one.
    Master().ResetReceiver();
    l.wire->Send(c.reply);
    // False means that a reply ended the wait, true that time ran out. A dropped reply ends it
    // too, so LastOutcome() has to be asked before the data are used.
    ASSERT_FALSE(Master().WaitReply(1, 1500));
    EXPECT_EQ(Master().LastOutcome(), c.outcome);
    if (c.outcome == O::Dropped) continue;
    if (c.outcome == O::Exception) {
      EXPECT_EQ(Master().ExceptionCode(), c.exception);
    }
    if (c.outcome == O::Other) continue;
    EXPECT_EQ(Bytes(Master().Data(), Master().Data() + Master().DataCount()), c.data);
  }
}

TEST_F(ModbusTest, HalfAReplyIsDroppedAfterSilence) {
  const Bytes good = WithModbusCrc({0x01, 0x03, 0x02, 0x0A, 0x0B});
  // Four of the seven bytes: the data and CRC are incomplete. If they stayed in the receiver, the
  // full reply sent later would be appended to them and fail.
  l.wire->Send(Bytes(good.begin(), good.begin() + 4));
  EXPECT_TRUE(Master().WaitReply(1, 600));  // the rest never comes
  l.wire->Send(good);
  ASSERT_FALSE(Master().WaitReply(1, 1500));
  EXPECT_EQ(Master().LastOutcome(), ModbusMaster::Outcome::Data);
  EXPECT_EQ(Bytes(Master().Data(), Master().Data() + Master().DataCount()), (Bytes{0x0A, 0x0B}));
}

TEST_F(ModbusTest, ReadAndWaitTimesOutAndTakesAReply) {
  EXPECT_EQ(Master().ReadRegistersAndWait(1, 0x10, 1), 1);
  // Takes the unanswered request off the wire, or the peer below would reply to this one instead
  // of the next.
  EXPECT_EQ(l.wire->Receive(100).size(), 8u);
  l.wire->Send({0x55});  // stale input is discarded before the request
  // Nothing is expected in this direction; the call only gives the stale byte up to 50 ms to
  // arrive before the request is made.
  l.wire->Receive(50);
  // The request blocks until its reply comes, so the far end needs its own thread. It answers only
  // a complete request of eight bytes.
  std::thread peer([&] {
    if (l.wire->Receive(1000).size() == 8) l.wire->Send(WithModbusCrc({0x01, 0x01, 0x01, 0x03}));
  });
  EXPECT_EQ(Master().ReadCoilsAndWait(1, 0, 2), 0);
  peer.join();
  EXPECT_EQ(Master().DataCount(), 1u);
}

TEST_F(ModbusTest, MutatedRepliesNeverOverrunTheStore) {
  std::mt19937 rng(29);
  const Bytes good = WithModbusCrc({0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78});
  for (int round = 0; round < 40; ++round) {
    Master().ResetReceiver();
    Bytes reply = qztest::Mutated(good, rng);
    // In every eighth round, starting with the first, 300 more bytes follow the reply to press on
    // the limit of the store.
    if (round % 8 == 0) reply.insert(reply.end(), 300, 0xFF);
    for (uint8_t b : reply) {
      // Puts each byte straight into the input queue and steps the receiver by hand, so no
      // terminal or waiting is involved and each round is repeatable.
      l.link->channels.serialIn.Put(b);
      Master().ReceiverStep(ModbusMaster::kMaster, 1);
    }
    ASSERT_LE(Master().DataCount(), ModbusMaster::kReplySize);
    if (Master().LastOutcome() == ModbusMaster::Outcome::Data) {
      // A reply with a wrong CRC is dropped, so one that still counts as data should carry the
      // four bytes of the original.
      ASSERT_EQ(Master().DataCount(), 4u);
    }
  }
}

}  // namespace
}  // namespace plclink::test
