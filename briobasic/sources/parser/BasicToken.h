// BasicToken: one token of a script as the lexer reads it. Kinds are single bits so
// that a caller accepts several with one mask.
#pragma once

#include <array>
#include <cstdint>

namespace brio {

enum TokenKind : uint32_t {
  TK_NONE = 0,
  TK_EOL = 1,
  TK_COMMENT = 2,
  TK_IDENT = 4,
  TK_KEYWORD = 8,
  TK_NUMBER = 16,
  TK_ASSIGN = 32,
  TK_LPAREN = 64,
  TK_RPAREN = 128,
  TK_COMMA = 256,
  TK_EOF = 0x80000000u,
  TK_ANY = 0xFFFFFFFFu,
};

struct BasicToken {
  static constexpr std::size_t kTextSize = 256;

  uint8_t unexpected = 0;
  uint32_t kind = TK_NONE;
  uint16_t keywordId = 0;
  std::array<char, kTextSize> text{};
};

}  // namespace brio
