// The controller's side of the link: its frame parser and its ASCII commands under
// mutated input and the rules by which a download is committed.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "commons/text/datetime.h"
#include "platform/SteadyClock.h"
#include "platform/UdpSocket.h"
#include "plcsim/LinkDevice.h"
#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "plcsim/tests/LinkClient.h"
#include "plcsim/tests/TestPrograms.h"
#include "testsupport/Mutate.h"

namespace plcsim {
namespace {

using testlink::Request;
using testlink::WithProgramBlock;

std::vector<LinkFrame> Parse(const Bytes& bytes, LinkFrameParser& parser) {
  std::vector<LinkFrame> frames;
  LinkFrame f;
  for (uint8_t b : bytes) {
    if (parser.Feed(b, f)) frames.push_back(f);
  }
  return frames;
}

TEST(LinkFramesTest, ParsesBlocksAndDropsWrongChecks) {
  LinkFrameParser parser;
  Bytes bytes = {0x00, 0x2A};
  const Bytes block = Request(0xA1, 4, Bytes(240, 9), 7);
  bytes.insert(bytes.end(), block.begin(), block.end());
  Bytes bad = Request(0xE0, 4, {});
  bad[3] ^= 1;
  bytes.insert(bytes.end(), bad.begin(), bad.end());
  const std::vector<LinkFrame> frames = Parse(bytes, parser);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].block, 7);
  EXPECT_EQ(frames[0].data, Bytes(240, 9));
  EXPECT_EQ(parser.Rejected(), 1u);
}

// Mutated requests to one board: every reply fits a frame, and the board keeps no
// more than it holds however many requests came.
TEST(LinkFramesTest, MutatedRequestsAreParsedWithinBounds) {
  std::mt19937 rng(28);
  Bytes timer = {1, 0, 0, 0, 'C', 0, 1, 2};
  timer.resize(56, 3);
  const Bytes originals[] = {Request(0xA1, 1, Bytes(200, 3), 2),
                             Request(0xC5, 1, {0, 0, 1, 0, 5, 0, 0xFF, 0xFF}),
                             Request(0xB4, 1, Bytes(24, 1)),
                             Request(0xB1, 1, {0, 0, 0, 52, 0}),
                             Request(0xC6, 1, {0xF0, 0xFF, 20, 0}),
                             Request(0xBA, 1, timer),
                             Request(0xBB, 1, {0, 0, 0, 0, 'C', 0, 1, 2}),
                             Request(0xCC, 1, Bytes(24, 0))};
  Simulator sim;
  LinkDevice device(sim);
  for (int i = 0; i < 6000; ++i) {
    LinkFrameParser parser;
    for (const LinkFrame& f : Parse(qztest::Mutated(originals[i % 8], rng, 6), parser)) {
      ASSERT_LE(f.data.size(), LinkFrameParser::kMaxData);
      for (const Bytes& reply : device.Handle(f)) ASSERT_LE(reply.size(), 7u + 2 + 65535);
    }
  }
  EXPECT_LE(device.WatchTable(0).size(), LinkDevice::kWatchRecords);
  EXPECT_LE(device.WatchTable(0x80).size(), LinkDevice::kWatchRecords);
  EXPECT_LE(device.WeekTimers(), LinkDevice::kWeekTimers);
}

class CommitTest : public ::testing::Test {
 protected:
  // A 600-byte image with a valid program information block at 8.
  static Bytes Image() {
    Bytes image(600);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 3);
    image[0] = 0x01;
    image[1] = 0x01;
    image[2] = 0x05;
    image[3] = 0x00;
    return WithProgramBlock(image);
  }

  uint8_t Send(const Bytes& frame) {
    LinkFrame f;
    uint8_t last = 0;
    for (uint8_t b : frame) {
      if (!parser.Feed(b, f)) continue;
      for (const Bytes& reply : device.Handle(f)) last = reply[1];
    }
    return last;
  }

  uint8_t Block(const Bytes& image, uint16_t number) {
    const std::size_t at = std::size_t{number} * 240;
    const std::size_t n = std::min<std::size_t>(240, image.size() - at);
    return Send(Request(0xA1, 1, Bytes(image.begin() + at, image.begin() + at + n), number));
  }

  Simulator sim;
  LinkFrameParser parser;
  LinkDevice device{sim};
};

