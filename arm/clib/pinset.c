/*
 * Splits a resource operand into word and bit: 0x53 is word 5, bit 3.
 */
#include "bios.h"
#include "clib.h"

uint8_t PinSet(uint32_t resID, uint8_t zeroOne) {
  const WORD bit = (WORD)(1u << (resID & 0xFu));
  SyncBitSetReset((WORDNUMBER)(resID >> 4), zeroOne ? bit : 0, zeroOne ? 0 : bit);
  return 1;
}
