// One word table of the controller: a named range of 16-bit PLC memory words in
// which variables without a declared address receive one, with its occupancy
// image (2 bytes per word, little-endian, zero meaning free).
#pragma once

#include <cstdint>
#include <vector>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"

// Table classes.
inline constexpr uint32_t kWordTableNonRetentive = 0x24000;
inline constexpr uint32_t kWordTableRetentive = 0x22000;
inline constexpr uint32_t kWordTableDelayed = 0x60000;
inline constexpr uint32_t kWordTableTranslated = 0x40000;
inline constexpr uint32_t kWordTableRetentiveWords = 0x2000;  // within a translated table

// A free place of a table: a word and, for a bit, the bit in it.
struct WordSlot {
  uint16_t word = 0;
  uint8_t bit = 0;
};

class PLCWordTable {
 public:
  // 1 when the image could be made.
  int Init(uint8_t id, char area, uint8_t kind, const char* name, int16_t firstWord, int16_t lastWord,
           char translatedArea, int16_t translatedFirst, uint32_t classFlags);

  // Whether an absolute word number lies in the table.
  bool Contains(int32_t word) const { return word >= firstWord && word < firstWord + wordCount; }

  // The first free slot of `size` bits (1, 8, 16 or 32), scanning upwards; false
  // when none is free.
  bool FindFreeSlot(int size, WordSlot& slot) const;
  // Marks a slot of `size` bits used: 1 sets the bit, 16 and 32 fill the words,
  // 64 changes nothing; false for any other size.
  bool MarkUsed(int size, const WordSlot& slot);

  uint16_t Word(int32_t word) const;

  uint32_t classFlags = 0;
  uint32_t options = 0;  // bit 0: never chosen for automatic allocation
  uint8_t kind = 0;
  uint8_t id = 0;
  char area = 0;
  kQC_String name;
  int16_t firstWord = 0;
  int16_t wordCount = 0;
  char translatedArea = 0;
  int16_t translatedFirst = 0;

 private:
  void SetWord(int32_t word, uint16_t value);

  std::vector<uint8_t> image_;
};

class PLCWordTableList : public kQT_ClassPtrList<PLCWordTable> {};
