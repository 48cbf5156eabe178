#include "plclink/Download.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "platform/Format.h"
#include "plclink/FrameEncoder.h"
#include "plclink/FrameWait.h"
#include "plclink/InternalError.h"
#include "plclink/Link.h"
#include "plclink/ProgramInfoBlock.h"
#include "plclink/ResultCodes.h"
#include "plclink/ResultLine.h"

namespace plclink {
namespace {

constexpr uint8_t kReady = 0xA0;
constexpr uint8_t kBlock = 0xA1;
constexpr uint8_t kAccepted = 0xA2;
constexpr uint8_t kRefused = 0xA3;
constexpr uint8_t kError = 0xA4;
constexpr uint8_t kEnd = 0xA5;
constexpr uint8_t kEndAccepted = 0xA6;
constexpr uint8_t kStartDownload = 0xCC;
constexpr uint8_t kPadding = 0xE6;
constexpr int kTries = 5;

void SendBlock(Link& link, int channel, const uint8_t* data, uint16_t length, uint16_t block, uint16_t station,
               bool longForm) {
  FrameEncoder frame;
  frame.Begin(link.CheckKind());
  frame.PutByte(0xF7);
  frame.PutByte(kBlock);
  if (longForm) {
    frame.PutByte(0xFF);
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
  frame.ShortHeader(link.CheckKind(), kEnd, 0, station);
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

class Transfer {
 public:
  Transfer(Link& link, int channel, uint16_t station, uint16_t blockSize)
      : link_(link), channel_(channel), station_(station), blockSize_(blockSize), block_(blockSize) {}

  int Run(platform::File& image, int32_t size);

 private:
  // 0 when the block was accepted, else a result code.
  int SendWithTries(uint16_t number, uint16_t count);

  Link& link_;
  int channel_;
  uint16_t station_;
  uint16_t blockSize_;
  std::vector<uint8_t> block_;
};

int Transfer::SendWithTries(uint16_t number, uint16_t count) {
  const bool shortForm = blockSize_ == kAsciiBlockSize;
  for (int tries = kTries; tries > 0; --tries) {
    SendBlock(link_, channel_, block_.data(), shortForm ? count : blockSize_, number, station_, !shortForm);
    uint8_t reply;
    do {
      reply = WaitReply(link_.channels, link_.receiver, channel_, 2000, 200, &link_.rejectedFrames);
    } while (reply == kReady);
    const FrameReceiver& r = link_.receiver;
    if (reply == 0 || r.Station() != station_) {
      link_.time.WaitWithPump(1000);
      continue;
    }
    if (reply == kAccepted) return r.SecondWord() == number ? 0 : kDownloadOtherBlock;
    if (reply == kRefused) continue;
    if (reply == kError) return r.Data(0) == 1 ? kProgrammingFailure : kDownloadControllerFailure;
    PLCLINK_INTERNAL_ERROR();
    return kDownloadUnexpectedReply;
  }
  return kDownloadBlockFailed;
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
      return kDownloadReadFailed;
    }
    const int result = SendWithTries(number, count);
    if (result != 0) return result;
    sent += count;
    const int position = static_cast<int>(static_cast<double>(number + 1) / blocks * 100.0);
    link_.dialogs.ProgressStatus("Downloading ...", nullptr, position);
  }
  return 0;
}

}  // namespace

int DownloadImage(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                  uint16_t blockSize, bool asciiHandshake) {
  const int32_t size = FileSizeOf(imagePath);
  platform::File image;
  if (size == 0 || !image.Open(imagePath, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    return kDownloadNoFile;
  }
  link.dialogs.ShowProgress();
  link.dialogs.ProgressStatus("Connecting ...", imagePath.c_str(), 0);
  link.receiver.Reset();
  if (asciiHandshake && !AsciiHandshake(link, channel, station, address)) return kDownloadHandshake;
  if (WaitReply(link.channels, link.receiver, channel, 5000, 5000, &link.rejectedFrames) != kReady) {
    return kDownloadNoReady;
  }
  link.time.WaitWithPump(200);
  const int result = Transfer(link, channel, station, blockSize).Run(image, size);
  image.Close();
  if (result != 0) return result;
  SendEnd(link, channel, station);
  if (WaitReply(link.channels, link.receiver, channel, 2000, 200, &link.rejectedFrames) != kEndAccepted) {
    return kDownloadNoEndAck;
  }
  link.dialogs.ProgressStatus("Complete", nullptr, 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return 0;
}

int StartFrameDownload(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                       const uint8_t header[16]) {
  FrameEncoder frame;
  frame.ShortHeader(link.CheckKind(), kStartDownload, 24, station);
  frame.PutLong(0);
  frame.PutLong(address);
  frame.PutBytes(header, 16);
  frame.PutCheck();
  link.channels.SendFrame(channel, frame);
  return DownloadImage(link, channel, imagePath, station, address, kFrameBlockSize, false);
}

}  // namespace plclink
