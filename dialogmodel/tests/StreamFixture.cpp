/*
 * Runs callbacks on library streams over a temporary file or the clipboard, so that a test can
 * inspect the bytes written or feed in its own. On the storing side the stream is closed before
 * its bytes are read back or put on the clipboard. On the loading side the version is set between
 * Open and the callback, and the result is the unread remainder. ByteFixture builds input by
 * chained appends to one vector.
 */
#include "dialogmodel/tests/StreamFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "commons/LittleEndian.h"
#include "commons/clipboard.h"

TempStreamFile::TempStreamFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/dialogmodel_XXXXXX";
  // mkstemp fills in the X characters in place and creates the file, so path_ is taken from
  // pattern only afterwards.
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  path_ = pattern;
}

TempStreamFile::~TempStreamFile() { std::remove(path_.c_str()); }

Bytes TempStreamFile::Store(const std::function<void(LibraryV200Stream&)>& write) {
  {
    LibraryV200Stream stream;
    stream.Open(path_.c_str(), BinaryStreamBase::kWrite);
    write(stream);
    stream.Close();
  }
  std::ifstream in(path_, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t TempStreamFile::Load(const Bytes& bytes, uint16_t version,
                                 const std::function<void(LibraryV200Stream&)>& read) {
  {
    // The scope closes the file, and so flushes it, before the stream opens the same path.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  LibraryV200Stream stream;
  stream.Open(path_.c_str(), BinaryStreamBase::kRead);
  stream.version = version;
  read(stream);
  // Taken while the stream is still open; with 10 bytes and a position of 7 the result is 3.
  const int32_t position = stream.Tell();
  stream.Close();
  return bytes.size() - static_cast<std::size_t>(position);
}

void CopyThroughClipboard(const std::function<void(LibraryV200Stream&)>& write) {
  // Declared before the stream, so that it is destroyed after the stream that was given its
  // address.
  ClipboardTransfer out;
  LibraryV200Stream stream;
  stream.SetTransfer(&out);
  stream.Open("", BinaryStreamBase::kWrite | BinaryStreamBase::kClipboard);
  write(stream);
  stream.Close();
  out.AppendTrailer();
  out.CopyToClipboard();
}

std::size_t PasteThroughClipboard(uint16_t version, const std::function<void(LibraryV200Stream&)>& read) {
  ClipboardTransfer in;
  LibraryV200Stream stream;
  stream.SetTransfer(&in);
  stream.Open("", BinaryStreamBase::kRead | BinaryStreamBase::kClipboard);
  stream.version = version;
  read(stream);
  const std::size_t left = in.BytesLeft();
  stream.Close();
  return left;
}

std::size_t LoadThroughClipboard(const Bytes& bytes, uint16_t version,
                                 const std::function<void(LibraryV200Stream&)>& read) {
  CopyThroughClipboard([&bytes](LibraryV200Stream& s) { s.WriteBytes(bytes.data(), static_cast<int>(bytes.size())); });
  return PasteThroughClipboard(version, read);
}

namespace {

template <class T>
void Append(Bytes& bytes, T value) {
  unsigned char encoded[sizeof(T)];
  EncodeLittleEndian(value, encoded);
  bytes.insert(bytes.end(), encoded, encoded + sizeof(T));
}

}  // namespace

ByteFixture& ByteFixture::U8(uint8_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::U16(uint16_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::U32(uint32_t v) {
  Append(bytes_, v);
  return *this;
}

ByteFixture& ByteFixture::Text(const char* text) {
  // The length counts the terminator: "OK" becomes 03 4F 4B 00, an empty text 01 00, and null the
  // single byte 00. From 254 characters on, n is at least 255 and FF precedes a 16-bit length.
  if (text == nullptr) return U8(0);
  const std::size_t n = std::strlen(text) + 1;
  if (n <= 254) {
    U8(static_cast<uint8_t>(n));
  } else {
    U8(0xFF).U16(static_cast<uint16_t>(n));
  }
  bytes_.insert(bytes_.end(), text, text + n);
  return *this;
}

ByteFixture& ByteFixture::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteFixture& ByteFixture::WinData(uint16_t type, int16_t x, int16_t y, int16_t width, int16_t height,
                                  uint32_t style) {
  // The sizes add up to 4 + 2 + 8 + 6 + 12 = 32, with the style at offset 20. The casts keep the
  // bits of negative numbers, so -22 is stored as EA FF.
  U32(0).U16(type);
  U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
  U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height));
  U16(0).U16(0).U16(0);
  return U32(style).U32(0).U32(0);
}
