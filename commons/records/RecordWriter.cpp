/*
 * Builds a record in bytes_, either by appending through Append and Zeros, which hold the size to
 * limit_, or by filling bytes already written through Room. The first failure is kept in fault_
 * and stops later writes, so a caller can write a whole record and check Ok() once.
 */
#include "commons/records/RecordWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Format.h"

RecordWriter::RecordWriter(std::string record, std::size_t limit) : limit_(limit) { fault_.record = std::move(record); }

bool RecordWriter::Fail(std::string expected) {
  if (!Ok()) return false;
  // The offset is the number of bytes written so far, even when the failed field lies earlier in
  // the record.
  fault_.offset = bytes_.size();
  fault_.expected = std::move(expected);
  return false;
}

void RecordWriter::Append(const void* data, std::size_t n, const char* what) {
  if (!Ok()) return;
  // The subtraction relies on the size never exceeding limit_, so code that grows the string
  // through Bytes() must respect the limit too. With a limit of 16 and 12 written, 4 bytes fit and
  // 5 fail.
  if (n > limit_ - bytes_.size()) {
    Fail(platform::Format("%s of %lu bytes past the limit of %lu", what, static_cast<uint32_t>(n),
                          static_cast<uint32_t>(limit_)));
    return;
  }
  if (n != 0) bytes_.append(static_cast<const char*>(data), n);
}

void RecordWriter::Zeros(std::size_t n) {
  if (!Ok()) return;
  if (n > limit_ - bytes_.size()) {
    Fail(platform::Format("%lu zero bytes past the limit of %lu", static_cast<uint32_t>(n),
                          static_cast<uint32_t>(limit_)));
    return;
  }
  bytes_.append(n, '\0');
}

unsigned char* RecordWriter::Room(std::size_t position, std::size_t n) {
  if (!Ok()) return nullptr;
  if (position > bytes_.size() || n > bytes_.size() - position) {
    Fail(platform::Format("field at %lu of %lu bytes past the written %lu", static_cast<uint32_t>(position),
                          static_cast<uint32_t>(n), static_cast<uint32_t>(bytes_.size())));
    return nullptr;
  }
  // The pointer holds only until bytes_ next grows.
  return reinterpret_cast<unsigned char*>(bytes_.data()) + position;
}

bool RecordWriter::TextFits(std::string_view text, std::size_t size, const char* what) {
  if (!Ok()) return false;
  // One byte is kept for the zero: an 8-byte field takes at most 7 characters.
  if (text.size() < size) return true;
  return Fail(platform::Format("%s of %lu characters in a field of %lu bytes", what, static_cast<uint32_t>(text.size()),
                               static_cast<uint32_t>(size)));
}

void RecordWriter::PutBytesAt(std::size_t position, const void* data, std::size_t n) {
  unsigned char* at = Room(position, n);
  if (at && n != 0) std::memcpy(at, data, n);
}

void RecordWriter::FixedTextAt(std::size_t position, std::string_view text, std::size_t size, const char* what) {
  if (!TextFits(text, size, what)) return;
  unsigned char* at = Room(position, size);
  if (!at) return;
  // Clearing the whole field first removes the tail of a longer text stored there before.
  std::memset(at, 0, size);
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
}

void RecordWriter::FixedText(std::string_view text, std::size_t size, const char* what) {
  if (!TextFits(text, size, what)) return;
  const std::size_t position = bytes_.size();
  // Room accepts only written bytes, so the field is laid out first. If this hits the limit, the
  // next call changes nothing.
  Zeros(size);
  FixedTextAt(position, text, size, what);
}

void RecordWriter::CountedText(std::string_view text, const char* what) {
  // Checked before the count is written, because 256 would be stored as 0.
  if (Ok() && text.size() > 0xFF) {
    Fail(platform::Format("%s of %lu characters for a count byte", what, static_cast<uint32_t>(text.size())));
    return;
  }
  Put(static_cast<uint8_t>(text.size()));
  Append(text.data(), text.size(), what);
}
