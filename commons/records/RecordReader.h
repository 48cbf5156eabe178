// RecordReader: a bounded cursor over stored bytes. Reads little-endian fields of
// their stored widths, fixed-length and counted texts and nested records; never
// reads past its bytes. The first read that does not fit records a RecordFault
// (offset, record name, what was expected) and every later read answers zero or
// an empty text, so a reader can read a whole record and check Ok() once.
//
// Offsets in faults count from the start of the whole block: a nested record keeps
// the offset of its first byte and its own name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "commons/records/RecordFault.h"

class RecordReader {
 public:
  // A reader of `size` bytes named `record`; `base` is the offset of the first byte
  // in the block the faults count from.
  RecordReader(const void* bytes, std::size_t size, std::string record = {}, std::size_t base = 0);

  bool Ok() const { return !fault_.Failed(); }
  const RecordFault& Fault() const { return fault_; }
  const std::string& Name() const { return fault_.record; }
  void SetName(std::string record) { fault_.record = std::move(record); }

  const uint8_t* Data() const { return bytes_; }
  std::size_t Size() const { return size_; }
  std::size_t Position() const { return position_; }
  std::size_t Left() const { return size_ - position_; }
  // The offset of the cursor in the whole block.
  std::size_t Offset() const { return base_ + position_; }

  // Moves the cursor to a position inside the record (its end included).
  bool Seek(std::size_t position);

  // The value at the cursor, which moves past it; 0 when it does not fit.
  template <StoredValue T>
  T Get(const char* what) {
    const uint8_t* at = Take(sizeof(T), what);
    return at ? DecodeLittleEndian<T>(at) : T{};
  }
  // The value at a position of the record; the cursor stays. 0 when it does not fit.
  template <StoredValue T>
  T GetAt(std::size_t position, const char* what) {
    const uint8_t* at = Span(position, sizeof(T), what);
    return at ? DecodeLittleEndian<T>(at) : T{};
  }
  uint8_t Byte(const char* what) { return Get<uint8_t>(what); }
  uint16_t Word(const char* what) { return Get<uint16_t>(what); }

  // The next n bytes; null when fewer are left.
  const uint8_t* Take(std::size_t n, const char* what);
  // n bytes at a position of the record; the cursor stays.
  const uint8_t* Span(std::size_t position, std::size_t n, const char* what);
  bool Skip(std::size_t n, const char* what) { return Take(n, what) != nullptr; }

  // The text of a zero-padded field of `size` bytes (all of it when no zero ends it).
  std::string_view FixedText(std::size_t size, const char* what);
  std::string_view FixedTextAt(std::size_t position, std::size_t size, const char* what);
  // A text of a count byte and that many characters.
  std::string_view CountedText(const char* what);
  // A zero-terminated text that must end inside the record; the cursor moves past the zero.
  std::string_view ZeroText(const char* what);

  // The next n bytes as a record of their own; the cursor moves past them. When
  // they do not fit, the nested reader is empty and both readers keep the fault.
  RecordReader Record(std::size_t n, std::string record);
  // The rest of this record from `position` as a record of its own.
  RecordReader RecordAt(std::size_t position, std::size_t n, std::string record);

  // Records a fault at the cursor (the first fault wins); answers false.
  bool Fail(std::string expected) { return FailAt(position_, std::move(expected)); }
  bool FailAt(std::size_t position, std::string expected);
  // Takes over the fault of a nested reader; answers Ok().
  bool Adopt(const RecordReader& inner);

 private:
  bool Short(std::size_t position, std::size_t n, const char* what);

  const uint8_t* bytes_;
  std::size_t size_;
  std::size_t base_;
  std::size_t position_ = 0;
  RecordFault fault_;
};
