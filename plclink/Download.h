// Downloading a binary program image in acknowledged blocks: the controller signals
// ready (0xA0), each block (0xA1) is accepted (0xA2) or refused (0xA3), and the end
// frame (0xA5) is accepted with 0xA6. Blocks of 512 bytes go in the long form,
// padded with 0xE6; blocks of 240 bytes in the short form, after the ASCII prologue.
#pragma once

#include <cstdint>
#include <string>

namespace plclink {

class Link;

inline constexpr uint16_t kFrameBlockSize = 512;
inline constexpr uint16_t kAsciiBlockSize = 240;

// 0 or a download result code.
int DownloadImage(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                  uint16_t blockSize, bool asciiHandshake);

// Frame 0xCC (four zero bytes, `address`, the 16 header bytes), then the download of
// `imagePath` in blocks of 512 bytes.
int StartFrameDownload(Link& link, int channel, const std::string& imagePath, uint16_t station, uint32_t address,
                       const uint8_t header[16]);

}  // namespace plclink
