// The reply wait and the input drain of the frame families. Both count time with
// countdown slot 0: the first time-out bounds the silence before the first byte, the
// gap time-out every silence after it; a break ends them at once.
#pragma once

#include <cstdint>

namespace plclink {

class Channels;
class FrameReceiver;

// The type of the first complete frame whose check is right, or 0 when the time ran
// out or the user broke off. A frame with a wrong check, or one too long for the
// receive buffer, is no reply: it is dropped, counted in `rejected`, and the wait
// goes on. A reply adds its time since the start of the wait to the reply statistics.
uint8_t WaitReply(Channels& channels, FrameReceiver& receiver, int channel, uint32_t firstMs, uint32_t gapMs,
                  uint32_t* rejected = nullptr);

// Discards what the channel holds until it stays quiet, then resets the receiver.
void DrainInput(Channels& channels, FrameReceiver& receiver, int channel, uint32_t firstMs, uint32_t gapMs,
                bool onlyWhenPending);

}  // namespace plclink
