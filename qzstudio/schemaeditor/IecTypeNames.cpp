/*
 * Looks up a type code's name and substitutes a fixed text, so callers never get null.
 */
#include "qzstudio/schemaeditor/IecTypeNames.h"

#include "commons/text/typ1131.h"

const char* IecTypeName(uint16_t type) {
  const char* name = Typ1131::GetTypeName(type);
  return name ? name : kUnknownTypeName;
}
