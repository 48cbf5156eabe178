/*
 * Lets tests run library streams over real files without leaving anything behind. StoreRecord and
 * LoadRecord each create a TempPath, pass a stream on it to the caller's function and work with
 * plain byte vectors outside. ByteFixture builds such vectors field by field, and its methods
 * return the object so that calls can be chained.
 */
#include "symengine/tests/TestFiles.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commons/LittleEndian.h"
#include "commons/fileutility.h"

TempPath::TempPath(const char* suffix) {
  // mkdtemp writes the unique name over the six X characters, so it needs the string's own
  // writable buffer. A folder per object keeps equal file names apart.
  std::string pattern = TempFolderPath() + "symengine_XXXXXX";
  if (char* made = mkdtemp(pattern.data())) folder_ = made;
  path_ = folder_ + "/library" + suffix;
}

TempPath::~TempPath() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes StoreRecord(const std::function<void(LibraryV200Stream&)>& write) {
  TempPath file(".bin");
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kWrite);
    write(stream);
    // The stream must be closed before the file is read back, or buffered bytes could be absent.
    stream.Close();
  }
  return ReadFileBytes(file.Get());
}

std::size_t LoadRecord(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read) {
  TempPath file(".bin");
  WriteFileBytes(file.Get(), bytes);
  LibraryV200Stream stream;
  stream.Open(file.c_str(), BinaryStreamBase::kRead);
  stream.version = version;
  read(stream);
  // The position has to be taken while the stream is open. Zero bytes left means the reader
  // consumed the record exactly.
  const std::size_t used = static_cast<std::size_t>(stream.Tell());
  stream.Close();
  return bytes.size() - used;
}

ByteFixture& ByteFixture::U8(uint8_t v) {
  bytes_.push_back(v);
  return *this;
}

ByteFixture& ByteFixture::U16(uint16_t v) {
  unsigned char b[2];
  EncodeLittleEndian(v, b);
  bytes_.insert(bytes_.end(), b, b + 2);
  return *this;
}

ByteFixture& ByteFixture::U32(uint32_t v) {
  unsigned char b[4];
  EncodeLittleEndian(v, b);
  bytes_.insert(bytes_.end(), b, b + 4);
  return *this;
}

ByteFixture& ByteFixture::Text(const char* text) {
  if (!text || !*text) return U8(0);
  // The stored length includes the terminator: "ab" becomes 3, 'a', 'b', 0. From 255 on, a 0xFF
  // byte comes first and a 16-bit length follows.
  const std::size_t n = std::strlen(text) + 1;
  if (n <= 254) {
    U8(static_cast<uint8_t>(n));
  } else {
    U8(0xFF).U16(static_cast<uint16_t>(n));
  }
  bytes_.insert(bytes_.end(), text, text + n);
  return *this;
}

ByteFixture& ByteFixture::Block(const Bytes& bytes) {
  U16(static_cast<uint16_t>(bytes.size()));
  return Raw(bytes);
}

ByteFixture& ByteFixture::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteFixture& ByteFixture::Zeros(std::size_t n) {
  bytes_.insert(bytes_.end(), n, 0);
  return *this;
}
