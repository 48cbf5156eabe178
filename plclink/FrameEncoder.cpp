/*
 * Builds one frame front to back: ShortHeader or Begin empties the buffer and restarts the check,
 * the Put calls append data, and PutCheck closes the frame.
 */
#include "plclink/FrameEncoder.h"

#include "plclink/FrameTypes.h"
#include "plclink/InternalError.h"

namespace plclink {

void FrameEncoder::Begin(char kind) {
  length_ = 0;
  check_.Start(kind);
}

int FrameEncoder::AddRaw(uint8_t b) {
  // Byte 1,023 still answers 1; byte 1,024 is stored but reported with 0, and later ones are
  // dropped without a report.
  if (length_ >= kCapacity) return 0;
  buffer_[length_++] = b;
  if (length_ < kCapacity) return 1;
  PLCLINK_INTERNAL_ERROR();
  return 0;
}

int FrameEncoder::PutByte(uint8_t b) {
  // The check counts the byte even when AddRaw then drops it.
  check_.Add(b);
  return AddRaw(b);
}

void FrameEncoder::PutWord(uint16_t v) {
  PutByte(static_cast<uint8_t>(v));
  PutByte(static_cast<uint8_t>(v >> 8));
}

void FrameEncoder::PutLong(uint32_t v) {
  PutWord(static_cast<uint16_t>(v));
  PutWord(static_cast<uint16_t>(v >> 16));
}

void FrameEncoder::PutBytes(const uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) PutByte(bytes[i]);
}

void FrameEncoder::PutCheck() {
  const uint16_t check = check_.Result();
  AddRaw(static_cast<uint8_t>(check));
  AddRaw(static_cast<uint8_t>(check >> 8));
}

void FrameEncoder::ShortHeader(char kind, uint8_t type, uint8_t length, uint16_t station) {
  Begin(kind);
  PutByte(frames::kStart);
  PutByte(type);
  PutByte(length);
  PutWord(station);
}

}  // namespace plclink
