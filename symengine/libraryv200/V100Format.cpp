/*
 * Translates between V100 record fields and the library's own values: type letters to IEC type
 * codes and back, default-value sizes, pin edges and fixed text fields. Both type conversions scan
 * one shared table, so a letter and its type are kept in one place. The functions hold no state
 * and can be called in any order.
 */
#include "symengine/libraryv200/V100Format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "commons/text/typ1131.h"

namespace {

struct TypeLetter {
  unsigned char letter;
  uint16_t type;
  bool imported;  // the letter imports as the type (else as 0)
};

// Two letters work one way only: kIecDuration32 exports as 't', but 't' reads back as 0, the same
// result as an unknown letter.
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
  static constexpr std::array<std::pair<std::string_view, std::size_t>, 4> kSizes = {{
      {"2BEFT", 1},
      {"3W", 2},
      {"4DRXY", 4},
      {"59Z", 8},
  }};
  for (const auto& [letters, size] : kSizes) {
    if (letter != 0 && letters.find(static_cast<char>(letter)) != std::string_view::npos) return size;
  }
  return 0;
}

int V100Format::GetPinEdge(short x, short y, const tagSHORTSIZE* size, tagPIN* pin) {
  // Corners belong to the top or bottom edge, since the side rules need y strictly between. On an
  // 80 by 40 body, (0, 0) gives 'T' with index 0 and (80, 16) gives 'R' with index 16 / 8 = 2.
  const bool inside = y > 0 && y < size->cy;
  // The edge rules in order; a later rule that holds wins.
  const struct {
    bool holds;
    char edge;
    int along;
  } rules[] = {
      {y == 0, 'T', x},
      {y == size->cy, 'B', x},
      {inside && x == 0, 'L', y},
      {inside && x == size->cx, 'R', y},
  };
  int found = -1;
  for (int i = 0; i < 4; ++i) {
    if (rules[i].holds) found = i;
  }
  if (found < 0) return 0;  // on no border of the body
  *pin = {rules[found].edge, static_cast<uint8_t>(rules[found].along / kPinGrid), x, y};
  return 1;
}

std::string_view V100Format::FieldText(const unsigned char* field, std::size_t size) {
  const auto* text = reinterpret_cast<const char*>(field);
  return std::string_view(text, static_cast<std::size_t>(std::find(text, text + size, '\0') - text));
}
