/*
 * Turns the source place of an internal fault into one __qzc_RaiseError call.
 */
#include "plclink/InternalError.h"

#include "qzcommon/qzcommon.h"

namespace plclink {

void ReportInternalError(const char* file, int line) {
  __qzc_RaiseError(0xFFFD, 0, 0, file, static_cast<unsigned int>(line));
}

}  // namespace plclink
