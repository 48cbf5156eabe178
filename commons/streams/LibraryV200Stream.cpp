/*
 * Moves byte blocks through the medium's current channel and turns a failed transfer into the
 * stream's write or read error.
 */
#include "commons/streams/LibraryV200Stream.h"

LibraryV200Stream& LibraryV200Stream::PutBlock(const ByteBlock& block) {
  if (!block.WriteToHandle(Medium().Channel())) Fail(BinaryStreamBaseFileError::kWrite);
  return *this;
}

LibraryV200Stream& LibraryV200Stream::GetBlock(ByteBlock& block) {
  if (!block.ReadFromHandle(Medium().Channel(), Medium().BytesLeft())) Fail(BinaryStreamBaseFileError::kRead);
  return *this;
}
