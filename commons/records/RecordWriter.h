// RecordWriter: builds stored bytes. Appends little-endian fields of their stored
// widths, zero-padded fixed-length texts and counted texts, and fills fields of a
// record already laid out (PutAt). A field that does not fit records a RecordFault
// (offset, record name, what was expected) and later writes change nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "commons/records/LittleEndian.h"
#include "commons/records/RecordFault.h"

class RecordWriter {
 public:
  // A writer named `record` that holds at most `limit` bytes.
  explicit RecordWriter(std::string record = {}, std::size_t limit = std::numeric_limits<std::size_t>::max());

  bool Ok() const { return !fault_.Failed(); }
  const RecordFault& Fault() const { return fault_; }
  const std::string& Bytes() const { return bytes_; }
  std::string& Bytes() { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

  template <StoredValue T>
  void Put(T value) {
    unsigned char bytes[sizeof(T)];
    EncodeLittleEndian(value, bytes);
    Append(bytes, sizeof(T), "value");
  }
  // A value into bytes already written; a position past them is a fault.
  template <StoredValue T>
  void PutAt(std::size_t position, T value) {
    unsigned char* at = Room(position, sizeof(T));
    if (at) EncodeLittleEndian(value, at);
  }
  // n bytes into bytes already written; a position past them is a fault.
  void PutBytesAt(std::size_t position, const void* data, std::size_t n);
  void Append(const void* data, std::size_t n, const char* what);
  void Zeros(std::size_t n);
  // `text` in a field of `size` bytes, zero-padded; a text of `size` characters or
  // more (no room for the zero) is a fault.
  void FixedText(std::string_view text, std::size_t size, const char* what);
  void FixedTextAt(std::size_t position, std::string_view text, std::size_t size, const char* what);
  // A count byte and the characters; a text of more than 255 characters is a fault.
  void CountedText(std::string_view text, const char* what);

  bool Fail(std::string expected);

 private:
  bool TextFits(std::string_view text, std::size_t size, const char* what);
  unsigned char* Room(std::size_t position, std::size_t n);

  std::string bytes_;
  std::size_t limit_;
  RecordFault fault_;
};
