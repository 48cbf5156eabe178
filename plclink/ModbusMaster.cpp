/*
 * Sends MODBUS RTU requests and takes in replies one byte per receiver step. A blocking read
 * empties the input, resets the receiver, sends and repeats ReceiverStep until a reply was
 * evaluated or the time ran out. Take stores each byte and learns from the third how many must
 * follow; once they are in, Evaluate leaves the outcome for the getters. Requests and replies
 * share one CRC object, so sending in the middle of a reply spoils that reply's check.
 */
#include "plclink/ModbusMaster.h"

#include <algorithm>
#include <cstring>

#include "plclink/Channels.h"
#include "plclink/TimeBase.h"

namespace plclink {
namespace {

constexpr int kModbusChannel = 0;

// The bytes still to come once the third byte of a reply is in; 0 when its function
// code does not say.
uint8_t RemainingAfterThird(const uint8_t* reply) {
  // An exception reply has only its CRC left. A read reply has its data and the CRC: a byte count
  // of 4 leaves 6, nine bytes in all. The write replies are eight bytes long, so 5 remain.
  const uint8_t function = reply[1];
  if (function & 0x80) return 2;
  if (function == 1 || function == 3) return static_cast<uint8_t>(std::min(reply[2] + 2, 255));
  if (function == 5 || function == 6 || function == 15 || function == 16) return 5;
  return 0;
}

}  // namespace

void ModbusMaster::PutByte(uint8_t b, bool addToCrc) {
  if (requestLength_ >= kRequestSize) return;
  request_[requestLength_++] = b;
  if (addToCrc) crc_.Add(b);
}

void ModbusMaster::SendRequest(int channel, const uint8_t* fields, std::size_t n) {
  requestLength_ = 0;
  crc_.Start(0xFFFF);
  for (std::size_t i = 0; i < n; ++i) PutByte(fields[i], true);
  const uint16_t value = crc_.Value();
  PutByte(static_cast<uint8_t>(value), false);
  PutByte(static_cast<uint8_t>(value >> 8), false);
  channels_.PutBuffer(channel, request_, requestLength_);
}

void ModbusMaster::BuildRequest(int form, uint8_t station, uint8_t function, uint16_t address, uint16_t count) {
  const uint8_t fields[] = {station,
                            function,
                            static_cast<uint8_t>(address >> 8),
                            static_cast<uint8_t>(address),
                            static_cast<uint8_t>(count >> 8),
                            static_cast<uint8_t>(count)};
  // A read of 2 registers at 0x0010 from station 1 is 01 03 00 10 00 02 and the CRC; other
  // requests end after the address.
  const bool withCount = form == kWithCount && (function == 1 || function == 3);
  SendRequest(kModbusChannel, fields, withCount ? 6 : 4);
}

int ModbusMaster::ReadAndWait(uint8_t function, uint8_t station, uint16_t address, uint16_t count) {
  channels_.DropInput(kModbusChannel);
  ResetReceiver();
  BuildRequest(kWithCount, station, function, address, count);
  // A result of 0 says only that a reply was evaluated, even one that was dropped; LastOutcome
  // tells which.
  return WaitReply(station, kReplyWaitMs) ? 1 : 0;
}

int ModbusMaster::ReadCoilsAndWait(uint8_t station, uint16_t address, uint16_t count) {
  return ReadAndWait(1, station, address, count);
}

int ModbusMaster::ReadRegistersAndWait(uint8_t station, uint16_t address, uint16_t count) {
  return ReadAndWait(3, station, address, count);
}

bool ModbusMaster::WaitReply(uint8_t station, uint32_t ms) {
  TimeBase& time = channels_.Time();
  time.SetCountdown(kReplySlot, ms);
  for (;;) {
    if (ReceiverStep(kMaster, station) == 1) return false;
    if (time.Expired(kReplySlot)) return true;
  }
}

// Leaves outcome_, data_ and exception_ alone, since ReceiverStep calls this right after Evaluate
// has set them.
void ModbusMaster::ResetReceiver() {
  receiving_ = complete_ = lengthKnown_ = false;
  stored_ = 0;
  remaining_ = 0;
}

void ModbusMaster::Take(uint8_t b) {
  if (stored_ < kReplySize) {
    if (stored_ == 0) {
      receiving_ = true;
      crc_.Start(0xFFFF);
    }
    reply_[stored_++] = b;
    // The last two bytes are the reply's own CRC and stay out of the sum.
    if (!lengthKnown_ || remaining_ > 2) crc_.Add(b);
  }
  channels_.Time().SetCountdown(kSilenceSlot, kSilenceMs);
  if (!lengthKnown_) {
    if (stored_ != 3) return;
    remaining_ = RemainingAfterThird(reply_);
    // With an unknown function code the length stays open and the reply never completes; the
    // silence time-out in Idle clears it away.
    lengthKnown_ = remaining_ != 0;
    return;
  }
  if (remaining_ > 0) --remaining_;
  complete_ = remaining_ == 0;
}

int ModbusMaster::ReceiverStep(int form, uint8_t station) {
  if (form != kMaster) return 0;
  if (!channels_.HasInput(kModbusChannel)) {
    Idle();
    return 0;
  }
  const uint8_t b = channels_.PeekByte(kModbusChannel);
  channels_.DropByte(kModbusChannel);
  Take(b);
  if (!complete_) return 0;
  Evaluate(station);
  ResetReceiver();
  return 1;
}

void ModbusMaster::Idle() {
  TimeBase& time = channels_.Time();
  if (receiving_ && time.Expired(kSilenceSlot)) ResetReceiver();
  const auto until = TimeBase::Clock::now() + std::chrono::milliseconds(kIdleMs);
  while (TimeBase::Clock::now() < until && !time.BreakSet() && !channels_.HasInput(kModbusChannel)) {
    time.SleepUntil(until);
  }
}

void ModbusMaster::Evaluate(uint8_t station) {
  // Set first, so each early return below means a dropped reply. The data and count of an earlier
  // reply then stay in place.
  outcome_ = Outcome::Dropped;
  if (stored_ < 5 || (reply_[0] != 0 && reply_[0] != station)) return;
  const uint16_t received = static_cast<uint16_t>(reply_[stored_ - 2] | reply_[stored_ - 1] << 8);
  if (received != crc_.Value()) return;
  const uint8_t function = reply_[1];
  if (function & 0x80) {
    exception_ = reply_[2];
    dataCount_ = 0;
    outcome_ = Outcome::Exception;
    return;
  }
  if (function != 1 && function != 3) {
    outcome_ = Outcome::Other;
    return;
  }
  // Three head bytes and two CRC bytes are not data, so the announced count is held to what was
  // stored: nine bytes stored allow 4.
  dataCount_ = std::min<std::size_t>(reply_[2], stored_ - 5u);
  std::memcpy(data_, reply_ + 3, dataCount_);
  outcome_ = Outcome::Data;
}

}  // namespace plclink
