// The 32-bit check value the project backup keeps of every file it copies.
//
// Reflected CRC-32 table (polynomial 0xEDB88320), but the running value is shifted
// right as a signed number (bit 31 is copied into the top byte) and the final value
// is not inverted. Stored backups hold values computed this way, so both belong to
// the value: it is not the CRC-32 of zlib. "abc" gives 0x3524413D.
//
// The running value is process-wide: one checksum at a time, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Starts a checksum: the running value becomes 0xFFFFFFFF.
void Crc32Init();

// Adds one byte and returns the new running value.
uint32_t Crc32Update(uint8_t byte);

// The plain reflected CRC-32 (unsigned shift) over `n` bytes, continuing from
// `running`, without a final inversion. Started at 0xFFFFFFFF it is CRC-32/JAMCRC,
// the check of a controller program image.
uint32_t Crc32Reflected(uint32_t running, const uint8_t* bytes, std::size_t n);
