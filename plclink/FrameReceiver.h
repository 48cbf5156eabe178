// The receive state machine that recognises one frame in a channel's byte stream:
// start byte kStart, type, length (kLongLength: a 16-bit length follows, not stored),
// station word, a second word in the types kAccepted and kRefused, the data, and the
// check low byte first. Types kReady and kEndAccepted carry no data; kAccepted and
// kRefused end after their second word whatever the length says; a data frame of
// length 0 goes straight to its check.
//
// The buffer holds the largest reply a command accepts. A longer frame still runs
// through the states but is marked overflowed; readers never read past what was
// stored. The receiver reports the computed and the received check; whoever waits
// for a reply decides what a wrong check means. Stray bytes before a frame and
// frames with a wrong check go into the reply statistics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plclink/FrameCheck.h"
#include "plclink/ReplyStats.h"

namespace plclink {

class FrameReceiver {
 public:
  static constexpr std::size_t kMaxData = 2048;
  // Start, type, length, station, data, check.
  static constexpr std::size_t kBufferSize = 5 + kMaxData + 2;
  static constexpr std::size_t kDataOffset = 5;

  void SetCheckKind(char kind) { kind_ = kind; }
  char CheckKind() const { return kind_; }

  // State 0, store index 0, frame type 0.
  void Reset();
  // Fills the buffer with 0xFC.
  void ClearBuffer();
  // The frame type when `b` completed a frame, else 0.
  uint8_t Feed(uint8_t b);

  uint8_t Type() const { return type_; }
  uint16_t LengthByte() const { return lengthByte_; }
  // The data length the frame announced (short or long form).
  uint16_t AnnouncedLength() const { return announced_; }
  uint16_t Station() const { return station_; }
  uint16_t SecondWord() const { return second_; }
  uint16_t ComputedCheck() const { return computed_; }
  uint16_t ReceivedCheck() const { return received_; }
  bool CheckMatches() const { return computed_ == received_; }
  bool Overflowed() const { return overflowed_; }

  // Data bytes that are in the buffer (at most the announced length).
  std::size_t StoredData() const;
  // Data byte `i`, 0 beyond the stored data.
  uint8_t Data(std::size_t i) const;
  // The little-endian value of data bytes i to i+1 / i to i+3, 0 beyond the stored data.
  uint16_t DataWord(std::size_t i) const;
  uint32_t DataLong(std::size_t i) const;
  // Copies up to `n` data bytes from data byte `from`; the number copied.
  std::size_t CopyData(std::size_t from, uint8_t* out, std::size_t n) const;
  const uint8_t* Buffer() const { return buffer_; }
  // The frame type when a zero byte completed a frame, else 0.
  uint8_t FeedZero() { return Feed(0); }

  ReplyStats& Stats() { return stats_; }

 private:
  void Store(uint8_t b);
  void StoreChecked(uint8_t b);
  void StoreData(uint8_t b);
  int AfterStation() const;

  uint8_t buffer_[kBufferSize] = {};
  int state_ = 0;
  std::size_t index_ = 0;
  uint8_t type_ = 0;
  uint16_t lengthByte_ = 0;
  uint16_t announced_ = 0;
  uint16_t countdown_ = 0;
  uint16_t station_ = 0;
  uint16_t second_ = 0;
  uint16_t computed_ = 0;
  uint16_t received_ = 0;
  bool overflowed_ = false;
  std::size_t dataStored_ = 0;
  char kind_ = 'a';
  FrameCheck check_;
  ReplyStats stats_;
};

}  // namespace plclink
