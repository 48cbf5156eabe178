// SchemaError: an error mark set on a sheet, one pick at the marked point.
#pragma once

#include "qzstudio/schemaeditor/SchemaObject.h"

class SchemaError : public SchemaObject {
 public:
  SchemaError() : SchemaObject(kSchemaError) {}
  void CopyFrom(const SchemaError& other) { CopyBaseFrom(other); }
};
