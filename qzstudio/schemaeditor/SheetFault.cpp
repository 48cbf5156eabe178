#include "qzstudio/schemaeditor/SheetFault.h"

#include <cstring>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "qzlang/MessageCodes.h"

namespace {

// The file name without its folders.
const char* SourceName(const std::source_location& where) {
  const char* path = where.file_name();
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

int RaiseSheetFault(const char* info, std::source_location where) {
  return RaiseError(codes::kSheetFault, 0, 1, SourceName(where), static_cast<int>(where.line()), info);
}

void TraceSheet(const char* text, std::source_location where) {
  LogMessage(text, SourceName(where), static_cast<int>(where.line()));
}
