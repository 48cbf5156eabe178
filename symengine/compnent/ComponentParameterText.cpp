// The parameter text block of a placed component in sheet files and sheet clipboard
// copies: one line "NAME=value" per instance parameter.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"
#include "qzcommon/qzcommon.h"
#include "qzlang/MessageCodes.h"
#include "symengine/compnent/ComponentFault.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// A decimal number as the C library's atol reads it, kept to its low 32 bits.
uint32_t DecimalValue(const char* text) { return static_cast<uint32_t>(std::strtoll(text, nullptr, 10)); }

// A real number in the C locale; 0 when the text does not begin with one.
float RealValue(const char* text) {
  // from_chars accepts a minus but no leading plus, so "+1.5" would otherwise read as 0.
  if (*text == '+') ++text;
  float value = 0.0f;
  const char* end = text + std::strlen(text);
  // Text without a number and a number outside the float range both set ec and give 0. Characters
  // after the number are ignored: "2.5x" gives 2.5.
  if (std::from_chars(text, end, value).ec != std::errc()) return 0.0f;
  return value;
}

// Signs and the point belong to the set because GetIdent also reads unquoted values with it: "-12"
// and "1.5" pass whole.
bool IsIdentChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '+' ||
         ch == '-' || ch == '.';
}

void WarnUnknownParameter(const char* name) {
  // The buffer is zero-filled and one byte longer than the copy, so a name cut at 63 characters
  // still ends in a zero.
  char shown[ComponentV200::kWarningNameLength + 1] = {};
  std::strncpy(shown, name, ComponentV200::kWarningNameLength);
  __qzc_WarningPush(QZC_FLAG_HEADER, codes::kParameterNotInLibrary, shown);
}

}  // namespace

int ComponentV200::Serialize(kQC_Stream& stream) {
  if (!symbol_ || !ownData_) return ComponentFault(__LINE__);
  SerializeDialogResourceData(ownData_, stream, Parameters());
  return 1;
}

int ComponentV200::SerializeDialogResourceData(unsigned char* data, kQC_Stream& stream, ResourcePlugItemList* list) {
  if (stream.IsStoring()) {
    WriteParameters(data, stream, list);
  } else {
    ReadParameters(data, stream, list);
  }
  return 1;
}

std::optional<std::string> ComponentV200::ParameterValueText(const ResourcePlugItem& item, const unsigned char* data,
                                                             const ResourcePlugItemList* list) {
  const unsigned char* at = data + item.offset;
  switch (item.dataType) {
    case kIecBool: return platform::Format("%u", item.GetResourceBitFieldValue(list, data));
    case kIecDint: return platform::Format("%ld", DecodeLittleEndian<int32_t>(at));
    case kIecByte: return platform::Format("%u", *at);
    case kIecWord: return platform::Format("%lu", DecodeLittleEndian<uint16_t>(at));
    case kIecDword: return platform::Format("%lu", DecodeLittleEndian<uint32_t>(at));
    case kIecReal: return platform::Format("%f", item.GetResourceBitFieldValueReal32(list, data));
    case kIecString: {
      // A slot without a cell yields the empty text, which the writer puts out as NAME="".
      const BrowsingString* cell = StringCells::InSlot(data, item.offset);
      return cell ? cell->GetText().GetSafeString() : "";
    }
    case kIecBitfield: return platform::Format("%lu", item.GetResourceBitFieldValue(list, data));
    // Nothing, unlike an empty string, tells the writer that there is no value to put after a
    // name.
    default: ComponentFault(__LINE__); return std::nullopt;
  }
}

std::string ComponentV200::GetOwnDataParameterText(const char* name) const {
  const ResourcePlugItemList* list = Parameters();
  const ResourcePlugItem* item = list && name ? list->SearchResourceItemByName(name) : nullptr;
  // An offset of -1, or one past the block, must be turned away before ParameterValueText reads
  // there.
  if (!item || !ownData_ || !ValueFits(*item, list)) return "";
  return ParameterValueText(*item, ownData_, list).value_or("");
}

void ComponentV200::WriteParameters(const unsigned char* data, kQC_Stream& stream,
                                    const ResourcePlugItemList* list) const {
  // The count is read back as a signed 16-bit number: larger lists write what it can say.
  const int count = list ? std::min(list->GetCount(), int{INT16_MAX}) : 0;
  stream << static_cast<uint16_t>(count);
  for (int i = 0; i < count; ++i) {
    const ResourcePlugItem* item = list->Get(i);
    std::string line;
    const std::optional<std::string> value =
        item && data && ValueFits(*item, list) ? ParameterValueText(*item, data, list) : std::nullopt;
    // A parameter without a value still writes its line, left empty, so that the number of lines
    // agrees with the count already in the stream.
    if (value)
      line = platform::Format(item->dataType == kIecString ? "%s=\"%s\"" : "%s=%s", item->name.GetSafeString(), *value);
    stream.PutString(kQC_String(line.c_str()));
  }
}