TEST_F(CommitTest, OnlyAWholeImageInOrderIsCommitted) {
  const Bytes image = Image();
  EXPECT_EQ(Send(Request(0xD1, 1, {'R', 0, 0, 0})), 0) << "no run without a program";
  EXPECT_EQ(Send(Request(0xCC, 1, {0, 0, 0, 0, 0, 0, 5, 0})), 0xA0);
  EXPECT_EQ(Block(image, 0), 0xA2);
  EXPECT_EQ(Block(image, 0), 0xA2) << "a repeated block is acknowledged again";
  EXPECT_EQ(Block(image, 2), 0xA3) << "out of order";
  EXPECT_EQ(Block(image, 1), 0xA2);
  EXPECT_EQ(Block(image, 2), 0xA2);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA6);
  EXPECT_EQ(device.Program(), image);

  Bytes broken = image;
  broken[500] ^= 1;
  EXPECT_EQ(Send(Request(0xCC, 1, {0, 0, 0, 0, 0, 0, 5, 0})), 0xA0);
  for (uint16_t n = 0; n < 3; ++n) Block(broken, n);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA4) << "the CRC does not match";
  EXPECT_EQ(device.Program(), image) << "the previous program stays";
  EXPECT_EQ(Send(Request(0xCC, 1, {0, 0, 0, 0, 0, 0, 5, 0})), 0xA0);
  Block(image, 0);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA4) << "the image is not complete";
  EXPECT_EQ(Send(Request(0xD1, 1, {'R', 0, 0, 0})), 0xD1);
}

// A start repeated before any block and an end repeated after the last are answered
// as the first were, and change nothing more.
TEST_F(CommitTest, RepeatedStartAndEndAreAnsweredAsTheFirst) {
  const Bytes image = Image();
  const Bytes start = Request(0xCC, 1, {0, 0, 0, 0, 0, 0, 5, 0});
  EXPECT_EQ(Send(start), 0xA0);
  EXPECT_EQ(Send(start), 0xA0);
  for (uint16_t n = 0; n < 3; ++n) EXPECT_EQ(Block(image, n), 0xA2);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA6);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA6);
  EXPECT_EQ(device.Commits(), 1u);
  EXPECT_EQ(device.Program(), image);

  Bytes broken = image;
  broken[500] ^= 1;
  EXPECT_EQ(Send(start), 0xA0);
  for (uint16_t n = 0; n < 3; ++n) Block(broken, n);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA4);
  EXPECT_EQ(Send(Request(0xA5, 1, {})), 0xA4);
  EXPECT_EQ(device.Commits(), 1u);
  EXPECT_EQ(device.Program(), image);
}

Bytes Words(std::initializer_list<unsigned> values) {
  Bytes b;
  for (unsigned v : values) b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  return b;
}

// The type of the first reply to one request frame (0: no reply).
uint8_t Answer(LinkDevice& device, uint8_t type, const Bytes& data, uint16_t block = 0) {
  const std::vector<Bytes> replies = device.Handle({type, 1, block, data});
  return replies.empty() ? 0 : replies[0][1];
}

Bytes WatchRecords(uint8_t area, unsigned first, std::size_t n) {
  Bytes d = {0, area};
  const Bytes index = Words({first});
  d.insert(d.end(), index.begin(), index.end());
  d.resize(4 + 10 * n, 9);
  return d;
}

