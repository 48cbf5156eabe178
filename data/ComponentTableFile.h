// Writes component.xml, the IDE's component table: one "component" element per symbol
// of the standard library with the key "ANY", so every board takes every symbol. The
// IDE and the checks read it with ReadComponentTable (symengine/CompTableItem.h).
#pragma once

#include <string>

#include "commons/text/tptrlist.h"
#include "stdlib/SymbolDescription.h"
#include "symengine/CompTableItem.h"

class ComponentTableFile {
 public:
  static constexpr const char* kEnabledForAny = "ANY";

  // Writes the table of the description's symbols; true on success.
  static bool Write(const std::string& path, const LibraryDescription& description);
};
