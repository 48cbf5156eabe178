/*
 * Keeps the installed host's pointer and falls back on one shared default host, so callers get a
 * usable reference without a null test.
 */
#include "qzstudio/sheeteditor/SheetEditorHost.h"

namespace {

SheetEditorHost*& InstalledHost() {
  static SheetEditorHost* host = nullptr;
  return host;
}

}  // namespace

SheetEditorHost& GetSheetEditorHost() {
  static SheetEditorHost none;
  return InstalledHost() != nullptr ? *InstalledHost() : none;
}

SheetEditorHost* SetSheetEditorHost(SheetEditorHost* host) {
  SheetEditorHost* previous = InstalledHost();
  InstalledHost() = host;
  return previous;
}
