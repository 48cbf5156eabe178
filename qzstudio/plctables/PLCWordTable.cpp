/*
 * Tracks which words and bits of a PLC memory range are taken, with one image bit for each memory
 * bit. Init sizes the image, FindFreeSlot only looks, and MarkUsed records a choice. A caller has
 * to mark the slot it takes before searching again, or the same slot is found twice.
 */
#include "qzstudio/plctables/PLCWordTable.h"

#include <new>

int PLCWordTable::Init(uint8_t tableId, char tableArea, uint8_t tableKind, const char* tableName, int16_t first,
                       int16_t last, char translatedLetter, int16_t translatedStart, uint32_t flags) {
  id = tableId;
  area = tableArea;
  kind = tableKind;
  name = tableName;
  firstWord = first;
  // Both ends count, so words 10 to 19 give 10; first 10 with last 9 gives 0 and fails below.
  wordCount = static_cast<int16_t>(last - first + 1);
  translatedArea = translatedLetter;
  translatedFirst = translatedStart;
  classFlags = flags;
  options = 0;
  if (wordCount <= 0) return 0;
  try {
    image_.assign(static_cast<std::size_t>(wordCount) * 2, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// The index is not checked, so Contains must hold for the word. With firstWord 100, word 102 is
// read from bytes 4 and 5.
uint16_t PLCWordTable::Word(int32_t word) const {
  const std::size_t at = static_cast<std::size_t>(word - firstWord) * 2;
  return static_cast<uint16_t>(image_[at] | image_[at + 1] << 8);
}

void PLCWordTable::SetWord(int32_t word, uint16_t value) {
  const std::size_t at = static_cast<std::size_t>(word - firstWord) * 2;
  image_[at] = static_cast<uint8_t>(value);
  image_[at + 1] = static_cast<uint8_t>(value >> 8);
}

bool PLCWordTable::FindFreeSlot(int size, WordSlot& slot) const {
  if (image_.empty()) return false;
  const int step = size == 32 ? 2 : 1;
  // For 32 bits the scan moves in pairs counted from firstWord, and the bound keeps the second
  // word inside the table.
  for (int32_t w = firstWord; w + step - 1 < firstWord + wordCount; w += step) {
    const uint16_t value = Word(w);
    const bool free = size == 1    ? value != 0xFFFF
                      : size == 8  ? (value & 0xFF) == 0
                      : size == 16 ? value == 0
                      : size == 32 ? value == 0 && Word(w + 1) == 0
                                   : false;
    if (!free) continue;
    slot.word = static_cast<uint16_t>(w);
    // A word of 0x0007 yields bit 3; the loop ends because a word of 0xFFFF was not accepted as
    // free.
    slot.bit = 0;
    while (size == 1 && (value >> slot.bit & 1) != 0) ++slot.bit;
    return true;
  }
  return false;
}

bool PLCWordTable::MarkUsed(int size, const WordSlot& slot) {
  // This check comes first because SetWord writes without one; a 32-bit slot needs its second word
  // inside as well.
  if (!Contains(slot.word) || (size == 32 && !Contains(slot.word + 1))) return false;
  switch (size) {
    case 1: SetWord(slot.word, static_cast<uint16_t>(Word(slot.word) | 1u << (slot.bit % 16))); return true;
    case 16: SetWord(slot.word, 0xFFFF); return true;
    case 32:
      SetWord(slot.word, 0xFFFF);
      SetWord(slot.word + 1, 0xFFFF);
      return true;
    case 64: return true;
    default: return false;
  }
}