// Requests are bounded by what the board keeps: at each bound they are served,
// beyond it refused with 0xA3, and the board keeps no more than it holds.
TEST(LinkBoundsTest, RequestsBeyondWhatTheBoardKeepsAreRefused) {
  constexpr unsigned kRecords = LinkDevice::kWatchRecords, kWords = LinkDevice::kPacketWords;
  struct Case {
    const char* name;
    uint8_t type;
    Bytes data;
    uint8_t reply;
  };
  Bytes dataRead = {0};
  const Case cases[] = {
      {"the last watch record", 0xB4, WatchRecords(0, kRecords - 1, 1), 0xA2},
      {"a watch record past the table", 0xB4, WatchRecords(0, kRecords - 1, 2), 0xA3},
      {"a watch record at index 65,535", 0xB4, WatchRecords(0x80, 0xFFFF, 1), 0xA3},
      {"a watch table of another area", 0xB4, WatchRecords(5, 0, 1), 0xA3},
      {"the animation table", 0xB4, WatchRecords(0x80, 0, 20), 0xA2},
      {"the whole packet", 0xB1, Bytes{0x80, 0, 0, static_cast<uint8_t>(kWords), kWords >> 8}, 0xB1},
      {"a word past the packet", 0xB1, Bytes{0, 1, 0, static_cast<uint8_t>(kWords), kWords >> 8}, 0xA3},
      {"a read whose reply would pass 65,535 bytes", 0xB1, Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF}, 0xA3},
      {"a read of another area", 0xB1, Bytes{7, 0, 0, 1, 0}, 0xA3},
      {"the last word written", 0xC5, Words({0xFFFF, 1, 5, 0xFFFF}), 0xC5},
      {"a word written past the table", 0xC5, Words({0xFFFF, 2, 5, 0xFFFF, 6, 0xFFFF}), 0xA3},
      {"the last word read", 0xC6, Words({0xFFFF, 1}), 0xC6},
      {"words read past the table", 0xC6, Words({0xFF90, 126}), 0xA3},
  };
  Simulator sim;
  LinkDevice device(sim);
  for (const Case& c : cases) EXPECT_EQ(Answer(device, c.type, c.data), c.reply) << c.name;
  EXPECT_EQ(device.WatchTable(0).size(), kRecords);
  EXPECT_EQ(device.WatchTable(0x80).size(), 20u);
  EXPECT_TRUE(device.WatchTable(5).empty());
  EXPECT_EQ(sim.Bios().Word(0xFFFF), 5) << "the refused write changed nothing";

  // Week timers: one record a timer and channel, as many as the board keeps.
  auto timer = [](unsigned id) {
    Bytes d = {1, 0, 0, 0, 'C', 0, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    d.resize(56, 7);
    return d;
  };
  for (unsigned id = 0; id < LinkDevice::kWeekTimers; ++id) EXPECT_EQ(Answer(device, 0xBA, timer(id)), 0xBA);
  EXPECT_EQ(Answer(device, 0xBA, timer(0x1234)), 0xA3) << "a timer more than the board keeps";
  EXPECT_EQ(Answer(device, 0xBA, timer(3)), 0xBA) << "a timer the board keeps is written again";
  EXPECT_EQ(Answer(device, 0xBB, {0, 0, 0, 0, 'C', 0, 0x99, 0x99}), 0xBB) << "an unknown timer reads as zeros";
  EXPECT_EQ(device.WeekTimers(), LinkDevice::kWeekTimers);
}

// A download stages no more than the code area holds; past it the download ends
// with 0xA4 and the stored program stays.
TEST(LinkBoundsTest, ADownloadPastTheCodeAreaEnds) {
  Simulator sim;
  LinkDevice device(sim);
  const std::size_t area = sim.Board().codeEnd - sim.Board().codeStart + 1;
  ASSERT_EQ(Answer(device, 0xCC, Bytes(24, 0)), 0xA0);
  const Bytes block(4000, 0x11);
  uint16_t n = 0;
  for (; (n + 1) * block.size() <= area; ++n) ASSERT_EQ(Answer(device, 0xA1, block, n), 0xA2) << n;
  EXPECT_EQ(Answer(device, 0xA1, block, n), 0xA4);
  EXPECT_EQ(Answer(device, 0xA1, block, n + 1), 0xA4) << "the download has ended";
  EXPECT_FALSE(device.HasProgram());
}

// The data of the first reply to one request (short frames: five header bytes and
// a two-byte check).
Bytes ReplyData(LinkDevice& device, uint8_t type, const Bytes& data) {
  const std::vector<Bytes> replies = device.Handle({type, 1, 0, data});
  if (replies.empty() || replies[0].size() < 7) return {};
  return Bytes(replies[0].begin() + 5, replies[0].end() - 2);
}

// A clock frame's date and time: 0, 0, year, month, day, hour, minute, second, 0, 0, 0.
Bytes ClockData(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  return {0, 0, static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8), month, day, hour, minute, second, 0, 0, 0};
}

