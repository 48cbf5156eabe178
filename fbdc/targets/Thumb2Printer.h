// The Thumb-2 printer behind the p-code buffer: it turns one record into assembler
// text and answers the size the buffer gives the record's code. Every record is
// printed twice: when it is made (pass 0, nothing written: the pool words it loads
// are reserved and its size measured) and in the buffer's output pass (pass 1).
//
// Sizes are fixed per line by the target's table, not by the instruction encodings;
// addresses follow them. What keeps the literal pool within reach is the record's
// reach: per line the larger of its size and the bytes it can take once assembled,
// noted in the buffer while the record is measured, which adds it to the pool
// distance when the record is placed.
//
// r5 carries the address of the data area that indexed loads and stores reach; the
// register-content table of the buffer remembers which pool word r5 was loaded from,
// so that a second access to the same area within one pool loads nothing. The table
// forgets r5 after every call (records of kinds 13 and 14, records with flags bit 0)
// and at every label other code may branch to (kinds 8, 17, 30 and 36).
#pragma once

#include <cstdint>
#include <string_view>

class PcodeBuffer;
struct PcodeRecord;

// The register-content numbers the printer tracks: r0 and the address register r5.
inline constexpr uint8_t kThumb2Accumulator = 1;
inline constexpr uint8_t kThumb2AddressRegister = 6;

// Bytes of code between two literal pools.
uint32_t Thumb2PoolLimit();

// The target's start of a compilation: the register-content table holds r0 and r5
// with nothing known, the intrinsic table is built again, pool ids count from 1.
void Thumb2Init();

// Pass 0 measures (pool words reserved, nothing written), pass 1 prints. Answers the
// record's size. Prints into `out`. An impossible state
// (internal error 6200: an in-line code word outside the table, a value component
// without "VALUE", a constant or access of a type without a load) is reported when
// the record is measured, and the record prints what it can.
uint8_t Thumb2PrintRecord(PcodeBuffer& out, PcodeRecord& record, int pass);
// The output pass of every record stored in `out`, each printed as pass 1 prints it.
void Thumb2PrintPass(PcodeBuffer& out);

// The most bytes the assembler can make of `text` (lines of instructions,
// directives, labels and comments): 4 per instruction, 4 per ".word", 1 per ".byte"
// item, 2 for an ".align" inside code; nothing for comments, labels and other
// directives.
uint16_t Thumb2TextReach(std::string_view text);
