// The program information block (PIB) written into a program image, with the
// image's CRC-32/JAMCRC over the bytes behind the block's header area, as they are
// sent: with a header area of 128 the block's last 52 bytes lie in the summed range.
//
// Kinds: 1 big-endian with a 128-byte header area, 2 little-endian / 128, 3
// little-endian / 256 (the IDE writes kind 3 at offset 8). Texts of 32 characters or
// more are cut to 31 and a terminating zero.
#pragma once

#include <cstdint>
#include <string>

namespace plclink {

inline constexpr std::size_t kPibSize = 180;
inline constexpr uint16_t kPibVersion = 100;

// True for a kind 1 to 3 whose block and header area at `position` lie inside an
// image of `imageSize` bytes.
bool PibFitsImage(uint16_t kind, uint64_t position, uint64_t imageSize);

// Writes the block from the 180-byte record `pib` into the image at `position`.
// 1 on success, with the CRC in the record's first word; 0 (the first word cleared,
// the image unchanged) for another kind, a block that does not fit the image, or
// when the image cannot be read; 0 also when a write fails.
int WritePibIntoImage(uint8_t* pib, const std::string& imagePath, uint16_t kind, uint32_t position, uint16_t version);

// The size of the file in bytes; 0 when it cannot be opened.
int32_t FileSizeOf(const std::string& path);
// base + range x percent / 100 in integer arithmetic.
int PercentOf(int base, int range, int percent);

}  // namespace plclink
