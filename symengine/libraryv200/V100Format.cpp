#include "symengine/libraryv200/V100Format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "commons/typ1131.h"

namespace {

struct TypeLetter {
  unsigned char letter;
  uint16_t type;
  bool imported;  // the letter imports as the type (else as 0)
};

constexpr std::array<TypeLetter, 10> kTypeLetters = {{
    {'T', kIecBool, true},
    {'2', kIecSint, true},
    {'3', kIecInt, true},
    {'4', kIecDint, true},
    {'B', kIecByte, true},
    {'W', kIecWord, true},
    {'D', kIecDword, true},
    {'S', kIecString, true},
    {'Y', kIecTime, false},
    {'t', kIecDuration32, false},
}};

constexpr int kPinGrid = 8;

}  // namespace

uint16_t V100Format::ConvertDataTypeFromPlugsV100(unsigned char letter) {
  for (const TypeLetter& entry : kTypeLetters) {
    if (entry.letter == letter) return entry.imported ? entry.type : 0;
  }
  return 0;
}

unsigned char V100Format::ConvertDataTypeToPlugsV100(unsigned char type) {
  for (const TypeLetter& entry : kTypeLetters) {
    if (entry.type == type) return entry.letter;
  }
  return 0;
}

std::size_t V100Format::DefaultValueSize(unsigned char letter) {
  switch (letter) {
    case '2': case 'B': case 'E': case 'F': case 'T': return 1;
    case '3': case 'W': return 2;
    case '4': case 'D': case 'R': case 'X': case 'Y': return 4;
    case '5': case '9': case 'Z': return 8;
    default: return 0;
  }
}

int V100Format::GetPinEdge(short x, short y, const tagSHORTSIZE* size, tagPIN* pin) {
  const int w = size->cx;
  const int h = size->cy;
  const bool inside = y > 0 && y < h;
  char edge = 0;
  int along = 0;
  if (y == 0) { edge = 'T'; along = x; }
  if (y == h) { edge = 'B'; along = x; }
  if (inside && x == 0) { edge = 'L'; along = y; }
  if (inside && x == w) { edge = 'R'; along = y; }
  if (edge == 0) return 0;  // on no border of the body
  *pin = {edge, static_cast<uint8_t>(along / kPinGrid), x, y};
  return 1;
}

std::string_view V100Format::FieldText(const unsigned char* field, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(field);
  return std::string_view(text, static_cast<std::size_t>(std::find(text, text + size, '\0') - text));
}

void V100Format::PutField(unsigned char* field, std::size_t size, std::string_view text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}
