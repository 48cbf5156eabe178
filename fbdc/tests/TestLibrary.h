// A small symbol library built in code for the compiler's tests: symbols in a fixed
// order, so that their indexes are known.
#pragma once

#include <cstdint>

#include "symengine/libraryv200/LibraryV200.h"

enum TestSymbol : int16_t {
  kTestTon = 0,        // state block: IN (I BOOL), PT (I INT), Q (O BOOL), ET (O INT); call "ton"
  kTestInput = 1,      // input block "IX": OUT (O BOOL)
  kTestOutput = 2,     // output block "QX": IN (I BOOL)
  kTestIdent = 3,      // "IDENT": OUT (O INT), global type INT
  kTestAssign = 4,     // "ASSIGN": IN (I WORD)
  kTestCopy = 5,       // "COPY": IN (I *), OUT (O *), with a data structure
  kTestDashed = 6,     // "AN-IN": state block called "an-in"; OUT (O WORD)
  kTestAdd = 7,        // "ADD": IN1, IN2 (I INT), OUT (O INT)
  kTestRealIdent = 8,  // "FIDENT32": OUT (O REAL), global type REAL
  // Output blocks (terminators) with one input each: "QW" INT, "QD" DINT, "QWD" WORD,
  // "QR" REAL; "RX": an input block with OUT (O REAL).
  kTestIntOutput = 9,
  kTestDintOutput = 10,
  kTestWordOutput = 11,
  kTestRealOutput = 12,
  kTestRealInput = 13,
  kTestContact = 14,  // "BIC": bidirectional, A and B (B BOOL), extended type 0x800
};

void BuildTestLibrary(LibraryV200& library);
