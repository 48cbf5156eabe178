// CompTableItem: one entry of the IDE's component table (component.xml): a
// component name and the text naming what it is enabled for. The IDE owns the list
// and lends it to the library for building the component filter's keys.
#pragma once

#include <string>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "symengine/symengine_api.h"

struct CompTableItem {
  kQC_String name;
  kQC_String enabledFor;
};

// The table's element path in component.xml.
inline constexpr const char* kComponentTablePath = "//XML_kQ_Tarvex//comptable";

// Reads the entries of component.xml in document order (one per child element with
// a name, from its "name" and "enabledfor" attributes); false when the file does not
// load or has no table.
SYMENGINE_API bool ReadComponentTable(const std::string& path, kQT_ClassPtrList<CompTableItem>& out);
