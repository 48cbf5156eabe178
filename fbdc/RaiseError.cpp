/*
 * Passes a code to the global RaiseError when asked, and hands it back so that a caller can return
 * the call itself.
 */
#include "fbdc/RaiseError.h"

#include "commons/RaiseError.h"

namespace fbdc {

uint16_t RaiseError(uint16_t code, uint8_t report, const char* source, int line) {
  if (report != 0) ::RaiseError(code, 0, 0, source, line, nullptr);
  return code;
}

}  // namespace fbdc
