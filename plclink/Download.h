// Downloading a binary program image in acknowledged blocks (the frames of
// FrameTypes.h): the controller signals kReady, each kBlock is kAccepted or kRefused,
// and kEnd is answered with kEndAccepted. Blocks of 512 bytes go in the long form,
// padded with 0xE6; blocks of 240 bytes in the short form, after the ASCII prologue.
// A late acceptance of the block before the one under way is stale and skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plclink {

class Link;

inline constexpr uint16_t kFrameBlockSize = 512;
inline constexpr uint16_t kAsciiBlockSize = 240;

// A block is sent up to five times; after a try that got no answer the link waits a
// second. The exchanges around the blocks that a repeat cannot change (the start
// before any block, the end after the last, the stop and the erase before the start)
// are tried as often, with the same pause.
inline constexpr int kDownloadTries = 5;
inline constexpr uint32_t kDownloadRetryPauseMs = 1000;

// One try of an exchange: 0 or its result code; `final` when another try cannot help.
struct ExchangeTry {
  int result = 0;
  bool final = false;
};
// Runs `exchange` until a try succeeds, is final, the user breaks off or the tries
// are used up, pausing between tries; the last try's result.
int RetryExchange(Link& link, const std::function<ExchangeTry()>& exchange);

// 0 or a download result code.
int DownloadImage(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                  uint16_t blockSize, bool asciiHandshake);

// kStartDownload (four zero bytes, `address`, the 16 header bytes) until the
// controller is ready, then the download of `imagePath` in blocks of 512 bytes.
// Nothing is sent for an empty or unreadable image.
int StartFrameDownload(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                       const uint8_t header[16]);

}  // namespace plclink
