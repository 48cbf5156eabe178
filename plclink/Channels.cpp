/*
 * Routes bytes between the command code and three transports by channel number. Serial input is
 * pulled from the port into serialIn whenever HasInput or DropInput is called, and serial output
 * is written directly. For the UDP channels, output goes into a queue or the packet ring and
 * `transmitted` is signalled, while input is read from the queues. WaitInput joins both ways under
 * one countdown of the shared TimeBase.
 */
#include "plclink/Channels.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/UiEvents.h"
#include "plclink/FrameEncoder.h"
#include "plclink/InternalError.h"
#include "plclink/TimeBase.h"

namespace plclink {

// The queues get the parameter and not time_, which is declared after them and so is not yet bound
// when they are built.
Channels::Channels(TimeBase& time)
    : serialIn(&time), streamIn(&time), streamOut(&time), frameIn(&time), frameBytes(&time), time_(time) {}

CharQueue* Channels::Input(int channel) {
  switch (channel) {
    case 0: return &serialIn;
    case 1: return &streamIn;
    case 2: return &frameIn;
    default: return nullptr;
  }
}

CharQueue* Channels::Output(int channel) {
  switch (channel) {
    case 1: return &streamOut;
    case 2: return &frameBytes;
    default: return nullptr;
  }
}

bool Channels::ReadSerial() {
  if (!serial_.IsOpen()) {
    PLCLINK_INTERNAL_ERROR();
    return false;
  }
  uint8_t scratch[1024];
  for (;;) {
    const int64_t got = serial_.Read(scratch, sizeof scratch);
    // No more data and a read error both end the loop with true; false is kept for a closed port.
    if (got <= 0) return true;
    for (int64_t i = 0; i < got; ++i) serialIn.Put(scratch[i]);
  }
}

bool Channels::HasInput(int channel) {
  if (channel == 0 && !ReadSerial()) return false;
  CharQueue* in = Input(channel);
  return in && in->Count() > 0;
}

uint8_t Channels::PeekByte(int channel) {
  CharQueue* in = Input(channel);
  return in ? in->Peek() : 0;
}

int Channels::DropByte(int channel) {
  CharQueue* in = Input(channel);
  if (in) in->Drop();
  return 1;
}

int Channels::PutByte(int channel, uint8_t b) {
  if (channel == 0) {
    std::lock_guard lock(send_);
    return serial_.Write(&b, 1) ? 1 : 0;
  }
  if (CharQueue* out = Output(channel)) out->Put(b);
  transmitted.Signal();
  // Only a serial write can return 1; a queued byte gives 0 as well.
  return 0;
}

void Channels::PutString(int channel, const char* text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  const std::size_t n = std::strlen(text);
  // Handed over before locking, because PutBuffer takes send_ itself and the mutex is not
  // recursive.
  if (channel == 0) {
    PutBuffer(0, bytes, n);
    return;
  }
  std::lock_guard lock(send_);
  if (CharQueue* out = Output(channel)) out->PutBlock(bytes, n);
  transmitted.Signal();
}

void Channels::PutBuffer(int channel, const uint8_t* bytes, std::size_t n) {
  std::lock_guard lock(send_);
  switch (channel) {
    case 0: serial_.Write(bytes, n); return;
    case 1: streamOut.PutBlock(bytes, n); break;
    // Buffers on this channel travel as one packet through frameOut, whereas PutString puts single
    // characters into frameBytes.
    case 2: frameOut.Put(bytes, n); break;
    default: return;
  }
  transmitted.Signal();
}

int Channels::SendText(int channel, const char* text) {
  if (channel == 0) {
    if (!serial_.IsOpen()) {
      PLCLINK_INTERNAL_ERROR();
      return 0;
    }
    PutBuffer(0, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    return 1;
  }
  if (!Output(channel)) return 1;
  PutString(channel, text);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return 1;
}

int Channels::SendTextPaced(int channel, const char* text, uint32_t pauseMs) {
  if (channel == 0 && !serial_.IsOpen()) {
    PLCLINK_INTERNAL_ERROR();
    return 0;
  }
  CharQueue* out = Output(channel);
  if (channel != 0 && !out) return 1;
  for (const char* c = text; *c; ++c) {
    if (channel == 0) {
      PutByte(0, static_cast<uint8_t>(*c));
    } else {
      out->Put(static_cast<uint8_t>(*c));
      transmitted.Signal();
      // Gives the worker up to two seconds to take the character, then goes on even if it is still
      // queued.
      for (int i = 0; i < 20 && out->Count() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    time_.WaitWithPump(pauseMs);
  }
  return 1;
}

void Channels::SendFrame(int channel, const FrameEncoder& frame) { PutBuffer(channel, frame.Data(), frame.Size()); }

bool Channels::WaitInput(int channel, int slot) {
  for (;;) {
    // The wake count is read before the check, so a byte queued between the check and the sleep
    // shows as a change against `seen` and is not slept through.
    const uint32_t seen = time_.Wakes();
    if (HasInput(channel)) return true;
    if (time_.Expired(slot)) return false;
    if (time_.OnUiThread()) platform::ProcessUiEvents();
    if (channel == 0 && serial_.IsOpen()) {
      // Rounding up turns a remaining 0.4 ms into 1 instead of a zero wait that would spin. The
      // upper limit of one slice brings the loop back regularly to the countdown and the UI
      // events.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(time_.Deadline(slot) - TimeBase::Clock::now());
      serial_.WaitReadable(static_cast<int>(std::clamp<int64_t>(left.count(), 0, TimeBase::kSlice.count())));
      continue;
    }
    time_.SleepUntil(time_.Deadline(slot), seen);
  }
}

void Channels::DropInput(int channel) {
  // Bytes still inside the port are fetched first; otherwise they would turn up after the clear.
  if (channel == 0) ReadSerial();
  if (CharQueue* in = Input(channel)) in->Clear();
}

void Channels::FlushAll() {
  serialIn.Clear();
  streamIn.Clear();
  streamOut.Clear();
  frameIn.Clear();
  frameBytes.Clear();
}

}  // namespace plclink
