/*
 * Converts the symbol summary to and from its 20 file bytes, one field at a time in little-endian
 * order, so the result does not depend on the host's byte order. Store and Load use the same
 * offsets and must change together.
 */
#include "symengine/libraryv200/SymbolHeader.h"

#include "commons/records/LittleEndian.h"

void tagSYMHEADERV200::Store(unsigned char out[kSize]) const {
  EncodeLittleEndian(size, out + 0);
  EncodeLittleEndian(word2, out + 2);
  EncodeLittleEndian(word4, out + 4);
  EncodeLittleEndian(word6, out + 6);
  EncodeLittleEndian(groupCode, out + 8);
  EncodeLittleEndian(typeFlags, out + 10);
  out[12] = byte12;
  // The single byte at 12 puts the following two-byte fields at odd offsets.
  EncodeLittleEndian(pureWidth, out + 13);
  EncodeLittleEndian(pureHeight, out + 15);
  EncodeLittleEndian(word17, out + 17);
  out[19] = byte19;
}

void tagSYMHEADERV200::Load(const unsigned char in[kSize]) {
  size = DecodeLittleEndian<uint16_t>(in + 0);
  word2 = DecodeLittleEndian<uint16_t>(in + 2);
  word4 = DecodeLittleEndian<uint16_t>(in + 4);
  word6 = DecodeLittleEndian<uint16_t>(in + 6);
  groupCode = DecodeLittleEndian<uint16_t>(in + 8);
  typeFlags = DecodeLittleEndian<uint16_t>(in + 10);
  byte12 = in[12];
  pureWidth = DecodeLittleEndian<int16_t>(in + 13);
  pureHeight = DecodeLittleEndian<int16_t>(in + 15);
  word17 = DecodeLittleEndian<uint16_t>(in + 17);
  byte19 = in[19];
}
