/*
 * Defines the word table's base address, 0 until start-up stores it.
 */
#include "wordtable.h"

ULNG32 __wordtableaddress RTL_ZERO_DATA = 0;
