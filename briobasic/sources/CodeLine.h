// CodeLine: one generated line, or a small fixed group of lines, as the generator
// writes it (a label, a move, a constant load, a procedure entry, a ready-made text).
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/expeval/TypedValue.h"

namespace brio {

enum LineKind : uint8_t {
  LINE_NONE = 0,
  LINE_TEXT = 1,
  LINE_LDIM = 3,
  LINE_STRM = 5,
  LINE_BRANCH = 7,
  LINE_LABEL = 8,
  LINE_CALL = 26,
  LINE_MVR = 29,
  LINE_PUBLIC = 32,
  LINE_ENTR = 33,
  LINE_LEAV = 34,
  LINE_ARCP = 35,
  LINE_PVIR = 36,
  LINE_POIR = 37,
  LINE_BRANCH_FALSE = 40,
  LINE_BRKP = 41,
};

inline constexpr uint32_t kLineThumbFunction = 0x2;

struct CodeLine {
  uint32_t flags = 0;
  uint8_t kind = LINE_NONE;
  TypedValue constant;
  uint8_t destination = 0;  // register ids of the register table
  uint8_t source = 0;
  uint16_t frameSize = 0;
  std::string text;    // label, symbol or procedure name, or the whole text line
  std::string detail;  // register list of a push or pop, information of a breakpoint

  void Clear() { *this = CodeLine{}; }
};

}  // namespace brio
