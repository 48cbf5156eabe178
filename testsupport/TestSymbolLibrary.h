// A symbol library built in code for the tests of the sheet model and the
// compilers: small ladder and block symbols with pins on an 8-unit grid, each with a
// REFERENCE parameter. Symbols are found by name.
//
//   CONTACT   2 plugs: IN (0, 8) left, OUT (16, 8) right; 16 x 16; prefix "U?", auto-referenced
//   COIL      output block and terminator, 1 plug: IN (0, 8); 16 x 16; prefix "K?", auto-referenced
//   TON       plugs IN (0, 8), PT (0, 16), Q (32, 8), ET (32, 16); parameters REFERENCE and
//             PT (DURATION32), a compiler data structure; 32 x 24; prefix "U?", auto-referenced
//   IDENT     identifier block, plugs IN (0, 8), OUT (16, 8)
//   CONST     constant block, plug OUT (16, 8), parameter VALUE (WORD)
//   MEMREAD   memory-access block (extended type bit 8), plug OUT (16, 8)
//   MUX-2     a name with a dash, plugs A (0, 8), B (0, 16), Y (16, 8)
//   PAGSUMRY  the page summary component, no plugs
//   DELY, DEC1_8  the present names of two renamed symbols, plugs IN (0, 8), Q (right edge, 8)
//   ALLTYPES  plug OUT (16, 8); parameters B BOOL, Y BYTE, W WORD, D DINT, DW DWORD, R REAL,
//             S STRING, A STRING with the netlist address flag, T TIME
//   BIG17     17 plugs down its left edge (too many to place)
#pragma once

#include "symengine/libraryv200/LibraryV200.h"

namespace qztest {

inline constexpr uint32_t kMemoryComponentBit = 8;  // the extended type bit of memory components

void BuildTestSymbolLibrary(LibraryV200& library);

}  // namespace qztest
