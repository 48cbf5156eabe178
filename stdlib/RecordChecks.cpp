/*
 * Turns the description into C source made of static assertions: Write emits the includes, then
 * hands each record a symbol has to Record, which predicts its layout by adding up field widths in
 * order.
 */
#include "stdlib/RecordChecks.h"

#include "platform/Format.h"

namespace {

// Record types named "..._PROPSTR" or "..._DATASTR" are structures; any other is a
// scalar that stands for its one field.
bool IsStructure(const std::string& type) { return type.ends_with("STR"); }

}  // namespace

std::string RecordChecks::Write(const LibraryDescription& description) {
  std::string text =
      "/* Written by stdlib_gen from the standard library description: the runtime's\n"
      "   records agree with the symbols' parameters and data items. */\n"
      "#include <stddef.h>\n#include \"rtltypes.h\"\n";
  for (const std::string& header : description.includes) text += "#include \"" + header + "\"\n";
  text += "\n";
  for (const SymbolDescription& symbol : description.symbols) {
    if (symbol.HasPropstr()) Record(text, symbol, symbol.propstr, symbol.parms);
    if (symbol.HasDatastr()) Record(text, symbol, symbol.datastr, symbol.data);
  }
  return text;
}

void RecordChecks::Record(std::string& text, const SymbolDescription& symbol, const std::string& type,
                          const std::vector<FieldDescription>& fields) {
  text += platform::Format("_Static_assert(sizeof(%s) == %u, \"%s: size of %s\");\n", type.c_str(),
                           unsigned{symbol.RecordSize(fields)}, symbol.name.c_str(), type.c_str());
  // A scalar type has no members for offsetof, so its size is all that can be checked.
  if (!IsStructure(type)) return;
  unsigned offset = 0;
  for (const FieldDescription& field : fields) {
    // Watch-only items take no room in the record and must not move the offset.
    if (field.watchOnly) continue;
    text += platform::Format("_Static_assert(offsetof(%s, %s) == %u, \"%s: offset of %s\");\n", type.c_str(),
                             field.name.c_str(), offset, symbol.name.c_str(), field.name.c_str());
    text += platform::Format("_Static_assert(sizeof(((%s*)0)->%s) == %u, \"%s: width of %s\");\n", type.c_str(),
                             field.name.c_str(), unsigned{field.Width()}, symbol.name.c_str(), field.name.c_str());
    // Offsets are plain sums, so a gap in the C structure has to be described as a field: widths
    // 2, 2 and 4 give offsets 0, 2 and 4.
    offset += field.Width();
  }
}
