// The library form of the binary stream: the type every Serialize method of the symbol
// library takes. It adds byte blocks, stored as a 16-bit little-endian size and the
// bytes, in both modes.
#pragma once

#include "commons/BinaryStreamBase.h"
#include "commons/ByteBlock.h"

class LibraryV200Stream : public BinaryStreamBase {
 public:
  LibraryV200Stream() = default;
  // A non-owning copy of a stream, for handing a base stream to Serialize methods.
  explicit LibraryV200Stream(const BinaryStreamBase& stream) : BinaryStreamBase(stream) {}
  LibraryV200Stream(const LibraryV200Stream& stream) = default;

  // Throws code 1 when a byte cannot be written.
  LibraryV200Stream& PutBlock(const ByteBlock& block);
  // Throws code 2, with the block empty, when the stored size is more than the data
  // left or the bytes cannot be read.
  LibraryV200Stream& GetBlock(ByteBlock& block);
};