// The clock runs on from the time it was set, across a day and a month's end, and
// the statistics carry it as value 5; a date that does not exist is refused and
// leaves the clock running as it was.
TEST(BoardClockTest, TheClockRunsOnFromTheTimeItWasSet) {
  platform::ManualSteadyClock steady;
  Simulator sim;
  LinkDevice device(sim, steady);
  steady.Advance(std::chrono::seconds(5));
  EXPECT_EQ(ReplyData(device, 0xB9, {}), ClockData(2000, 1, 1, 0, 0, 5)) << "a board powered runs from 2000";
  ASSERT_EQ(Answer(device, 0xB8, ClockData(2024, 2, 29, 23, 59, 30)), 0xB8);
  EXPECT_EQ(ReplyData(device, 0xB9, {}), ClockData(2024, 2, 29, 23, 59, 30));
  steady.Advance(std::chrono::milliseconds(44500));
  EXPECT_EQ(ReplyData(device, 0xB9, {}), ClockData(2024, 3, 1, 0, 0, 14));
  const Bytes statistics = ReplyData(device, 0xE1, Bytes(12, 0));
  ASSERT_GE(statistics.size(), 34u);
  const uint32_t value5 = statistics[30] | statistics[31] << 8 | statistics[32] << 16 | uint32_t{statistics[33]} << 24;
  EXPECT_EQ(value5, DateTimeToSeconds(2024, 3, 1, 0, 0, 14));

  for (const Bytes& wrong : {ClockData(2023, 2, 29, 0, 0, 0), ClockData(2024, 13, 1, 0, 0, 0),
                             ClockData(2024, 1, 1, 24, 0, 0), ClockData(1999, 12, 31, 0, 0, 0), Bytes{0, 0, 0xE8}}) {
    EXPECT_EQ(Answer(device, 0xB8, wrong), 0xA3) << ::testing::PrintToString(wrong);
  }
  steady.Advance(std::chrono::seconds(1));
  EXPECT_EQ(ReplyData(device, 0xB9, {}), ClockData(2024, 3, 1, 0, 0, 15));
}

// A hook record reads the answer of the hook routine that the program's watch
// table names, at the record's type size: between cycles, from inside the running
// cycle (the link is served there), and 0 for a member the table does not name.
TEST(WatchHookTest, AHookRecordReadsTheAnswerOfItsHookRoutine) {
  Simulator sim;
  std::string error;
  ASSERT_TRUE(sim.Load(testprograms::WatchedCounter(), error)) << error;
  LinkDevice device(sim);
  // Two UINT records (type 9): member 2 of instance 3 of sheet 1, then of instance 4.
  const Bytes records = {0, 0, 0, 0, WatchRecord::kHook, 9, 1, 0, 3, 0, 2, 0, 0, 0, WatchRecord::kHook, 9, 1, 0, 4, 0,
                         2, 0, 0, 0};
  ASSERT_EQ(Answer(device, 0xB4, records), 0xA2);
  std::vector<Bytes> packets;
  sim.Bios().OnCycleEnd([&](uint32_t) { packets.push_back(device.WatchPacket(0, 2)); });
  const RunReport report = sim.Run(3);
  EXPECT_EQ(report.outcome, RunReport::Stopped) << report.message;
  EXPECT_EQ(report.cycles, 3u);
  EXPECT_EQ(packets, (std::vector<Bytes>{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}}));
  EXPECT_EQ(sim.Core().Read16(testprograms::kWatchedMember), 3) << "the cycles ran on as before each call";
  EXPECT_EQ(device.WatchPacket(0, 2), (Bytes{3, 0, 0, 0}));
}

