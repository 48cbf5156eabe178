// Intel HEX text to the flat binary image the controller receives.
//
// The image holds the data records that stand in segment addressing (at the start
// of the text or behind a type 02 record); data behind an extended linear address
// (type 04) are left out until the next type 02 record. The first run fixes the
// image's base address; gaps read back as zero bytes. The text is read in chunks of
// 16,384 bytes and the data go out one run at a time.
//
// Results: 0 done; 10 a file cannot be opened or written; 1 a line not starting with
// ':', a digit that is not hexadecimal, or a segment or linear-address record
// without 2 data bytes; 2 a record type
// above 4; 3 a record not ended by a
// line feed right after its checksum (a line longer than any record too); 4 a
// checksum error. The image is written to a temporary file renamed on success, so a
// failed conversion leaves no image behind.
#pragma once

#include <string>

#include "platform/File.h"

namespace plclink {

inline constexpr int kHexDone = 0;
inline constexpr int kHexBadLine = 1;
inline constexpr int kHexBadType = 2;
inline constexpr int kHexNoLineEnd = 3;
inline constexpr int kHexChecksum = 4;
inline constexpr int kHexCannotOpen = 10;

// Converts `hexPath` into the image file `imagePath`.
int HexToImage(const std::string& hexPath, const std::string& imagePath);
// Converts `hexPath` into `image`, an empty file open for writing.
int HexToImageFile(const std::string& hexPath, platform::File& image);

}  // namespace plclink
