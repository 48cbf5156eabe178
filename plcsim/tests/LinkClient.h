// The tests' side of the simulated controller's UDP link: requests framed and
// checked as the IDE's link frames them, each reply awaited with a generous deadline,
// and a program downloaded as the IDE downloads it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "platform/UdpSocket.h"
#include "plclink/FrameTypes.h"
#include "plcsim/IntelHex.h"
#include "plcsim/LinkFrames.h"

namespace plcsim::testlink {

inline Bytes Request(uint8_t type, uint16_t station, const Bytes& data, int block = -1) {
  Bytes f = {frames::kStart, type, static_cast<uint8_t>(data.size()), static_cast<uint8_t>(station),
             static_cast<uint8_t>(station >> 8)};
  if (block >= 0) f.insert(f.end(), {static_cast<uint8_t>(block), static_cast<uint8_t>(block >> 8)});
  f.insert(f.end(), data.begin(), data.end());
  const uint16_t check = LinkCheck('a', f.data(), f.size());
  f.insert(f.end(), {static_cast<uint8_t>(check), static_cast<uint8_t>(check >> 8)});
  return f;
}

// `image` (at least 264 bytes) with its program information block at 8 made whole:
// the image's size, and the CRC of its bytes from 264 on.
inline Bytes WithProgramBlock(Bytes image) {
  const uint32_t size = static_cast<uint32_t>(image.size());
  for (int k = 0; k < 4; ++k) image[14 + k] = static_cast<uint8_t>(size >> (8 * k));
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 264; i < image.size(); ++i) {
    crc ^= image[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  for (int k = 0; k < 4; ++k) image[8 + k] = static_cast<uint8_t>(crc >> (8 * k));
  return image;
}

// The code of a test program (position-independent; behind its header word) as a
// download: behind a program information block, started at 0x50108.
inline Bytes LinkImage(const HexImage& program) {
  const Bytes& code = program.segments[0].bytes;
  Bytes image(264, 0);
  image[0] = 0x09;
  image[1] = 0x01;
  image[2] = 0x05;
  image.insert(image.end(), code.begin() + 4, code.end());
  return WithProgramBlock(image);
}

// Values 1 to 4 of the cycle statistics.
struct CycleFigures {
  uint32_t cycles = 0;  // done since the program started
  uint32_t slowest = 0;
  uint32_t fastest = 0;
  uint32_t average = 0;  // cycles a second
  bool operator==(const CycleFigures&) const = default;
};

inline void PrintTo(const CycleFigures& f, std::ostream* os) {
  *os << "{cycles " << f.cycles << ", slowest " << f.slowest << ", fastest " << f.fastest << ", average " << f.average
      << "}";
}

class LinkClient {
 public:
  static constexpr int kReplyWaitMs = 10000;

  explicit LinkClient(uint16_t port) : port_(port) { open_ = socket_.Open() && socket_.Bind("127.0.0.1", 0); }

  // The reply to the request; a frame of type 0 when none came within the wait.
  LinkFrame Ask(uint8_t type, const Bytes& data = {}, int block = -1) {
    Bytes stale(65536);
    std::size_t n = 0;
    platform::UdpPeer from;
    while (socket_.Receive(stale.data(), stale.size(), n, from) == 1) {
    }
    const Bytes request = Request(type, 1, data, block);
    if (!open_ || !socket_.SendTo(request.data(), request.size(), "127.0.0.1", port_)) return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
    LinkFrameParser parser;
    LinkFrame reply;
    while (std::chrono::steady_clock::now() < deadline && socket_.WaitReadable(50) >= 0) {
      while (socket_.Receive(stale.data(), stale.size(), n, from) == 1) {
        for (std::size_t i = 0; i < n; ++i) {
          if (parser.Feed(stale[i], reply)) return reply;
        }
      }
    }
    return {};
  }
  // The status reply's run state and first status byte; 0 and 0 without a reply.
  std::pair<char, uint8_t> Status() {
    const LinkFrame reply = Ask(frames::kStatus);
    if (reply.type != frames::kStatus || reply.data.size() < 2) return {0, 0};
    return {static_cast<char>(reply.data[0]), reply.data[1]};
  }
  // The run state a run (or stop) request is answered with; 0 without a reply.
  char RunStop(char state) {
    const LinkFrame reply = Ask(frames::kRunStop, {static_cast<uint8_t>(state), 0, 0, 0});
    return reply.type == frames::kRunStop && !reply.data.empty() ? static_cast<char>(reply.data[0]) : 0;
  }
  // Word `number` of the word table; -1 without a reply.
  int Word(uint16_t number) {
    const LinkFrame reply =
        Ask(frames::kReadWords, {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), 1, 0});
    return reply.type == frames::kReadWords && reply.data.size() >= 4 ? reply.data[2] | reply.data[3] << 8 : -1;
  }
  // The cycle statistics as the IDE asks for them (kind 3); none without a reply.
  std::optional<CycleFigures> Statistics() {
    const LinkFrame reply = Ask(frames::kCycleStatistics, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    if (reply.type != frames::kCycleStatistics || reply.data.size() < 30) return std::nullopt;
    const auto value = [&reply](std::size_t at) {
      return reply.data[at] | reply.data[at + 1] << 8 | reply.data[at + 2] << 16 | uint32_t{reply.data[at + 3]} << 24;
    };
    return CycleFigures{value(14), value(18), value(22), value(26)};
  }
  // As the IDE downloads: the program stopped and erased, the image sent block by
  // block. True when every step was answered and the end accepted.
  bool Download(const Bytes& image) {
    if (RunStop('S') != 'S' || Ask(frames::kErase, {1}).type != frames::kErase) return false;
    if (Ask(frames::kStartDownload, Bytes(24, 0)).type != frames::kReady) return false;
    constexpr std::size_t kBlock = 240;
    for (std::size_t at = 0, number = 0; at < image.size(); at += kBlock, ++number) {
      const Bytes block(image.begin() + static_cast<std::ptrdiff_t>(at),
                        image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), at + kBlock)));
      if (Ask(frames::kBlock, block, static_cast<int>(number)).type != frames::kAccepted) return false;
    }
    return Ask(frames::kEnd).type == frames::kEndAccepted;
  }

 private:
  platform::UdpSocket socket_;
  uint16_t port_;
  bool open_ = false;
};

}  // namespace plcsim::testlink
