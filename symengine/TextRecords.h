// The two records that describe how a text is drawn, stored byte for byte inside
// the text and field drawing records of a symbol: the font (tagFONTDESCRIPTOR) and
// the placement of the text block (tagTEXTATTRIBUTES).
#pragma once

#include <cstdint>

#include "symengine/symengine_api.h"

#pragma pack(push, 1)
struct SYMENGINE_API tagFONTDESCRIPTOR {
  static constexpr int kSize = 44;
  static constexpr int kFaceSize = 34;
  static constexpr uint32_t kBold = 0x1;
  static constexpr uint32_t kItalic = 0x2;
  static constexpr uint32_t kUnderline = 0x4;
  static constexpr uint32_t kStrikeOut = 0x8;

  uint16_t size;
  char face[kFaceSize];  // zero-terminated
  uint32_t style;
  int32_t height;  // logical units

  void Store(unsigned char out[kSize]) const;
  // The face name read is always terminated within its field.
  void Load(const unsigned char in[kSize]);
};

struct SYMENGINE_API tagTEXTATTRIBUTES {
  static constexpr int kSize = 24;

  uint16_t size;
  uint8_t anchor;  // 1 to 9
  uint8_t byte3;
  uint32_t colour;  // 0x00BBGGRR
  uint32_t word8;
  uint8_t byte12;
  uint8_t reserved13[3];
  uint32_t word16;
  uint8_t reserved20[2];
  uint8_t alignment;  // 0 left, 1 centred, 2 right
  uint8_t byte23;

  void Store(unsigned char out[kSize]) const;
  void Load(const unsigned char in[kSize]);
};
#pragma pack(pop)
static_assert(sizeof(tagFONTDESCRIPTOR) == tagFONTDESCRIPTOR::kSize);
static_assert(sizeof(tagTEXTATTRIBUTES) == tagTEXTATTRIBUTES::kSize);

// Size 44, face "Arial", style 0, height 12.
extern "C" SYMENGINE_API void FONTDESCRIPTOR_Default(tagFONTDESCRIPTOR* font);
// Destination first: size 44, then face (cut to its field), style and height.
extern "C" SYMENGINE_API void FONTDESCRIPTOR_Copy(tagFONTDESCRIPTOR* target, const tagFONTDESCRIPTOR* source);
// Size 24, anchor 1, every other field but the reserved bytes 0.
extern "C" SYMENGINE_API void TEXTATTRIBUTES_Default(tagTEXTATTRIBUTES* attributes);
// Destination first: size 24, then every field but the reserved bytes.
extern "C" SYMENGINE_API void TEXTATTRIBUTES_Copy(tagTEXTATTRIBUTES* target, const tagTEXTATTRIBUTES* source);
