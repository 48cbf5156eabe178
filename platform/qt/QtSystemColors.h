// The system colours of the controls (platform/SystemColors.h) from the application
// palette: window and window text from the base and text roles, the highlight pair,
// the button face, its shadow, highlight, dark shadow and light edge, the button text.
#pragma once

#include "platform/SystemColors.h"

namespace platform {

// A system colour by its number from the application palette; the classic value for
// a number the palette does not hold.
Color QtSysColor(int index);

}  // namespace platform
