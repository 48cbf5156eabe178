// A symbol library built in code for the tests of the sheet model and the
// compilers. Symbols are found by name.
//
// Sheet symbols, with pins on an 8-unit grid (BOOL unless given) and a REFERENCE
// parameter:
//
//   CONTACT   2 plugs: IN (0, 8) left, OUT (16, 8) right; 16 x 16; prefix "U?", auto-referenced
//   COIL      output block and terminator, 1 plug: IN (0, 8); 16 x 16; prefix "K?", auto-referenced
//   TON       state block with a data structure, call "ton": plugs IN (0, 8), PT INT (0, 16),
//             Q (32, 8), ET INT (32, 16); parameters REFERENCE and PT (DURATION32), a
//             compiler data structure; 32 x 24; prefix "U?", auto-referenced
//   IDENT     identifier block, plugs IN (0, 8), OUT INT (16, 8); value type INT
//   CONST     constant block, plug OUT (16, 8), parameter VALUE (WORD)
//   MEMREAD   memory-access block (extended type bit 8), plug OUT (16, 8)
//   MUX-2     a name with a dash, plugs A (0, 8), B (0, 16), Y (16, 8)
//   PAGSUMRY  the page summary component, no plugs; fields COMPANY, TITLE, DOCUMENT_NUMBER,
//             SECTION, REVISION and DATE
//   DELY, DEC1_8  the present names of two renamed symbols, plugs IN (0, 8), Q (right edge, 8)
//   ALLTYPES  plug OUT (16, 8); parameters B BOOL, Y BYTE, W WORD, D DINT, DW DWORD, R REAL,
//             S STRING, A STRING with the netlist address flag, T TIME
//   BIG17     17 plugs down its left edge (too many to place)
//
// Compiler symbols, pins without positions:
//
//   INPUT, NCINPUT        contacts (input blocks): IN, OUT
//   OUTPUT, OUTPUT_S, OUTPUT_R   coils (output blocks, terminators): IN
//   R_TRIG    state block called by its own name, with an init section and a DATASTR
//             of one BYTE "Status": CLK in, Q out (the runtime's __r_trig family)
//   PROBE     a block with a PROPSTR (parameter GAIN WORD) and a DATASTR (BYTE "Seen", watched):
//             IN1-IN4 (BOOL), OUT (WORD); so r0 and r1 take the records, IN1 and IN2 r2
//             and r3, IN3 and IN4 the fifth and sixth arguments on the stack
//   IX        input block: OUT; RX the same with OUT REAL
//   QX        output block and terminator: IN; QW INT, QD DINT, QWD WORD, QR REAL the same
//   ASSIGN    terminator: IN WORD, value type WORD
//   COPY      IN (I *), OUT (O *)
//   AN-IN     state block called "an-in": OUT WORD
//   ADD       IN1, IN2 INT, OUT INT
//   FIDENT32  OUT REAL, value type REAL
//   BIC       bidirectional: A and B (B BOOL), extended type 0x800
#pragma once

#include "symengine/libraryv200/LibraryV200.h"

namespace qztest {

inline constexpr uint32_t kMemoryComponentBit = 8;  // the extended type bit of memory components

void BuildTestSymbolLibrary(LibraryV200& library);

}  // namespace qztest
