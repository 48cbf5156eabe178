// Test helpers: unique temporary files, library streams over them, and a builder of
// hand-made little-endian byte fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commons/LibraryV200Stream.h"

using Bytes = std::vector<unsigned char>;

// A unique path in the temporary folder, removed (with a temporary sibling) at the end.
class TempPath {
 public:
  explicit TempPath(const char* suffix = ".slx");
  ~TempPath();
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;
  const std::string& Get() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string folder_;
  std::string path_;
};

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

// The bytes `write` puts on a storing library stream.
Bytes StoreRecord(const std::function<void(LibraryV200Stream&)>& write);
// Runs `read` on a loading stream of library version `version` over `bytes`;
// answers how many bytes were left unread.
std::size_t LoadRecord(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read);

// Appends fields in their stored form.
class ByteFixture {
 public:
  ByteFixture& U8(uint8_t v);
  ByteFixture& U16(uint16_t v);
  ByteFixture& U32(uint32_t v);
  // A text in the LASCIIZ form of a file (absent for null).
  ByteFixture& Text(const char* text);
  // A byte block: 16-bit size and the bytes.
  ByteFixture& Block(const Bytes& bytes);
  ByteFixture& Raw(const Bytes& bytes);
  ByteFixture& Zeros(std::size_t n);
  const Bytes& Get() const { return bytes_; }
  Bytes& Get() { return bytes_; }

 private:
  Bytes bytes_;
};
