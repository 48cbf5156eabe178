/*
 * Passes sheet model faults and trace lines on with the caller's file name and line number.
 */
#include "qzstudio/schemaeditor/SheetFault.h"

#include <cstring>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "qzlang/MessageCodes.h"

namespace {

// The file name without its folders.
const char* SourceName(const char* path) {
  // The result points into path, and a path without a slash is used whole.
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

int RaiseSheetFault(const char* info, const char* file, int line) {
  return RaiseError(codes::kSheetFault, 0, 1, SourceName(file), line, info);
}

void TraceSheet(const char* text, const char* file, int line) { LogMessage(text, SourceName(file), line); }
