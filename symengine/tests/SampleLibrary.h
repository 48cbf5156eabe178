// A library built in code that uses every part of a symbol: several groups; symbols
// with input, output and bidirectional pins; bit-field and subscripted parameters;
// data structures for two languages; drawing records; a property dialog; a symbol
// of block kind 1.
#pragma once

#include "symengine/libraryv200/LibraryV200.h"

// Symbol indexes of the sample library.
inline constexpr short kSampleGate = 0;      // "GATE": pins I, O, I, B, I
inline constexpr short kSampleBlock = 1;     // "BLOCK": block kind 1, 40 x 32
inline constexpr short kSampleTimer = 2;     // "TON": symbol version 300, under development
inline constexpr short kSampleGateTwin = 3;  // a second "GATE"

inline constexpr uint8_t kLanguageV100 = 250;
inline constexpr uint8_t kLanguageCompiler = 254;

void BuildSampleLibrary(LibraryV200& library);
