// DibEncoder: a platform bitmap stored as a symbol's picture, the device-independent
// bitmap that DibDecoder reads: the 40-byte header (24 bits per pixel, no compression,
// the size of the rows, the other fields 0), no colour table, and the rows bottom-up
// as blue, green, red, each row padded to a multiple of 4 bytes.
#pragma once

#include <vector>

#include "platform/DeviceContext.h"
#include "symengine/symengine_api.h"

namespace DibEncoder {

// The bytes of the picture; empty for an invalid bitmap.
SYMENGINE_API std::vector<unsigned char> Encode(const platform::Bitmap& bitmap);

}  // namespace DibEncoder
