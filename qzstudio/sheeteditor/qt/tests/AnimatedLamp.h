// Test equipment of the debug diagram: a library's symbol marked as an animated lamp
// (an input or output block shown by a LED) with one watched bit, at an address the
// variables mapping gives, or as a constant item that needs none.
#pragma once

#include "commons/text/typ1131.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "symengine/DataStructItem.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace animtest {

enum class LampAddress { kMapped, kConstant };

inline void MarkAnimatedLamp(SymbolV200& symbol, LampAddress address) {
  const bool mapped = address == LampAddress::kMapped;
  symbol.SetExtendedTypeMask(symbol.GetExtendedTypeMask() | SchemaAnimation::kAnimatedSymbol |
                             SchemaAnimation::kLedOnlySymbol | (mapped ? SchemaAnimation::kNeedsAddress : 0));
  DataStructItemList items;
  items.SetLanguage(SchemaAnimation::kTargetLanguage);
  DataStructItem lamp;
  lamp.name = "IN";
  lamp.dataType = kIecBool;
  lamp.exportFlag = 1;
  lamp.generationFlag = mapped ? 0 : 1;
  items.AddItem(&lamp, 1);
  symbol.GetDataStruct()->AddItem(&items, 1);
}

}  // namespace animtest
