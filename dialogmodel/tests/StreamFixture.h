// Test helpers: library streams over a temporary file, and a builder of hand-made
// little-endian byte fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commons/LibraryV200Stream.h"

using Bytes = std::vector<unsigned char>;

// A temporary file with a unique name, removed at the end.
class TempStreamFile {
 public:
  TempStreamFile();
  ~TempStreamFile();
  TempStreamFile(const TempStreamFile&) = delete;
  TempStreamFile& operator=(const TempStreamFile&) = delete;

  // The bytes written by `write` on a storing library stream.
  Bytes Store(const std::function<void(LibraryV200Stream&)>& write);
  // Runs `read` on a loading library stream over `bytes` of library version
  // `version`, and answers how many bytes it left unread.
  std::size_t Load(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read);

 private:
  std::string path_;
};

// Writes through a clipboard stream onto the (in-memory) clipboard.
void CopyThroughClipboard(const std::function<void(LibraryV200Stream&)>& write);
// Reads back through a clipboard stream of library version `version`; answers how
// many bytes were left unread.
std::size_t PasteThroughClipboard(uint16_t version, const std::function<void(LibraryV200Stream&)>& read);
// Runs `read` over raw bytes put on the clipboard.
std::size_t LoadThroughClipboard(const Bytes& bytes, uint16_t version,
                                 const std::function<void(LibraryV200Stream&)>& read);

// Appends fields in their stored form.
class ByteFixture {
 public:
  ByteFixture& U8(uint8_t v);
  ByteFixture& U16(uint16_t v);
  ByteFixture& U32(uint32_t v);
  // A text in the LASCIIZ form of a file (absent for null).
  ByteFixture& Text(const char* text);
  ByteFixture& Raw(const Bytes& bytes);
  // A 32-byte window data block.
  ByteFixture& WinData(uint16_t type, int16_t x, int16_t y, int16_t width, int16_t height, uint32_t style);
  const Bytes& Get() const { return bytes_; }

 private:
  Bytes bytes_;
};
