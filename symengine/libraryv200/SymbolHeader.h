// tagSYMHEADERV200: the 20-byte summary record of a symbol, and the bits of its
// type-flag word and of its extended type mask that the IDE and the compilers test.
#pragma once

#include <cstdint>

#include "symengine/symengine_api.h"

// Type-flag word.
inline constexpr uint16_t kSymTerminator = 0x0001;
inline constexpr uint16_t kSymDefaultTypeFlags = 0x0010;
inline constexpr uint16_t kSymInputBlock = 0x0040;
inline constexpr uint16_t kSymOutputBlock = 0x0080;
inline constexpr uint16_t kSymMemoryAccessBlock = 0x8000;

// Extended type mask.
inline constexpr uint32_t kSymExMemoryWrite = 0x00000001;
inline constexpr uint32_t kSymExMemoryRead = 0x00000002;
inline constexpr uint32_t kSymExIdent = 0x00000004;
inline constexpr uint32_t kSymExUnderDevelopment = 0x00008000;
inline constexpr uint32_t kSymExBooleanIO = 0x00010000;
inline constexpr int kSymExBlockKindShift = 29;
// Block kind 1: the pins stand one pin length outside the body on every side.
inline constexpr uint32_t kSymBlockKindOutsidePins = 1;

#pragma pack(push, 1)
struct SYMENGINE_API tagSYMHEADERV200 {
  static constexpr int kSize = 20;

  uint16_t size;
  uint16_t word2;
  uint16_t word4;
  uint16_t word6;
  uint16_t groupCode;  // the group the library bar files the symbol under
  uint16_t typeFlags;
  uint8_t byte12;
  int16_t pureWidth;  // the symbol body
  int16_t pureHeight;
  uint16_t word17;
  uint8_t byte19;

  void Store(unsigned char out[kSize]) const;
  void Load(const unsigned char in[kSize]);
};
#pragma pack(pop)
static_assert(sizeof(tagSYMHEADERV200) == tagSYMHEADERV200::kSize);
