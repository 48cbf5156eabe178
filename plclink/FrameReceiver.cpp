/*
 * Turns a byte stream into frames, one byte per Feed call, with the state held between calls. Each
 * state handles its byte and picks the next state; the second check byte makes Feed return the
 * frame type. The accessors then read the frame in place, so its contents must be taken before the
 * next start byte, which begins overwriting the buffer.
 */
#include "plclink/FrameReceiver.h"

#include <algorithm>
#include <cstring>

#include "plclink/FrameCheck.h"
#include "plclink/FrameTypes.h"

namespace plclink {
namespace {

// States of the machine (numbered as the wire order goes).
enum : int {
  kIdle = 0,
  kType = 1,
  kLength = 2,
  kStationLow = 3,
  kStationHigh = 4,
  kSecondLow = 5,
  kSecondHigh = 6,
  kData = 7,
  kCheckLow = 8,
  kCheckHigh = 9,
  kLongLow = 11,
  kLongHigh = 12,
};

}  // namespace

// Only the state, index and type are cleared; the last frame's data stays readable until the next
// start byte.
void FrameReceiver::Reset() {
  state_ = kIdle;
  index_ = 0;
  type_ = 0;
}

void FrameReceiver::ClearBuffer() { std::memset(buffer_, 0xFC, sizeof buffer_); }

void FrameReceiver::Store(uint8_t b) {
  if (index_ < kBufferSize) {
    buffer_[index_++] = b;
    return;
  }
  overflowed_ = true;
}

void FrameReceiver::StoreChecked(uint8_t b) {
  Store(b);
  check_.Add(b);
}

void FrameReceiver::StoreData(uint8_t b) {
  // Data byte 2,049 may still fall into the space of the check bytes, but it is not counted, so
  // the readers stop at 2,048.
  if (index_ < kBufferSize && dataStored_ < kMaxData) ++dataStored_;
  StoreChecked(b);
}

int FrameReceiver::AfterStation() const {
  if (type_ == frames::kReady || type_ == frames::kEndAccepted) return kCheckLow;
  if (type_ == frames::kAccepted || type_ == frames::kRefused) return kSecondLow;
  return countdown_ == 0 ? kCheckLow : kData;
}

uint8_t FrameReceiver::Feed(uint8_t b) {
  switch (state_) {
    case kIdle:
      if (b != frames::kStart) {
        stats_.Update({ReplySample::kEvent | ReplySample::kError, 0});
        return 0;
      }
      check_.Start(kind_);
      index_ = 0;
      type_ = 0;
      dataStored_ = 0;
      overflowed_ = false;
      StoreChecked(b);
      state_ = kType;
      return 0;
    case kType:
      type_ = b;
      StoreChecked(b);
      state_ = kLength;
      return 0;
    case kLength:
      lengthByte_ = b;
      countdown_ = b;
      StoreChecked(b);
      state_ = b == frames::kLongLength ? kLongLow : kStationLow;
      return 0;
    case kLongLow:
      countdown_ = b;
      // Checked but not stored, so the data starts at offset 5 in both length forms.
      check_.Add(b);
      state_ = kLongHigh;
      return 0;
    case kLongHigh:
      countdown_ = static_cast<uint16_t>(countdown_ | (b << 8));
      check_.Add(b);
      state_ = kStationLow;
      return 0;
    case kStationLow:
      // Kept here because the data state counts countdown_ down to 0.
      announced_ = countdown_;
      station_ = b;
      StoreChecked(b);
      state_ = kStationHigh;
      return 0;
    case kStationHigh:
      station_ = static_cast<uint16_t>(station_ | (b << 8));
      StoreChecked(b);
      state_ = AfterStation();
      return 0;
    case kSecondLow:
      second_ = b;
      // Also kept as data bytes 0 and 1, readable there only if the announced length covers them.
      StoreData(b);
      state_ = kSecondHigh;
      return 0;
    case kSecondHigh:
      second_ = static_cast<uint16_t>(second_ | (b << 8));
      StoreData(b);
      state_ = kCheckLow;
      return 0;
    case kData:
      StoreData(b);
      if (countdown_ > 0) --countdown_;
      if (countdown_ == 0) state_ = kCheckLow;
      return 0;
    case kCheckLow:
      received_ = b;
      Store(b);
      state_ = kCheckHigh;
      return 0;
    default:
      received_ = static_cast<uint16_t>(received_ | (b << 8));
      Store(b);
      computed_ = check_.Result();
      if (computed_ != received_) stats_.Update({ReplySample::kError, 0});
      state_ = kIdle;
      // The type is returned even after a wrong check; CheckMatches tells the two cases apart.
      return type_;
  }
}

std::size_t FrameReceiver::StoredData() const { return std::min<std::size_t>(announced_, dataStored_); }

uint8_t FrameReceiver::Data(std::size_t i) const { return i < StoredData() ? buffer_[kDataOffset + i] : 0; }

// A word that straddles the end gets 0 for its missing high byte: with 5 bytes stored, DataWord(4)
// is just byte 4.
uint16_t FrameReceiver::DataWord(std::size_t i) const { return static_cast<uint16_t>(Data(i) | (Data(i + 1) << 8)); }

uint32_t FrameReceiver::DataLong(std::size_t i) const {
  return uint32_t{DataWord(i)} | (uint32_t{DataWord(i + 2)} << 16);
}

std::size_t FrameReceiver::CopyData(std::size_t from, uint8_t* out, std::size_t n) const {
  const std::size_t stored = StoredData();
  if (from >= stored) return 0;
  const std::size_t count = std::min(n, stored - from);
  std::memcpy(out, buffer_ + kDataOffset + from, count);
  return count;
}

}  // namespace plclink
