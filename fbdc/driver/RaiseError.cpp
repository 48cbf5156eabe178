/*
 * Hands the code back unchanged, reporting it first when asked.
 */
#include "fbdc/driver/RaiseError.h"

#include "commons/streams/RaiseError.h"
#include "fbdc/driver/TraceFiles.h"

namespace fbdc {

uint16_t RaiseError(uint16_t code, uint8_t report, const char* source, int line) {
  if (report == 0) return code;
  const RaiseErrorReport record{code, 0, 0, source, line, nullptr};
  // Depth 0 gives no indentation; false keeps the line out of GetTraceLineCount.
  trace::WriteTraceLine(0, FormatRaiseErrorLine(record) + "\n", false);
  ::RaiseError(code, 0, 0, source, line, nullptr);
  return code;
}

}  // namespace fbdc
