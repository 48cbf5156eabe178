#include "plclink/Download.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "platform/Format.h"
#include "plclink/FrameEncoder.h"
#include "plclink/FrameTypes.h"
#include "plclink/FrameWait.h"
#include "plclink/InternalError.h"
#include "plclink/Link.h"
#include "plclink/ProgramInfoBlock.h"
#include "plclink/ResultLine.h"
#include "qzlang/MessageCodes.h"

namespace plclink {
namespace {

constexpr uint8_t kPadding = 0xE6;

void SendBlock(Link& link, int channel, const uint8_t* data, uint16_t length, uint16_t block, uint16_t station,
               bool longForm) {
  FrameEncoder frame;
  frame.Begin(link.CheckKind());
  frame.PutByte(frames::kStart);
  frame.PutByte(frames::kBlock);
  if (longForm) {
    frame.PutByte(frames::kLongLength);
    frame.PutWord(length);
  } else {
    frame.PutByte(static_cast<uint8_t>(length));
  }
  frame.PutWord(station);
  frame.PutWord(block);
  frame.PutBytes(data, length);
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
}

void SendEnd(Link& link, int channel, uint16_t station) {
  FrameEncoder frame;
  frame.ShortHeader(link.CheckKind(), frames::kEnd, 0, station);
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
}

// The ASCII prologue: up to three tries of E0 (paced), V1, a drain, DL<address>.
bool AsciiHandshake(Link& link, int channel, uint16_t station, uint32_t address) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    link.channels.SendTextPaced(channel, platform::Format("*%d,E%d\r", station, 0).c_str(), 100);
    link.channels.SendText(channel, platform::Format("*%d,V%d\r", station, 1).c_str());
    DrainUntilQuiet(link.channels, channel, 1000, 200);
    link.channels.SendText(channel, platform::Format("*%d,DL%X\r", station, address).c_str());
    char letter;
    if (WaitForResultLine(link.channels, channel, &letter, 2000, 1000)) return true;
  }
  return false;
}

void SendStart(Link& link, int channel, uint16_t station, uint32_t address, const uint8_t header[16]) {
  FrameEncoder frame;
  frame.ShortHeader(link.CheckKind(), frames::kStartDownload, 24, station);
  frame.PutLong(0);
  frame.PutLong(address);
  frame.PutBytes(header, 16);
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
}

// The controller's answer to a block or to the end, skipping what a download leaves
// behind on the way: extra ready frames, and the late acceptance of the block before
// `block` (a repeat of that block after its acceptance came too late is acknowledged
// again).
uint8_t WaitAnswer(Link& link, int channel, uint16_t station, uint16_t block) {
  for (;;) {
    const uint8_t reply = WaitReply(link.channels, link.receiver, channel, 2000, 200, &link.rejectedFrames);
    const FrameReceiver& r = link.receiver;
    const bool stale = reply == frames::kAccepted && r.Station() == station && uint32_t{r.SecondWord()} + 1 == block;
    if (reply != frames::kReady && !stale) return reply;
  }
}

class Transfer {
 public:
  Transfer(Link& link, int channel, uint16_t station, uint16_t blockSize)
      : link_(link), channel_(channel), station_(station), blockSize_(blockSize), block_(blockSize) {}

  // Sends the image's blocks; 0 or a result code.
  int Run(platform::File& image, int32_t size);
  // The end frame after the last block, tried again while it goes unanswered.
  int End();

 private:
  // 0 when the block was accepted, else a result code.
  int SendWithTries(uint16_t number, uint16_t count);

  Link& link_;
  int channel_;
  uint16_t station_;
  uint16_t blockSize_;
  uint16_t blocks_ = 0;
  std::vector<uint8_t> block_;
};

int Transfer::SendWithTries(uint16_t number, uint16_t count) {
  const bool shortForm = blockSize_ == kAsciiBlockSize;
  for (int tries = kDownloadTries; tries > 0; --tries) {
    // Broken off: the block goes out neither first nor again (an answer that came at
    // once would let the next one through).
    if (link_.time.BreakSet()) break;
    SendBlock(link_, channel_, block_.data(), shortForm ? count : blockSize_, number, station_, !shortForm);
    const uint8_t reply = WaitAnswer(link_, channel_, station_, number);
    const FrameReceiver& r = link_.receiver;
    if (reply == 0 || r.Station() != station_) {
      link_.time.WaitWithPump(kDownloadRetryPauseMs);
      continue;
    }
    if (reply == frames::kAccepted) return r.SecondWord() == number ? 0 : codes::kDownloadOtherBlock;
    if (reply == frames::kRefused) continue;
    if (reply == frames::kDownloadError)
      return r.Data(0) == 1 ? codes::kProgrammingFailure : codes::kDownloadControllerFailure;
    PLCLINK_INTERNAL_ERROR();
    return codes::kDownloadUnexpectedReply;
  }
  return codes::kDownloadBlockFailed;
}

