#include "script.h"

/* Defined by a script when the program has one; the reference is 0 otherwise. */
extern WORD16 Script(WORD16 x) __attribute__((weak));

WORD16 __script(WORD16 in) { return Script ? Script(in) : in; }
