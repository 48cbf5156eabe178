// The context functions through which the property dialog engine makes and changes
// objects in the library engine's heap.
#include <new>

#include "symengine/compnent/ComponentV200.h"

kQC_String* SymEngine_Context_kQC_String_New() { return new (std::nothrow) kQC_String; }

void SymEngine_Context_kQC_String_Delete(kQC_String* text) { delete text; }

void SymEngine_Context_kQC_String_SetText(kQC_String* text, const char* value) {
  if (text) *text = value;
}

void SymEngine_Context_Component_Delete(ComponentV200* component) { delete component; }

BrowsingString* SymEngine_Context_StringCell(unsigned char* values, int offset) {
  return StringCells::InSlot(values, offset);
}
