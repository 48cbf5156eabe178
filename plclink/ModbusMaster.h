// A small MODBUS RTU master on channel 0: requests to read coils and holding
// registers, and a byte-by-byte reply receiver. A reply is complete when the count
// its function code announces has arrived; 300 ms of silence in the middle of one
// drops it. A reply from another station (station 0 is always taken) or with a
// wrong CRC is dropped. At most 255 bytes of a reply are stored; a longer one fails
// its CRC test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plclink/Crc16Table.h"

namespace plclink {

class Channels;

class ModbusMaster {
 public:
  static constexpr std::size_t kRequestSize = 2048;
  static constexpr std::size_t kReplySize = 255;
  // Countdown slots and their times: the silence between reply bytes and the reply wait.
  static constexpr int kSilenceSlot = 3;
  static constexpr uint32_t kSilenceMs = 300;
  static constexpr int kReplySlot = 1;
  static constexpr uint32_t kReplyWaitMs = 1500;
  // The idle pause of a receiver step without input.
  static constexpr uint32_t kIdleMs = 45;
  // Receiver forms; only the master's is built.
  static constexpr int kMaster = 1;
  // Request forms: 1 adds the count to reads.
  static constexpr int kWithCount = 1;

  enum class Outcome { None, Dropped, Data, Exception, Other };

  explicit ModbusMaster(Channels& channels) : channels_(channels) {}

  // Appends to the request buffer.
  void PutByte(uint8_t b, bool addToCrc);
  // Fills the request buffer with `fields` and their CRC (low byte first) and sends it.
  void SendRequest(int channel, const uint8_t* fields, std::size_t n);
  const uint8_t* Request() const { return request_; }
  std::size_t RequestLength() const { return requestLength_; }

  void BuildRequest(int form, uint8_t station, uint8_t function, uint16_t address, uint16_t count);
  void ReadCoils(uint8_t station, uint16_t address, uint16_t count) {
    BuildRequest(kWithCount, station, 1, address, count);
  }
  void ReadRegisters(uint8_t station, uint16_t address, uint16_t count) {
    BuildRequest(kWithCount, station, 3, address, count);
  }
  // Discard channel 0's input, reset the receiver, send, wait 1,500 ms: 0 when a
  // reply was taken, 1 when the time ran out.
  int ReadCoilsAndWait(uint8_t station, uint16_t address, uint16_t count);
  int ReadRegistersAndWait(uint8_t station, uint16_t address, uint16_t count);
  // True when `ms` passed (or the user broke off) before a reply was evaluated.
  bool WaitReply(uint8_t station, uint32_t ms);

  void ResetReceiver();
  // 1 when a reply was evaluated, else 0 (after a pause of 45 ms when no byte waited).
  int ReceiverStep(int form, uint8_t station);

  // What the last evaluated reply was, and what it left.
  Outcome LastOutcome() const { return outcome_; }
  const uint8_t* Data() const { return data_; }
  std::size_t DataCount() const { return dataCount_; }
  uint8_t ExceptionCode() const { return exception_; }

 private:
  int ReadAndWait(uint8_t function, uint8_t station, uint16_t address, uint16_t count);
  void Take(uint8_t b);
  void Evaluate(uint8_t station);
  void Idle();

  Channels& channels_;
  Crc16Table crc_;
  uint8_t request_[kRequestSize] = {};
  std::size_t requestLength_ = 0;

  uint8_t reply_[kReplySize] = {};
  uint8_t stored_ = 0;
  uint8_t remaining_ = 0;
  bool receiving_ = false;
  bool complete_ = false;
  bool lengthKnown_ = false;

  uint8_t data_[kReplySize] = {};
  std::size_t dataCount_ = 0;
  uint8_t exception_ = 0;
  Outcome outcome_ = Outcome::None;
};

}  // namespace plclink
