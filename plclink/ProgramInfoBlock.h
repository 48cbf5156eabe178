// The program information block (PIB) written into a program image, with the
// image's CRC-32/JAMCRC over the bytes behind the block's header area.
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

// Writes the block from the 180-byte record `pib` into the image at `position`.
// 1 on success, with the CRC in the record's first word; 0 (the first word cleared)
// for another kind or when the image cannot be read, updated or written.
int WritePibIntoImage(uint8_t* pib, const std::string& imagePath, uint16_t kind, uint32_t position, uint16_t version);

// The size of the file in bytes; 0 when it cannot be opened.
int32_t FileSizeOf(const std::string& path);
// base + range x percent / 100 in integer arithmetic.
int PercentOf(int base, int range, int percent);

}  // namespace plclink
