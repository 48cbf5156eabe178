/*
 * Writes the display word for a pin's direction letter; the longest, "Bidirectional", takes 13
 * characters plus the terminating zero, hence 14 bytes.
 */
#include "symengine/LibraryObjectsDescription.h"

#include <cstring>

#include "symengine/kQC_Plugs.h"

int LibraryObjectsDescription::PlugDirToString(char* out, unsigned char direction) {
  switch (direction) {
    case kPlugInput: std::strcpy(out, "Input"); return 1;
    case kPlugOutput: std::strcpy(out, "Output"); return 1;
    case kPlugBidirectional: std::strcpy(out, "Bidirectional"); return 1;
    default: std::strcpy(out, "?"); return 0;
  }
}
