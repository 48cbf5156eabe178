// Downloads against a scripted controller, over a pseudo-terminal and over UDP on
// 127.0.0.1: one table of scripts with the result and the frames the controller saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedController.h"
#include "plclink/Download.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace plclink::test {
namespace {

constexpr uint16_t kDownloadStation = 5;
// Not a multiple of the block size: the image takes two blocks, and the second is filled up.
constexpr std::size_t kImageSize = 1000;

// Wraps a single frame, since a script's onBlock returns a list of replies.
std::vector<Bytes> Answer(Bytes frame) { return {std::move(frame)}; }

struct DownloadCase {
  const char* name;
  Script script;
  int result;
  // Block frames the controller saw.
  int blockFrames;
  // Start and end frames the controller saw (-1: not counted).
  int startFrames = -1;
  int endFrames = -1;
};

// The table is rebuilt on each call and tests pick their row by index. The names become part of
// the test names, so they may hold only letters, digits and underscores.
std::vector<DownloadCase> Cases() {
  std::vector<DownloadCase> cases;
  cases.push_back({"Clean", Script{}, 0, 2});
  Script refusedFourTimes;
  refusedFourTimes.onBlock = [](uint16_t st, uint16_t n, int attempt) {
    // Attempts count from 0, so 0 to 3 are refused and the fifth is accepted. Five frames for
    // block 0 and one for block 1 make six.
    return Answer(BlockReply(n == 0 && attempt < 4 ? 0xA3 : 0xA2, st, n));
  };
  cases.push_back({"RefusedFourTimesThenAccepted", refusedFourTimes, 0, 6});
  Script refusedFiveTimes;
  refusedFiveTimes.onBlock = [](uint16_t st, uint16_t n, int) { return Answer(BlockReply(0xA3, st, n)); };
  // The fifth refusal is the limit: block 0 is sent five times and block 1 never.
  cases.push_back({"RefusedFiveTimes", refusedFiveTimes, codes::kDownloadBlockFailed, 5});
  Script otherBlock;
  otherBlock.onBlock = [](uint16_t st, uint16_t n, int) { return Answer(BlockReply(0xA2, st, n + 1)); };
  // An acceptance for a block not yet sent ends the download at once, without a repeat.
  cases.push_back({"AcceptsAnotherBlock", otherBlock, codes::kDownloadOtherBlock, 1});
  Script programming;
  // The data byte of 0xA4 selects the result: 1 is a programming failure, and the 2 in the next
  // case is reported as another controller failure. Neither is retried.
  programming.onBlock = [](uint16_t st, uint16_t, int) { return Answer(MakeFrame(0xA4, st, {1})); };
  cases.push_back({"ProgrammingFailure", programming, codes::kProgrammingFailure, 1});
  Script otherFailure;
  otherFailure.onBlock = [](uint16_t st, uint16_t, int) { return Answer(MakeFrame(0xA4, st, {2})); };
  cases.push_back({"OtherFailure", otherFailure, codes::kDownloadControllerFailure, 1});
  Script corrupted;
  corrupted.onBlock = [](uint16_t st, uint16_t n, int attempt) {
    Bytes reply = BlockReply(0xA2, st, n);
    // Spoils the check of the first acceptance of block 1. The block is then sent again, which
    // makes 1 + 2 = 3 frames.
    if (n == 1 && attempt == 0) reply.back() ^= 0x40;
    return Answer(reply);
  };
  cases.push_back({"CorruptedAcceptanceIsRetried", corrupted, 0, 3});
  Script extraReady;
  extraReady.onBlock = [](uint16_t st, uint16_t n, int) {
    // The extra 0xA0 comes before the acceptance. It must be passed over without sending the block
    // again, so the count stays at two.
    return std::vector<Bytes>{MakeFrame(0xA0, st, {}), BlockReply(0xA2, st, n)};
  };
  cases.push_back({"ExtraReadyFramesAreSkipped", extraReady, 0, 2});
  Script silent;
  silent.ready = false;
  cases.push_back({"NoReady", silent, codes::kDownloadNoReady, 0});
  Script noEnd;
  noEnd.ackEnd = false;
  // The end frame is repeated up to kDownloadTries times, while the blocks are not sent again.
  cases.push_back({"NoEndAcknowledge", noEnd, codes::kDownloadNoEndAck, 2, 1, kDownloadTries});
  Script stale;
  stale.onBlock = [](uint16_t st, uint16_t n, int attempt) {
    // A late answer for block 0 arrives while block 1 is waiting. Unlike a number ahead of the
    // current block, it is skipped, and the right answer behind it counts.
    if (n == 1 && attempt == 0) return std::vector<Bytes>{BlockReply(0xA2, st, 0), BlockReply(0xA2, st, 1)};
    return Answer(BlockReply(0xA2, st, n));
  };
  cases.push_back({"LateAcceptanceOfThePreviousBlockIsSkipped", stale, 0, 2});
  Script secondStart;
  secondStart.unansweredStarts = 1;
  cases.push_back({"ReadyAfterTheSecondStart", secondStart, 0, 2, 2, 1});
  Script secondEnd;
  secondEnd.unansweredEnds = 1;
  cases.push_back({"EndAcknowledgedTheSecondTime", secondEnd, 0, 2, 1, 2});
  Script refusedEnd;
  refusedEnd.refuseEnd = true;
  // Gives the same code as a missing acknowledge but after a single end frame: a refusal is an
  // answer, so repeating is pointless.
  cases.push_back({"RefusedEndIsNotRepeated", refusedEnd, codes::kDownloadNoEndAck, 2, 1, 1});
  return cases;
}

Bytes ImageBytes() {
  Bytes image(kImageSize);
  // As 7 is odd, the values repeat only after 256 positions, so most shifted or swapped bytes show
  // up.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  return image;
}

class DownloadTest : public ::testing::TestWithParam<std::tuple<Over, std::size_t>> {};

TEST_P(DownloadTest, EndsWithTheScriptedResult) {
  const auto [over, index] = GetParam();
  const DownloadCase c = Cases()[index];
  qztest::TempFile file("program.bin");
  qztest::WriteFileBytes(file.path(), ImageBytes());
  LinkOnWire l = LinkOnWire::Make(over);
  // Must exist before the download starts, as it plays the other end of the wire during the call
  // below.
  ScriptedController controller(*l.wire, c.script);
  const uint8_t header[16] = {};

  EXPECT_EQ(StartFrameDownload(*l.link, l.channel, file.path(), kDownloadStation, 0x50000, header), c.result);

  int blocks = 0, starts = 0, ends = 0;
  for (const ReceivedFrame& f : controller.Frames()) {
    // The types counted are 0xCC for start, 0xA5 for end and 0xA1 for a block. Repeated blocks go
    // through the same content checks as first ones.
    starts += f.type == 0xCC ? 1 : 0;
    ends += f.type == 0xA5 ? 1 : 0;
    if (f.type != 0xA1) continue;
    ++blocks;
    EXPECT_TRUE(f.checkOk);
    EXPECT_EQ(f.station, kDownloadStation);
    // An ASSERT, because the loop below indexes the data up to the full block size.
    ASSERT_EQ(f.data.size(), kFrameBlockSize);
    const Bytes image = ImageBytes();
    for (std::size_t i = 0; i < kFrameBlockSize; ++i) {
      // The block number gives the place in the image, so a repeated block is compared with the
      // same bytes. From position 1000 on, past the image's end, the fill byte 0xE6 is expected.
      const std::size_t at = f.block * kFrameBlockSize + i;
      ASSERT_EQ(f.data[i], at < image.size() ? image[at] : 0xE6) << "block " << f.block << " byte " << i;
    }
  }
  EXPECT_EQ(blocks, c.blockFrames);
  if (c.startFrames >= 0) {
    EXPECT_EQ(starts, c.startFrames);
  }
  if (c.endFrames >= 0) {
    EXPECT_EQ(ends, c.endFrames);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DownloadTest,
                         ::testing::Combine(::testing::Values(Over::Pty, Over::Udp),
                                            ::testing::Range<std::size_t>(0, Cases().size())),
                         [](const auto& info) {
                           // Gives names such as PtyClean or UdpNoReady. Because the range above
                           // is taken from Cases().size(), a new row is run on both wires without
                           // further changes.
                           return std::string(std::get<0>(info.param) == Over::Pty ? "Pty" : "Udp") +
                                  Cases()[std::get<1>(info.param)].name;
                         });

TEST(DownloadBreakTest, SetBreakEndsTheReadyWaitAtOnce) {
  qztest::TempFile file("program.bin");
  qztest::WriteFileBytes(file.path(), ImageBytes());
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  Script silent;
  silent.ready = false;
  ScriptedController controller(*l.wire, silent);
  // The break comes once the download tells it is connecting, as it waits for the controller to be ready.
  std::thread breaker([&] {
    WithinBound([&] {
      const std::vector<std::string> lines = l.link->dialogs.Recorder().Lines();
      return std::any_of(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.rfind("progress Connecting", 0) == 0; });
    });
    // Also reached when the progress line did not appear within the bound, so the thread still
    // comes to its end.
    l.link->time.SetBreak(1);
  });
  EXPECT_EQ(DownloadImage(*l.link, l.channel, file.path(), kDownloadStation, 0, kFrameBlockSize, false),
            codes::kDownloadNoReady);
  // Taken before the join, so that waiting for the other thread does not count as download time.
  const auto ended = std::chrono::steady_clock::now();
  breaker.join();
  EXPECT_LT(ended, l.link->time.Deadline(0)) << "the break, not the ready wait's time-out, ended it";
}

TEST(DownloadFileTest, EmptyOrMissingImageIsRefusedBeforeAnythingIsSent) {
  qztest::TempFile empty("empty.bin");
  qztest::WriteFileBytes(empty.path(), {});
  // This link is never opened and has no controller behind it; the file is refused before either
  // would matter.
  Link link;
  // A file of zero bytes gives the same code as a missing one.
  EXPECT_EQ(DownloadImage(link, 2, empty.path(), 1, 0, kFrameBlockSize, false), codes::kDownloadNoFile);
  EXPECT_EQ(DownloadImage(link, 2, empty.folder() + "missing.bin", 1, 0, kFrameBlockSize, false),
            codes::kDownloadNoFile);
}

}  // namespace
}  // namespace plclink::test
