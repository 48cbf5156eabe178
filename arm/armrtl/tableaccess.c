/*
 * Turns resource operands into word numbers for the firmware's table calls, and prints a number as
 * three separate texts.
 */
#include "tableaccess.h"

#include "../clib/clib.h"
#include "bios.h"

enum { NUMBER_TEXT_SIZE = 32, DECIMAL = 10 };

/* The low four bits, the bit number, play no part: operand 0x125 reads word 18. */
ULNG32 GetWordFromResourceID(PLCRESID32 resource) { return BiosReadWordFromTable(RESOURCE_WORD(resource)); }

ULNG32 SetWordUsingResourceID(PLCRESID32 resource, WORD toWrite) {
  return BiosWriteWordInTable(RESOURCE_WORD(resource), toWrite);
}

ULNG32 TableAccessGrant(ULNG32 zone) {
  (void)zone;
  return 0;
}

ULNG32 TableAccessRelease(ULNG32 zone) RTL_ALIAS(TableAccessGrant);

static void PrintNumberText(const char* prefix, const char* text, const char* postfix) {
  __rtlPrintf(prefix);
  __rtlPrintf(text);
  __rtlPrintf(postfix);
}

void __rtlPrint_long(const char* prefix, ULNG32 value, const char* postfix) {
  char text[NUMBER_TEXT_SIZE];
  /* The cast decides the sign: 0xFFFFFFFF prints as -1 here and as 4294967295 in __rtlPrint_ulong. */
  PrintNumberText(prefix, ltoa((long)value, text, DECIMAL), postfix);
}

void __rtlPrint_ulong(const char* prefix, ULNG32 value, const char* postfix) {
  char text[NUMBER_TEXT_SIZE];
  PrintNumberText(prefix, ultoa(value, text, DECIMAL), postfix);
}
