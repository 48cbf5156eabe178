/* Table words named by a resource operand, the access-zone routines (which
   do nothing: the program runs alone) and the number print routines. */
#ifndef ARMRTL_TABLEACCESS_H
#define ARMRTL_TABLEACCESS_H

#include "rtltypes.h"

/* The word number of a resource operand. */
#define RESOURCE_WORD(resource) ((WORD)((resource) >> 4))
/* The bit mask of a resource operand. */
#define RESOURCE_MASK(resource) ((WORD)(1u << ((resource)&0xFu)))

ULNG32 GetWordFromResourceID(PLCRESID32 resource);
ULNG32 SetWordUsingResourceID(PLCRESID32 resource, WORD toWrite);
ULNG32 TableAccessGrant(ULNG32 zone);
ULNG32 TableAccessRelease(ULNG32 zone);

/* Print prefix, the value in decimal (its 32 bits read as signed, or as unsigned)
   and postfix: three firmware print calls. */
void __rtlPrint_long(const char* prefix, ULNG32 value, const char* postfix);
void __rtlPrint_ulong(const char* prefix, ULNG32 value, const char* postfix);

#endif