int Transfer::Run(platform::File& image, int32_t size) {
  const uint32_t blocks = (static_cast<uint32_t>(size) + blockSize_ - 1) / blockSize_;
  uint32_t sent = 0;
  for (uint16_t number = 0; sent < static_cast<uint32_t>(size); ++number) {
    const uint32_t remaining = static_cast<uint32_t>(size) - sent;
    const uint16_t count = static_cast<uint16_t>(remaining < blockSize_ ? remaining : blockSize_);
    std::fill(block_.begin(), block_.end(), kPadding);
    const int64_t at = int64_t{number} * blockSize_;
    if (image.Seek(at, platform::SeekOrigin::Begin) != at || image.Read(block_.data(), count) != count) {
      PLCLINK_INTERNAL_ERROR();
      return codes::kDownloadReadFailed;
    }
    const int result = SendWithTries(number, count);
    if (result != 0) return result;
    sent += count;
    blocks_ = static_cast<uint16_t>(number + 1);
    const int position = static_cast<int>(static_cast<double>(number + 1) / blocks * 100.0);
    link_.dialogs.ProgressStatus("Downloading ...", nullptr, position);
  }
  return 0;
}

int Transfer::End() {
  return RetryExchange(link_, [this] {
    SendEnd(link_, channel_, station_);
    const uint8_t reply = WaitAnswer(link_, channel_, station_, blocks_);
    // A controller that refused the image answers a repeated end the same way.
    return ExchangeTry{reply == frames::kEndAccepted ? 0 : codes::kDownloadNoEndAck, reply == frames::kDownloadError};
  });
}

// The image's download once the controller is ready: 0 or a result code.
int RunDownload(Link& link, int channel, const std::string& imagePath, uint16_t station, uint16_t blockSize,
                const std::function<int()>& begin) {
  const int32_t size = FileSizeOf(imagePath);
  platform::File image;
  if (size == 0 || !image.Open(imagePath, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    return codes::kDownloadNoFile;
  }
  link.dialogs.ShowProgress();
  link.dialogs.ProgressStatus("Connecting ...", imagePath.c_str(), 0);
  link.receiver.Reset();
  const int ready = begin();
  if (ready != 0) return ready;
  link.time.WaitWithPump(200);
  Transfer transfer(link, channel, station, blockSize);
  const int result = transfer.Run(image, size);
  image.Close();
  if (result != 0) return result;
  // Broken off after the last block: the controller is not told the image is whole.
  if (link.time.BreakSet()) return codes::kDownloadNoEndAck;
  const int ended = transfer.End();
  if (ended != 0) return ended;
  link.dialogs.ProgressStatus("Complete", nullptr, 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return 0;
}

int WaitReady(Link& link, int channel) {
  return WaitReply(link.channels, link.receiver, channel, 5000, 5000, &link.rejectedFrames) == frames::kReady
             ? 0
             : codes::kDownloadNoReady;
}

}  // namespace

int RetryExchange(Link& link, const std::function<ExchangeTry()>& exchange) {
  ExchangeTry last;
  for (int tries = kDownloadTries; tries > 0; --tries) {
    last = exchange();
    if (last.result == 0 || last.final || link.time.BreakSet()) return last.result;
    if (tries > 1) link.time.WaitWithPump(kDownloadRetryPauseMs);
  }
  return last.result;
}

int DownloadImage(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                  uint16_t blockSize, bool asciiHandshake) {
  return RunDownload(link, channel, imagePath, station, blockSize, [&] {
    if (asciiHandshake && !AsciiHandshake(link, channel, station, address)) return codes::kDownloadHandshake;
    return WaitReady(link, channel);
  });
}

int StartFrameDownload(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                       const uint8_t header[16]) {
  return RunDownload(link, channel, imagePath, station, kFrameBlockSize, [&] {
    // A start repeated before any block went out only starts the download again.
    return RetryExchange(link, [&] {
      SendStart(link, channel, station, address, header);
      return ExchangeTry{WaitReady(link, channel)};
    });
  });
}

}  // namespace plclink
