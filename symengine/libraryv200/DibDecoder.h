// DibDecoder: the stored picture of a symbol, a device-independent bitmap (a 40-byte
// header, a colour table and the pixel rows), decoded into a platform bitmap.
//
// Header (little-endian): header size 40 (u32), width (i32, > 0), height (i32; a
// positive height stores the rows bottom-up, a negative one top-down), planes 1
// (u16), bits per pixel (u16: 1, 4, 8, 16, 24 or 32), compression 0 (u32), then five
// u32 the decoder does not read. The colour table follows with 2, 16 or 256 entries
// (blue, green, red, unused) for 1, 4 and 8 bits per pixel and none for the other
// depths; the rows follow it, each padded to a multiple of 4 bytes. 16-bit pixels
// hold 5 bits each of red, green and blue (blue lowest).
//
// Nothing is decoded before the header, the colour table and every row are known to
// lie within the block.
#pragma once

#include <cstddef>

#include "platform/DeviceContext.h"
#include "symengine/symengine_api.h"

namespace DibDecoder {

enum class Result {
  kDecoded,
  kTooShort,          // fewer bytes than the header
  kBadHeader,         // header size, width, height or planes out of range
  kUnsupportedDepth,  // bits per pixel other than 1, 4, 8, 16, 24, 32
  kCompressed,        // any compression
  kPaletteOutside,    // the colour table passes the end of the block
  kRowsOutside,       // the rows pass the end of the block
};

// Decodes `size` bytes into `bitmap` (rows from the top, 0x00BBGGRR colours); the
// bitmap is left empty unless the result is kDecoded.
SYMENGINE_API Result Decode(const unsigned char* bytes, std::size_t size, platform::Bitmap& bitmap);

}  // namespace DibDecoder
