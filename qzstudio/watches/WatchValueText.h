// The texts of watched values: one value in one numeric format, several formats of
// one value, and the value of a watch entry taken from a reply packet.
//
// Format codes: 0, 1 and 0x1000 decimal; 2 and 0x2000 hexadecimal; 0x10 and 0x3000
// fixed point in tenths; 0x4000 in thousandths; 4 in sixteenths; 8 in sixteenths of
// the value times ten. A fixed-point text is the sign, the whole part and the
// fraction in decimal digits (one, three for thousandths), truncated: 24 sixteenths
// are "+1.5". A REAL shows "%f" in every format; a DURATION32 (ticks of 50 ms)
// shows its milliseconds as a literal, "T#650MS", in decimal. A type and format
// without a rule give "?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum : uint32_t {
  WATCHFORMAT_DECIMAL = 0x1000,
  WATCHFORMAT_HEX = 0x2000,
  WATCHFORMAT_TENTHS = 0x3000,
  WATCHFORMAT_THOUSANDTHS = 0x4000,
};

// The bytes a value of the type takes, 0 for a type without a text.
std::size_t WatchValue_Width(uint16_t type);

// One value; `bytes` holds at least `size` little-endian bytes.
void WatchValue_Format(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t format);

// The texts for the bits of `mask` (1 decimal, 0x10 tenths, 2 hex, 4 and 8 the
// sixteenths), in that order, joined by " , " or, with `lines`, by "\n"; without a
// mask the decimal text alone.
void WatchValue_FormatMulti(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t mask,
                            int lines);

// The text of a value label on an animated sheet: a REAL or a DURATION32 in decimal
// alone; else the forms of `mask` on lines of their own, decimal over hexadecimal
// without a mask.
void WatchValue_FormatLabel(std::string& out, uint16_t type, const uint8_t* bytes, std::size_t size, uint32_t mask);

// The value at `offset` of a packet of `size` bytes: BOOL "TRUE" or "FALSE" by
// `bit` of that byte; a duration as its literal, as a sheet's label shows it, in
// every format; every other type WatchValue_Format knows in `format`; any other
// type, or a value that lies past the packet, "?".
void WatchValue_FormatEntry(std::string& out, uint16_t type, const uint8_t* packet, std::size_t size,
                            std::size_t offset, uint8_t bit, uint32_t format);
