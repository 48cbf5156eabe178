// V100DrawingConversion: the drawing functions of a V100 symbol and the drawing
// records of a symbol, converted into each other.
//
// A V100 drawing function is a u16 length in 16-bit words (counting itself), a u16
// function kind and its fields; its coordinates are tenths of the symbol unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symengine/symengine_api.h"

class SYMENGINE_API V100DrawingConversion {
 public:
  // V100 function kinds.
  static constexpr uint16_t kLine = 256;
  static constexpr uint16_t kTextShort = 258;
  static constexpr uint16_t kArc = 259;
  static constexpr uint16_t kEllipse = 261;
  static constexpr uint16_t kText = 262;
  static constexpr uint16_t kEnd = 8;

  static constexpr std::size_t kFunctionHeaderSize = 4;  // length word and kind word
  static constexpr int kScale = 10;
  // A converted record fits this buffer; longer texts are cut.
  static constexpr std::size_t kMaxRecordSize = 1024;

  // The drawing record of a V100 function of `length` bytes (at least the header),
  // or nothing for a kind that converts to nothing or a function too short for its
  // kind: lines (256) and ellipses (261), texts (258 and 262).
  static std::vector<unsigned char> FromV100(const unsigned char* function, std::size_t length);

  // Appends the V100 function of a drawing record of `length` bytes to `out`.
  // Answers the bytes appended (0 for a kind that has no V100 function and for a
  // record too short for its kind), or -1, appending nothing, when the record does
  // not fit the V100 fields (a coordinate beyond them, a text too long).
  static int ToV100(const unsigned char* record, std::size_t length, std::string& out);
};
