// The in-line operations of the built-in blocks (the intrinsic code words whose flag
// word has bit 30): per code word the lines that compute r0 from r0, r1 and r2, each
// with its size.
#pragma once

#include <cstdint>

struct InlineLine {
  const char* text = nullptr;  // null: no more lines
  uint8_t size = 0;
};

struct InlineOperation {
  uint32_t code = 0;
  InlineLine lines[4];
};

// Null for a code word that is not printed in line.
const InlineOperation* FindInlineOperation(uint32_t code);
