// The controller's side of a download, played from a script on a test wire: it
// answers the start frame 0xCC with ready (0xA0), every block (0xA1) with what the
// script says, and the end frame (0xA5) with 0xA6. It parses the frames it receives
// itself (the block frame carries its block number outside its length).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "LinkTestSupport.h"

namespace plclink::test {

struct ReceivedFrame {
  uint8_t type = 0;
  uint16_t station = 0;
  uint16_t block = 0;
  Bytes data;
  bool checkOk = false;
};

// Takes complete frames off the front of `bytes` (stray bytes before a start byte
// are dropped); the frames taken.
inline std::vector<ReceivedFrame> SplitFrames(Bytes& bytes) {
  std::vector<ReceivedFrame> frames;
  for (;;) {
    std::size_t start = 0;
    while (start < bytes.size() && bytes[start] != 0xF7) ++start;
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    if (bytes.size() < 5) return frames;
    std::size_t at = 3;
    std::size_t length = bytes[2];
    if (length == 0xFF) {
      length = bytes[3] | (bytes[4] << 8);
      at = 5;
    }
    const bool hasBlock = bytes[1] == 0xA1;
    const std::size_t total = at + 2 + (hasBlock ? 2 : 0) + length + 2;
    if (bytes.size() < total) return frames;
    ReceivedFrame f;
    f.type = bytes[1];
    f.station = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    at += 2;
    if (hasBlock) {
      f.block = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
      at += 2;
    }
    f.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    const Bytes checked(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(total - 2));
    f.checkOk = ReferenceCrc(checked) == (bytes[total - 2] | (bytes[total - 1] << 8));
    frames.push_back(std::move(f));
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(total));
  }
}

struct Script {
  bool ready = true;
  bool ackEnd = true;
  int unansweredStarts = 0;  // the first starts that get no ready
  int unansweredEnds = 0;    // the first ends that get no answer
  bool refuseEnd = false;    // the end is answered with a download error
  // The frames that answer block `number` on its `attempt`-th arrival (from 0).
  std::function<std::vector<Bytes>(uint16_t station, uint16_t number, int attempt)> onBlock =
      [](uint16_t station, uint16_t number, int) { return std::vector<Bytes>{BlockReply(0xA2, station, number)}; };
};

class ScriptedController {
 public:
  ScriptedController(Wire& wire, Script script) : wire_(wire), script_(std::move(script)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedController() {
    stop_.store(true);
    thread_.join();
  }

  std::vector<ReceivedFrame> Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  void Answer(const ReceivedFrame& f) {
    if (f.type == 0xCC && script_.ready && starts_++ >= script_.unansweredStarts)
      wire_.Send(MakeFrame(0xA0, f.station, {}));
    if (f.type == 0xA5 && script_.ackEnd && ends_++ >= script_.unansweredEnds)
      wire_.Send(script_.refuseEnd ? MakeFrame(0xA4, f.station, {2}) : MakeFrame(0xA6, f.station, {}));
    if (f.type != 0xA1) return;
    for (const Bytes& reply : script_.onBlock(f.station, f.block, attempts_[f.block]++)) wire_.Send(reply);
  }

  void Run() {
    Bytes pending;
    while (!stop_.load()) {
      const Bytes got = wire_.Receive(5);
      pending.insert(pending.end(), got.begin(), got.end());
      for (ReceivedFrame& f : SplitFrames(pending)) {
        {
          std::lock_guard lock(mutex_);
          frames_.push_back(f);
        }
        Answer(f);
      }
    }
  }

  Wire& wire_;
  Script script_;
  std::map<uint16_t, int> attempts_;
  int starts_ = 0;
  int ends_ = 0;
  std::mutex mutex_;
  std::vector<ReceivedFrame> frames_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace plclink::test