// A hook routine that never returns is stopped at its instruction limit, one that
// faults where it stands: the record reads 0 and the cycle it was called from runs on.
TEST(WatchHookTest, AHookRoutineThatRunsAwayOrFaultsReadsZero) {
  constexpr uint16_t kBranchToSelf = 0xE7FE, kUndefined = 0xDE00;
  for (const uint16_t instruction : {kBranchToSelf, kUndefined}) {
    SCOPED_TRACE(instruction);
    Simulator sim;
    std::string error;
    ASSERT_TRUE(sim.Load(testprograms::WatchedCounter(), error)) << error;
    ASSERT_TRUE(sim.Core().WriteCode(testprograms::kWatchedCounterHook, &instruction, sizeof instruction));
    LinkDevice device(sim);
    ASSERT_EQ(Answer(device, 0xB4, {0, 0, 0, 0, WatchRecord::kHook, 9, 1, 0, 3, 0, 2, 0, 0, 0}), 0xA2);
    std::vector<Bytes> packets;
    sim.Bios().OnCycleEnd([&](uint32_t) { packets.push_back(device.WatchPacket(0, 1)); });
    const RunReport report = sim.Run(2);
    EXPECT_EQ(report.outcome, RunReport::Stopped) << report.message;
    EXPECT_EQ(packets, (std::vector<Bytes>{{0, 0}, {0, 0}}));
    EXPECT_EQ(sim.Core().Read16(testprograms::kWatchedMember), 2);
  }
}

// A client of the server's UDP side: it sends datagrams and reads the answers.
class DatagramClient {
 public:
  // Sends to the server's `port`.
  bool Open(uint16_t port) {
    port_ = port;
    return socket_.Open() && socket_.Bind("127.0.0.1", 0);
  }
  void Send(const Bytes& datagram) { socket_.SendTo(datagram.data(), datagram.size(), "127.0.0.1", port_); }
  // The stations of the status replies to what was sent, in order: a last request
  // of station 99 marks the end, so nothing is waited for on the clock.
  std::vector<uint16_t> AnsweredStations() {
    Send(Request(0xE0, 99, {}));
    std::vector<uint16_t> stations;
    Bytes buffer(65536);
    while (socket_.WaitReadable(10000) == 1) {
      std::size_t n = 0;
      platform::UdpPeer from;
      while (socket_.Receive(buffer.data(), buffer.size(), n, from) == 1) {
        const uint16_t station = n > 4 ? static_cast<uint16_t>(buffer[3] | (buffer[4] << 8)) : 0;
        if (station == 99) return stations;
        stations.push_back(station);
      }
    }
    ADD_FAILURE() << "the server did not answer the last request";
    return stations;
  }

 private:
  uint16_t port_ = 0;
  platform::UdpSocket socket_;
};

// The server's UDP side, with a client.
class DatagramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ListenUdp("127.0.0.1", 0));
    server.Start();
    ASSERT_TRUE(client.Open(server.UdpPort()));
  }
  void Send(const Bytes& datagram) { client.Send(datagram); }
  std::vector<uint16_t> AnsweredStations() { return client.AnsweredStations(); }

  Simulator sim;
  LinkServer server{sim};
  DatagramClient client;
};

// Each datagram is parsed on its own: what one leaves unfinished never swallows the
// requests of the next, and a datagram of any size is read whole.
TEST_F(DatagramTest, EachDatagramIsParsedOnItsOwn) {
  const Bytes ping = Request(0xE0, 1, {});
  Bytes lying = Request(0xE0, 2, {});
  lying[2] = 0xFF;  // a long length of 0x0F0F follows
  lying.insert(lying.begin() + 3, {0x0F, 0x0F});
  Bytes twice = Request(0xE0, 3, {});
  const Bytes again = Request(0xE0, 4, {});
  twice.insert(twice.end(), again.begin(), again.end());
  Bytes behindJunk(5000, 0x00);
  const Bytes last = Request(0xE0, 5, {});
  behindJunk.insert(behindJunk.end(), last.begin(), last.end());
  const Bytes split = Request(0xE0, 6, {});

  struct Case {
    const char* name;
    std::vector<Bytes> datagrams;
    std::vector<uint16_t> answered;
  };
  const Case cases[] = {
      {"a lying long length, then a request", {lying, ping}, {1}},
      {"a truncated frame, then a request", {Bytes(ping.begin(), ping.begin() + 4), ping}, {1}},
      {"two frames in one datagram", {twice}, {3, 4}},
      {"a frame behind 5,000 other bytes", {behindJunk}, {5}},
      {"a frame split over two datagrams",
       {Bytes(split.begin(), split.begin() + 3), Bytes(split.begin() + 3, split.end())},
       {}},
  };
  for (const Case& c : cases) {
    for (const Bytes& datagram : c.datagrams) Send(datagram);
    EXPECT_EQ(AnsweredStations(), c.answered) << c.name;
  }
}

