/* The support library of controller programs ("clib.lib"): the routines that
   armrtl and generated code expect from the toolchain's libraries but that the
   installed ones lack, beside the soft-float routines of libgcc. */
#ifndef CLIB_CLIB_H
#define CLIB_CLIB_H

#include <stdint.h>

/* Writes the text of `value` in `radix` (2-36, lower-case digits) into
   `buffer` and returns it. Radix 10 writes negative values with a minus sign;
   other radices write the 32 bits as an unsigned number. A radix outside 2-36
   gives the empty text. The buffer takes up to 33 characters and the end mark. */
char* ltoa(long value, char* buffer, int radix);
/* As ltoa, with the 32 bits read as an unsigned number in every radix. */
char* ultoa(unsigned long value, char* buffer, int radix);

/* Conversions from a float (passed as its IEEE-754 bits, as the soft-float
   calling convention does) to integers: truncate toward zero, saturate at the
   target's limits, NaN gives 0. Results are extended to 32 bits. */
int32_t __f32tosint16(uint32_t bits);
int32_t __f32tosint32(uint32_t bits);
uint32_t __f32touint16(uint32_t bits);
uint32_t __f32touint32(uint32_t bits);

/* The built-ins of BrioBASIC scripts that stand on a firmware call. PinSet sets
   (zeroOne not 0) or clears the bit of the resource operand `resID` (bits 0-3 the
   bit, 4-19 the word) through the bit set/reset call; it returns 1. */
uint8_t PinSet(uint32_t resID, uint8_t zeroOne);

#endif
