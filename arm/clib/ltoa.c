/*
 * Turns 32-bit numbers into text by repeated division, lowest digit first and then reversed; ltoa
 * adds the minus sign and leaves the digits to ultoa.
 */
#include "clib.h"

enum { MAX_DIGITS = 32 };

char* ultoa(unsigned long value, char* buffer, int radix) {
  char* out = buffer;
  if (radix < 2 || radix > 36) {
    *out = '\0';
    return buffer;
  }
  uint32_t magnitude = (uint32_t)value;
  char digits[MAX_DIGITS];
  int count = 0;
  do {
    uint32_t digit = magnitude % (uint32_t)radix;
    digits[count++] = (char)(digit < 10 ? '0' + digit : 'a' + digit - 10);
    magnitude /= (uint32_t)radix;
  } while (magnitude != 0);
  while (count > 0) *out++ = digits[--count];
  *out = '\0';
  return buffer;
}

char* ltoa(long value, char* buffer, int radix) {
  if (radix != 10 || value >= 0) return ultoa((uint32_t)value, buffer, radix);
  buffer[0] = '-';
  /* Negating as unsigned also works for the lowest value: -2147483648 gives the digits of
     2147483648. */
  ultoa(0u - (uint32_t)value, buffer + 1, radix);
  return buffer;
}