// A steady clock that the test moves while the server's thread reads it.
class SteppedClock : public platform::SteadyClock {
 public:
  time_point Now() const override { return time_point(duration(now_.load())); }
  void Advance(std::chrono::milliseconds by) { now_ += std::chrono::duration_cast<duration>(by).count(); }

 private:
  std::atomic<duration::rep> now_{0};
};

// The server running a program on a clock the test moves: the cycles it has run and
// the tick counter the last of them saw.
class PacedRunTest : public ::testing::Test {
 protected:
  struct State {
    uint32_t cycles;
    uint16_t tick;
    bool operator==(const State&) const = default;
  };

  void SetUp() override {
    image = testlink::LinkImage(testprograms::BusyCycle(1));
    ASSERT_TRUE(server.ListenUdp("127.0.0.1", 0));
    server.Start();
    const bool running = server.WithDevice([&](LinkDevice& d) {
      d.Handle({0xCC, 1, 0, Bytes(24, 0)});
      for (uint16_t n = 0; n * 240u < image.size(); ++n) {
        const auto from = image.begin() + n * 240;
        d.Handle({0xA1, 1, n, Bytes(from, from + std::min<std::ptrdiff_t>(240, image.end() - from))});
      }
      d.Handle({0xA5, 1, 0, {}});
      d.Handle({0xD1, 1, 0, {'R', 0, 0, 0}});
      return d.RunState() == 'R';
    });
    ASSERT_TRUE(running) << "the program was not stored";
  }

  // Read while the board holds still between cycles.
  State Now() {
    return server.WithDevice([&](LinkDevice&) { return State{sim.Bios().CyclesDone(), sim.Bios().Tick()}; });
  }
  // Waits for the server to have run `cycles` cycles, then a little longer for any
  // cycle more that it should not run.
  State After(uint32_t cycles) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Now().cycles < cycles && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return Now();
  }

  // Waits for the count of the program's run to be `cycles` (it stays there until the
  // clock moves on): false when it is not within a generous deadline.
  bool CyclesReach(uint32_t cycles) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Now().cycles != cycles) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  Bytes image;
  SteppedClock clock;
  Simulator sim;
  LinkServer server{sim, {}, clock};
};

// A cycle starts each 10 ms of the clock and the tick moves once each 50 ms of it,
// whatever the host could run meanwhile; a stall's cycles are not made up, nor its
// ticks beyond the one the late cycle sees, while a cycle a little late has its
// ticks made up by the next.
TEST_F(PacedRunTest, TheCycleAndTheTickFollowTheClock) {
  EXPECT_EQ(After(1), (State{1, 0})) << "the first cycle runs at once, the next waits for its time";
  const struct {
    int advanceMs;
    State after;
  } kSteps[] = {
      {10, {2, 0}},    {10, {3, 0}},  {10, {4, 0}},  {10, {5, 0}},  {10, {6, 1}},  // 50 ms: a tick
      {5, {6, 1}},     {5, {7, 1}},                                                // between cycles
      {200, {9, 2}},                                                 // a stall: the late cycle and one at once
      {10, {10, 2}},   {10, {11, 2}}, {10, {12, 2}}, {10, {13, 3}},  // its ticks dropped but one
      {5000, {15, 4}}, {10, {16, 4}},                                // a long stall's too
      {100, {18, 6}},  {10, {19, 6}},                                // a cycle a little late: its tick made up
  };
  int at = 0;
  for (const auto& step : kSteps) {
    at += step.advanceMs;
    clock.Advance(std::chrono::milliseconds(step.advanceMs));
    EXPECT_EQ(After(step.after.cycles), step.after) << "at " << at << " ms";
  }
}

