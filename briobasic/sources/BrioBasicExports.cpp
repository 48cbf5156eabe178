/*
 * Wraps the compiler driver for callers across the C boundary: an exception derived from
 * std::exception becomes an internal error message and the result 0.
 */
#include <exception>

#include "briobasic/briobasic.h"
#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/CompilerDriver.h"

extern "C" {

BRIOBASIC_API unsigned short BrioBASICEntryPoint(const char* commandLine) {
  try {
    return brio::CompileFromCommandLine(commandLine);
  } catch (const std::exception&) {
    brio::RaiseBasicError(brio::kInternalErrorCode, "briobasic", __LINE__);
    return 0;
  }
}

BRIOBASIC_API unsigned short BrioBASICTest(const char* path, const char* map) {
  try {
    // Null arguments become empty texts before the driver sees them.
    return brio::WriteDebugInformation(path ? path : "", map ? map : "");
  } catch (const std::exception&) {
    brio::RaiseBasicError(brio::kInternalErrorCode, "briobasic", __LINE__);
    return 0;
  }
}
}
