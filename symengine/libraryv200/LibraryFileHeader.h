// The header records of a library file: the 344-byte record of the current format
// and the 100-byte record of the V2.07 generation, which older files begin with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace LibraryFileHeader {

inline constexpr int kSize = 344;
inline constexpr int kV207Size = 100;
inline constexpr uint16_t kCurrentVersion = 242;

// The current header with the time stamp of `when` (local time).
void Compose(unsigned char out[kSize], std::time_t when);

// The format version and the size of the header that `bytes` (the first `available`
// bytes of a file) begin with. False when they hold no complete header.
bool Probe(const unsigned char* bytes, std::size_t available, uint16_t* version, int* headerSize);

}  // namespace LibraryFileHeader
