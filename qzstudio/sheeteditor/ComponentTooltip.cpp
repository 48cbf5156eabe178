/*
 * Builds the hover texts of the sheet editor. For a component, the symbol's parameter list gives
 * each name, type and offset, and the component's data block gives the bytes found there; each
 * parameter adds one line under a heading with the symbol name. For a pin, the text is its help or
 * a fixed fallback.
 */
#include "qzstudio/sheeteditor/ComponentTooltip.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "symengine/compnent/BrowsingString.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr const char* kTooltipSource = "schemaeditor_tooltips";

// The little-endian value of `bytes` bytes at the offset, or false when the block
// does not hold them.
bool ReadValue(const unsigned char* data, int offset, int bytes, uint32_t& value) {
  if (data == nullptr || offset < 0) return false;
  value = 0;
  // Going from the last byte down puts the first byte lowest: C4 09 becomes 0x09, then 0x09C4,
  // which is 2500.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | data[offset + i];
  return true;
}

// The line of a STRING parameter: only REFERENCE shows, with the description of the
// project variable a non-address reference names.
std::string StringLine(const ResourcePlugItem& item, const unsigned char* data) {
  if (std::strcmp(item.name.GetSafeString(), "REFERENCE") != 0) return {};
  const BrowsingString* cell = StringCells::InSlot(data, item.offset);
  // A slot without a cell counts as empty text, and the parameter's line stays blank.
  const std::string value = cell != nullptr ? cell->GetText().GetSafeString() : "";
  if (value.empty()) return {};
  // A leading % marks a direct address such as %MW1000, which is shown as it is. Other text is
  // looked up as a variable name, so Pump may show as REFERENCE="Pump" (the pump).
  if (value[0] != '%') {
    const AliasVariable* variable = VariablesManager::FindByName(GetProjectVariables(), value.c_str());
    if (variable != nullptr && variable->description.GetSafeString()[0] != '\0')
      return platform::Format("%s=\"%s\" (%s)", item.name.GetSafeString(), value,
                              variable->description.GetSafeString());
  }
  return platform::Format("%s=\"%s\"", item.name.GetSafeString(), value);
}

// A number parameter's line by its type: its width and sign; false for a type
// without a form.
bool NumberLine(const ResourcePlugItem& item, const unsigned char* data, std::string& line) {
  struct Form {
    uint16_t type;
    int bytes;
    bool isSigned;
  };
  // A type missing from this table makes NumberLine return false, which Build reports as an error,
  // so a new number type needs a row here.
  static constexpr Form kForms[] = {
      {kIecBool, 1, false}, {kIecSint, 1, true},   {kIecUsint, 1, false}, {kIecInt, 2, true},
      {kIecUint, 2, false}, {kIecDint, 4, true},   {kIecUdint, 4, false}, {kIecByte, 1, false},
      {kIecWord, 2, false}, {kIecDword, 4, false}, {kIecTime, 4, true},
  };
  for (const Form& form : kForms) {
    if (form.type != item.dataType) continue;
    uint32_t raw = 0;
    if (!ReadValue(data, item.offset, form.bytes, raw)) return false;
    // Moves the value's sign bit to bit 31, so that shifting back as a signed number copies it
    // downwards. For one byte 0xFE the shift is 24 and the signed result is -2, while an unsigned
    // type shows 254. Four bytes give a shift of 0.
    const int shift = 32 - 8 * form.bytes;
    const auto value =
        form.isSigned ? static_cast<int64_t>(static_cast<int32_t>(raw << shift) >> shift) : static_cast<int64_t>(raw);
    line = platform::Format("%s=%s", item.name.GetSafeString(), std::to_string(value));
    return true;
  }
  return false;
}

}  // namespace

std::string ComponentTooltip::Build(const LibraryV200& library, const SchemaComponent& component) {
  const ComponentV200* data = component.GetData();
  const SymbolV200* symbol = library.GetSymbolByName(component.symbolName.GetSafeString(), nullptr);
  std::string text = platform::Format("[%s]\n\n", component.symbolName.GetSafeString());
  // With an unknown symbol or no data there is nothing to decode, and the heading alone is the
  // tooltip.
  if (symbol == nullptr || data == nullptr) return text;
  const unsigned char* block = data->GetDataPointer();
  const ResourcePlugItemList& parameters = *symbol->GetResourcePlugItemList();
  for (int i = 0; i < parameters.GetCount(); ++i) {
    const ResourcePlugItem* item = parameters.Get(i);
    if (item == nullptr) continue;
    std::string line;
    if (item->dataType == kIecString) {
      // Strings are taken out first because their slot leads to a text cell and does not hold a
      // number.
      line = StringLine(*item, block);
    } else if (item->dataType != kIecBitfield && !NumberLine(*item, block, line)) {
      RaiseError(1, 0, 1, kTooltipSource, __LINE__, item->name.GetSafeString());
    }
    // The line break is added even when the line is empty, so a bitfield or an unshown string
    // leaves a blank row.
    text += line + "\n";
  }
  return text;
}

std::string ComponentTooltip::PinHelp(const kQC_Plugs& pin) {
  const char* help = pin.GetHelpText();
  // A null help text and an empty one both give the fallback, and the null test must come first.
  return platform::Format("%s\n", help != nullptr && help[0] != '\0' ? help : kMissingPinHelp);
}
