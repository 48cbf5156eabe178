/*
 * Waits for one good frame on a channel, or empties the channel until it falls quiet. Both loops
 * take a byte and set countdown slot 0 anew, so they last as long as bytes keep coming within the
 * gap time. WaitReply feeds its bytes to the receiver, while DrainInput throws them away.
 */
#include "plclink/FrameWait.h"

#include "plclink/Channels.h"
#include "plclink/FrameReceiver.h"
#include "plclink/TimeBase.h"

namespace plclink {

uint8_t WaitReply(Channels& channels, FrameReceiver& receiver, int channel, uint32_t firstMs, uint32_t gapMs,
                  uint32_t* rejected) {
  TimeBase& time = channels.Time();
  const auto start = TimeBase::Clock::now();
  receiver.ClearBuffer();
  receiver.Reset();
  time.SetCountdown(0, firstMs);
  while (channels.WaitInput(channel, 0)) {
    // From the first byte on the shorter or longer gap time replaces what was left: with firstMs
    // 500 and gapMs 100, a byte after 50 ms moves the deadline to 150 ms.
    time.SetCountdown(0, gapMs);
    const uint8_t b = channels.PeekByte(channel);
    channels.DropByte(channel);
    const uint8_t type = receiver.Feed(b);
    if (type == 0) continue;
    if (receiver.CheckMatches() && !receiver.Overflowed()) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(TimeBase::Clock::now() - start);
      receiver.Stats().Update({ReplySample::kEvent | ReplySample::kValue, static_cast<uint32_t>(ms.count())});
      return type;
    }
    if (rejected) ++*rejected;
  }
  return 0;
}

void DrainInput(Channels& channels, FrameReceiver& receiver, int channel, uint32_t firstMs, uint32_t gapMs,
                bool onlyWhenPending) {
  TimeBase& time = channels.Time();
  if (!onlyWhenPending || channels.HasInput(channel)) {
    time.SetCountdown(0, firstMs);
    while (channels.WaitInput(channel, 0)) {
      time.SetCountdown(0, gapMs);
      channels.DropByte(channel);
    }
  }
  receiver.Reset();
}

}  // namespace plclink
