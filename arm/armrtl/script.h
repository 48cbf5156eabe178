/* The script block: a word passed through the procedure "Script" of the program's
   BrioBASIC scripts (sub Script(x as Word) as Word); a program without one passes
   the word on unchanged. */
#ifndef ARMRTL_SCRIPT_H
#define ARMRTL_SCRIPT_H

#include "rtltypes.h"

WORD16 __script(WORD16 in);

#endif
