/*
 * Reads fields from a caller's block without copying it: returned pointers and views point into
 * that block, which must outlive them. Span checks a range and Take adds the cursor move. The
 * first failure stays in fault_, and its text doubles as the failed state, so later reads stop
 * early. A nested reader keeps its own fault, which reaches the outer one only through Adopt.
 */
#include "commons/records/RecordReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Format.h"

// A null block counts as empty whatever size is given.
RecordReader::RecordReader(const void* bytes, std::size_t size, std::string record, std::size_t base)
    : bytes_(static_cast<const uint8_t*>(bytes)), size_(bytes ? size : 0), base_(base) {
  fault_.record = std::move(record);
}

bool RecordReader::Seek(std::size_t position) {
  if (!Ok()) return false;
  if (position > size_)
    return FailAt(position_, platform::Format("position %lu past the end (%lu bytes)", static_cast<uint32_t>(position),
                                              static_cast<uint32_t>(size_)));
  position_ = position;
  return true;
}

bool RecordReader::Short(std::size_t position, std::size_t n, const char* what) {
  const std::size_t left = position <= size_ ? size_ - position : 0;
  return FailAt(position, platform::Format("%s needs %lu bytes, %lu left", what, static_cast<uint32_t>(n),
                                           static_cast<uint32_t>(left)));
}

const uint8_t* RecordReader::Span(std::size_t position, std::size_t n, const char* what) {
  if (!Ok()) return nullptr;
  // Subtracting after the position check avoids the wrap that position + n could have. With 10
  // bytes and position 8, n = 2 fits and n = 3 fails.
  if (position > size_ || n > size_ - position) {
    Short(position, n, what);
    return nullptr;
  }
  return bytes_ + position;
}

const uint8_t* RecordReader::Take(std::size_t n, const char* what) {
  const uint8_t* at = Span(position_, n, what);
  if (at) position_ += n;
  return at;
}

std::string_view RecordReader::FixedTextAt(std::size_t position, std::size_t size, const char* what) {
  const uint8_t* at = Span(position, size, what);
  if (!at) return {};
  const auto* text = reinterpret_cast<const char*>(at);
  return std::string_view(text, static_cast<std::size_t>(std::find(text, text + size, '\0') - text));
}

std::string_view RecordReader::FixedText(std::size_t size, const char* what) {
  const std::string_view text = FixedTextAt(position_, size, what);
  // The cursor passes the whole field, not just the text: "AB" in an 8-byte field moves it by 8.
  if (Ok()) position_ += size;
  return text;
}

std::string_view RecordReader::CountedText(const char* what) {
  // A failed count read gives 0, but Take still answers null because the reader has already
  // failed.
  const std::size_t count = Byte(what);
  const uint8_t* at = Take(count, what);
  return at ? std::string_view(reinterpret_cast<const char*>(at), count) : std::string_view();
}

std::string_view RecordReader::ZeroText(const char* what) {
  if (!Ok()) return {};
  const void* zero = std::memchr(bytes_ + position_, 0, Left());
  if (!zero) {
    FailAt(position_, platform::Format("%s has no terminating zero", what));
    return {};
  }
  const std::size_t length = static_cast<std::size_t>(static_cast<const uint8_t*>(zero) - (bytes_ + position_));
  const std::string_view text(reinterpret_cast<const char*>(bytes_ + position_), length);
  position_ += length + 1;
  return text;
}

RecordReader RecordReader::RecordAt(std::size_t position, std::size_t n, std::string record) {
  // The name is used here before the next line moves it away.
  const uint8_t* at = Span(position, n, record.c_str());
  RecordReader inner(at, at ? n : 0, std::move(record), base_ + position);
  // fault_.offset already includes the base, so it is copied unchanged; only the name is the
  // nested record's.
  if (!at) inner.fault_ = RecordFault{fault_.offset, inner.fault_.record, fault_.expected};
  return inner;
}

RecordReader RecordReader::Record(std::size_t n, std::string record) {
  const std::size_t start = position_;
  RecordReader inner = RecordAt(start, n, std::move(record));
  if (Ok()) position_ = start + n;
  return inner;
}

bool RecordReader::FailAt(std::size_t position, std::string expected) {
  if (!Ok()) return false;
  // A record with base 0x100 that fails at position 4 reports 0x104. The expected text must not be
  // empty, or Ok() would stay true.
  fault_.offset = base_ + position;
  fault_.expected = std::move(expected);
  return false;
}

bool RecordReader::Adopt(const RecordReader& inner) {
  if (Ok() && !inner.Ok()) fault_ = inner.fault_;
  return Ok();
}