// Datagrams that are no exact command, sent to the running board: the bytes of a
// damaged datagram that hold a '*', ",S" and a carriage return, random datagrams and
// the IDE's own datagrams mutated, its erase and stop among them (less the mutants
// that are still an exact erase or stop), never stop, erase or change the program.
TEST_F(PacedRunTest, GarbageDatagramsLeaveTheRunningProgramAsItWas) {
  DatagramClient client;
  ASSERT_TRUE(client.Open(server.UdpPort()));
  const auto unchanged = [&] {
    return server.WithDevice(
        [&](LinkDevice& d) { return d.RunState() == 'R' && d.Program() == image && d.Commits() == 1; });
  };
  client.Send({0x91, 0xEA, 0x2A, 0xCA, 0x4A, 0xB3, 0xE8, 0x2C, 0x53, 0xB9, 0xE0, 0x0D, 0x7F});
  client.AnsweredStations();
  ASSERT_TRUE(unchanged()) << "the damaged datagram stopped or erased the program";

  std::vector<Bytes> originals = {Request(0xE0, 1, {}), Request(0xC6, 1, Words({0, 4})),
                                  Request(0xB1, 1, {0, 0, 0, 4, 0})};
  for (const std::string text :
       {"*1,S\r", "*ATN#ESC00001,4", "*1,R\r", "*1,P\r", "*1,V1\r", "*1,E0\r", "*1,DL50000\r", "*ATN#ESC00001,1",
        "*ATN#ESC00001,7", "*ATN#ESC00001,9", "***ATN#ESC00001,8", "***ATN#ESC00001,A", "***ATN#ESC00001,E"})
    originals.emplace_back(text.begin(), text.end());
  const std::regex stopOrErase("\\*[0-9]{1,5},S\r|\\*ATN#ESC[0-9]{5},4");
  std::mt19937 rng(107);
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 100; ++i) {
      Bytes datagram(1 + rng() % 32);
      if (i % 2 == 0) {
        for (uint8_t& b : datagram) b = static_cast<uint8_t>(rng());
      } else {
        datagram = qztest::Mutated(originals[rng() % originals.size()], rng);
        if (std::regex_match(std::string(datagram.begin(), datagram.end()), stopOrErase)) continue;
      }
      client.Send(datagram);
    }
    client.AnsweredStations();
    ASSERT_TRUE(unchanged()) << "round " << round;
  }
}

// The cycle statistics of the program running now, read over the link after each of
// its cycles while it runs 100 a second for two seconds of the clock: on its first
// run, after Stop and a second download, and after Stop and Run. Each run counts and
// measures from its start: no rate until its first second has passed, then 101 (its
// first cycle runs at once), then the second's 100 and their average. A stopped
// program keeps the figures of its run; a program downloaded has no rates yet.
TEST_F(PacedRunTest, EachRunAndEachDownloadMeasuresTheRatesOfItsOwnCycles) {
  using testlink::CycleFigures;
  testlink::LinkClient client(server.UdpPort());
  const CycleFigures lastRun{201, 100, 101, 100};
  const auto runTwoSeconds = [&](const char* run) {
    for (uint32_t cycle = 1; cycle <= 201; ++cycle) {
      if (cycle > 1) clock.Advance(std::chrono::milliseconds(10));
      ASSERT_TRUE(CyclesReach(cycle)) << run << ": cycle " << cycle;
      const CycleFigures expected = cycle <= 100  ? CycleFigures{cycle, 0, 0, 0}
                                    : cycle < 201 ? CycleFigures{cycle, 101, 101, 101}
                                                  : lastRun;
      ASSERT_EQ(client.Statistics(), expected) << run << ": after cycle " << cycle;
    }
  };

  ASSERT_NO_FATAL_FAILURE(runTwoSeconds("the first run"));

  ASSERT_EQ(client.RunStop('S'), 'S');
  EXPECT_EQ(client.Statistics(), lastRun) << "stopped";
  ASSERT_TRUE(client.Download(image));
  const std::optional<CycleFigures> downloaded = client.Statistics();
  ASSERT_TRUE(downloaded);
  EXPECT_EQ((std::array{downloaded->slowest, downloaded->fastest, downloaded->average}), (std::array<uint32_t, 3>{}));
  ASSERT_EQ(client.RunStop('R'), 'R');
  ASSERT_NO_FATAL_FAILURE(runTwoSeconds("run after Stop and a second download"));

  ASSERT_EQ(client.RunStop('S'), 'S');
  EXPECT_EQ(client.Statistics(), lastRun) << "stopped";
  ASSERT_EQ(client.RunStop('R'), 'R');
  ASSERT_NO_FATAL_FAILURE(runTwoSeconds("run after Stop and Run"));
}

