// The library form of the binary stream: the type every Serialize method of the symbol
// library takes. It adds byte blocks, stored as a 16-bit little-endian size and the
// bytes, in both modes.
#pragma once

#include "commons/streams/BinaryStreamBase.h"
#include "commons/streams/ByteBlock.h"

class LibraryV200Stream : public BinaryStreamBase {
 public:
  LibraryV200Stream() = default;
  // A non-owning copy of a stream, for handing a base stream to Serialize methods.
  explicit LibraryV200Stream(const BinaryStreamBase& stream) : BinaryStreamBase(stream) {}
  LibraryV200Stream(const LibraryV200Stream& stream) = default;

  // The base transfers, answering this stream so that chains reach the block members.
  template <StoredValue T>
  LibraryV200Stream& operator<<(T value) {
    BinaryStreamBase::operator<<(value);
    return *this;
  }
  template <StoredValue T>
  LibraryV200Stream& operator>>(T& value) {
    BinaryStreamBase::operator>>(value);
    return *this;
  }
  LibraryV200Stream& PutString(const kQC_String& text) {
    BinaryStreamBase::PutString(text);
    return *this;
  }
  LibraryV200Stream& GetString(kQC_String& text) {
    BinaryStreamBase::GetString(text);
    return *this;
  }

  // Throws code 1 when a byte cannot be written.
  LibraryV200Stream& PutBlock(const ByteBlock& block);
  // Throws code 2, with the block empty, when the stored size is more than the data
  // left or the bytes cannot be read.
  LibraryV200Stream& GetBlock(ByteBlock& block);
};
