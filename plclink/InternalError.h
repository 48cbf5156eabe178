// Internal faults of the link go to __qzc_RaiseError with the code 0xFFFD, the
// source file and the line; they change no result.
#pragma once

namespace plclink {

void ReportInternalError(const char* file, int line);

}  // namespace plclink

#define PLCLINK_INTERNAL_ERROR() ::plclink::ReportInternalError(__FILE__, __LINE__)