// The server running programs that the tests download through its UDP link. Its
// watchdog cuts a cycle off after a tenth of the controller's count of instructions,
// still some slices of a long cycle, between which the link is answered.
class WatchdogTest : public ::testing::Test {
 protected:
  using State = std::pair<char, uint8_t>;  // the status reply's run state and cause of a stop
  static LinkServerOptions Options() {
    LinkServerOptions options;
    options.cycleWatchdog = Simulator::kCycleWatchdog / 10;
    return options;
  }

  void SetUp() override {
    ASSERT_TRUE(server.ListenUdp("127.0.0.1", 0));
    server.Start();
    client.emplace(server.UdpPort());
  }
  // Whether the status tells that the program stopped for `cause`. The wait lasts as
  // long as the program's loop count moves on, however slowly the build emulates, and
  // ends once the count has stood still for a generous while.
  bool StoppedFor(uint8_t cause) {
    constexpr auto kStill = std::chrono::seconds(30);
    int loops = -1;
    auto deadline = std::chrono::steady_clock::now() + kStill;
    while (std::chrono::steady_clock::now() < deadline) {
      if (client->Status() == State{'S', cause}) return true;
      const int now = client->Word(testprograms::kLoopsWord);
      if (now != loops) deadline = std::chrono::steady_clock::now() + kStill;
      loops = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  uint32_t Cycles() {
    return server.WithDevice([&](LinkDevice&) { return sim.Bios().CyclesDone(); });
  }

  Simulator sim;
  LinkServer server{sim, Options()};
  std::optional<testlink::LinkClient> client;
};

// A cycle that never ends is cut off by the watchdog: the board stops, its status
// tells why, and Run starts the program again from its start.
TEST_F(WatchdogTest, TheWatchdogStopsACycleThatNeverEndsAndRunStartsItAgain) {
  ASSERT_TRUE(client->Download(testlink::LinkImage(testprograms::NeverEndingCycle())));
  for (int start = 1; start <= 2; ++start) {
    ASSERT_EQ(client->RunStop('R'), 'R');
    EXPECT_TRUE(StoppedFor(frames::kStopWatchdog)) << "start " << start;
    EXPECT_EQ(client->Word(testprograms::kStartsWord), start);
    EXPECT_EQ(Cycles(), 0u);
  }
}

// While the cycle runs, the link is answered between its slices: the program's loop
// count read twice has moved on, and the status still says it runs (else the
// watchdog came first and the program runs again). Stop is answered at once, and a
// download replaces the program, whose cycles then end.
TEST_F(WatchdogTest, WhileACycleNeverEndsTheLinkIsAnsweredAndADownloadReplacesTheProgram) {
  ASSERT_TRUE(client->Download(testlink::LinkImage(testprograms::NeverEndingCycle())));
  bool answeredWhileRunning = false;
  for (int attempt = 0; attempt < 5 && !answeredWhileRunning; ++attempt) {
    ASSERT_EQ(client->RunStop('R'), 'R');
    const int before = client->Word(testprograms::kLoopsWord);
    int after = before;
    while (after == before && client->Status() == State{'R', frames::kStopNoCause})
      after = client->Word(testprograms::kLoopsWord);
    answeredWhileRunning = after != before && client->Status() == State{'R', frames::kStopNoCause};
    ASSERT_TRUE(StoppedFor(frames::kStopWatchdog));
  }
  EXPECT_TRUE(answeredWhileRunning);

  ASSERT_EQ(client->RunStop('R'), 'R');
  EXPECT_EQ(client->RunStop('S'), 'S');
  EXPECT_EQ(client->Status().first, 'S');

  ASSERT_EQ(client->RunStop('R'), 'R');
  ASSERT_TRUE(client->Download(testlink::LinkImage(testprograms::BusyCycle(1))));
  EXPECT_EQ(client->Status(), (State{'S', frames::kStopNoCause}));
  ASSERT_EQ(client->RunStop('R'), 'R');
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Cycles() < 20 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(Cycles(), 20u);
  EXPECT_EQ(client->Status(), (State{'R', frames::kStopNoCause}));
}

}  // namespace
}  // namespace plcsim