void ComponentV200::ReadParameters(unsigned char* data, kQC_Stream& stream, const ResourcePlugItemList* list) {
  uint16_t stored = 0;
  stream >> stored;
  // A stored count of 0x8000 or more turns negative and reads no lines: 0xFFFF becomes -1.
  const int count = static_cast<int16_t>(stored);
  for (int i = 0; i < count; ++i) {
    kQC_String line;
    stream.GetString(line);
    ReadParameter(data, line.GetSafeString(), list);
  }
}

void ComponentV200::ReadParameter(unsigned char* data, const char* line, const ResourcePlugItemList* list) {
  const std::size_t length = std::strlen(line);
  // GetParmAndValue checks no bounds. Neither part can be longer than the line, so its length plus
  // the terminator is enough for both buffers.
  std::vector<char> name(length + 1);
  std::vector<char> value(length + 1);
  GetParmAndValue(line, name.data(), value.data());
  const ResourcePlugItem* item = list ? list->SearchResourceItemByName(name.data()) : nullptr;
  // The length is tested after the split, so that the warning can show the name of an overlong
  // line too.
  if (length > kMaxParameterLine || !item) {
    WarnUnknownParameter(name.data());
    return;
  }
  StoreParameterText(data, *item, name.data(), value.data(), list);
}

void ComponentV200::StoreParameterText(unsigned char* data, const ResourcePlugItem& item, const char* name,
                                       const char* value, const ResourcePlugItemList* list) {
  if (!data || !ValueFits(item, list)) return;
  unsigned char* at = data + item.offset;
  switch (item.dataType) {
    case kIecBool:
    // Bit values go through the item with the list, because a bit field lies inside another
    // parameter, its container, and not at an offset of its own.
    case kIecBitfield: item.SetResourceBitFieldValue(list, data, DecimalValue(value)); break;
    case kIecDint:
    // Signed and unsigned share this branch because the low 32 bits are the same: "-1" and
    // "4294967295" both store 0xFFFFFFFF.
    case kIecDword: EncodeLittleEndian(DecimalValue(value), at); break;
    // Larger numbers keep their low 8 bits: "300" stores 44.
    case kIecByte: *at = static_cast<unsigned char>(DecimalValue(value)); break;
    case kIecWord: EncodeLittleEndian(static_cast<uint16_t>(DecimalValue(value)), at); break;
    case kIecReal: item.SetResourceBitFieldValueReal32(list, data, RealValue(value)); break;
    case kIecString:
      // The text changes inside the existing cell, so the handle in the slot stays valid. A slot
      // without a cell drops the text.
      if (BrowsingString* cell = StringCells::InSlot(data, item.offset)) cell->GetText() = value;
      // The private reference follows the line even when the slot holds no cell.
      if (std::strcmp(name, "REFERENCE") == 0) privateReference_ = value;
      break;
    default: ComponentFault(__LINE__); break;
  }
}

// For NAME="a b" GetIdent stops at the equals sign with NAME copied, the quote selects GetString,
// and the value becomes a b. Without an equals sign the name is still filled in and the value
// stays empty.
int ComponentV200::GetParmAndValue(const char* line, char* name, char* value) {
  *name = '\0';
  *value = '\0';
  if (!line) return 0;
  const char* at = GetIdent(name, line);
  if (*at != '=') return 0;
  ++at;
  if (*at == '"') {
    GetString(value, at + 1);
  } else {
    // An unquoted value ends at the first character outside the identifier set: 12;7 gives 12.
    GetIdent(value, at);
  }
  return 1;
}

const char* ComponentV200::GetIdent(char* to, const char* from) {
  while (IsIdentChar(*from)) *to++ = *from++;
  *to = '\0';
  return from;
}

const char* ComponentV200::GetString(char* to, const char* from) {
  for (; *from; ++from) {
    // Quotes are dropped wherever they stand, so the closing one needs no separate search.
    if (*from != '"') *to++ = *from;
  }
  *to = '\0';
  return from;
}

int ComponentV200::Is1131Char(char ch) { return ch == '%' || ch == '.' || ch == '_' ? 1 : 0; }
