// The templates of the built-in procedures the controller's firmware provides,
// read from prototypes such as "Boolean Sleep(ULong ms)": a return type, a name and
// typed arguments in their argument registers.
#pragma once

#include <cstdint>
#include <string>

#include "briobasic/sources/SourceReader.h"
#include "briobasic/sources/VarRecord.h"

namespace brio {

struct TemplateRecord {
  int32_t number = 0;
  std::string name;
  std::string text;
  uint16_t returnType = 0;
  ArgList args;
};

// The built-in templates of a compilation, with the reader of their prototypes.
struct TemplateTable {
  std::vector<TemplateRecord> list;
  SourceReader reader;
};

// Empties the list (the set-up refills it for each compilation).
void ResetTemplates();
// 1 added; 0 when the prototype cannot be read (an internal error, nothing added).
int32_t AddPrototype(const char* prototype);
// The first template of exactly that name, or null.
const TemplateRecord* FindTemplate(const char* name);
std::size_t TemplateCount();

}  // namespace brio
