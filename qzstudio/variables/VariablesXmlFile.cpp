/*
 * Moves a variable list between memory and files. One attribute table drives both XML directions,
 * so the two cannot disagree on a field's name or width. The imports set the caller's count to
 * zero first and fill it only on success. XML and text add to the target as they go, while the
 * diagram import fills a private list and touches the target only once the chunk has been read.
 */
#include "qzstudio/variables/VariablesXmlFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "commons/xml/xmlmanager.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/serialize/VariablesChunk.h"
#include "qzstudio/variables/VariablesTextLine.h"

namespace {

constexpr const char* kVariablesPath = "//xml_standalone//variables";
constexpr const char* kChunkMarker = "@@CHUNK@@VARIABLES@@";
// The version word takes bytes 64 and 65, so 66 bytes are the least that can be indexed.
constexpr std::size_t kSheetHeader = 66;
constexpr int kVersionAt = 64;

// The attributes of a variable element, in the order they are written: a text
// field, or a number cut to the field's width.
struct Attribute {
  const char* name;
  // Set for text fields only; a null here sends both the writer and the reader to get and set. One
  // pointer serves reading and assigning, hence the non-const variable.
  kQC_String* (*text)(AliasVariable&);
  uint32_t (*get)(const AliasVariable&);
  void (*set)(AliasVariable&, uint32_t);
};

#define QZ_TEXT(field) [](AliasVariable& v) { return &v.field; }, nullptr, nullptr
// Numbers travel as uint32_t and the cast back keeps the low bits: 300 read into a uint8_t field
// becomes 44.
#define QZ_NUMBER(field, type)                                                    \
  nullptr, [](const AliasVariable& v) { return static_cast<uint32_t>(v.field); }, \
      [](AliasVariable& v, uint32_t n) { v.field = static_cast<type>(n); }

// The reader looks attributes up by name, so reordering rows changes only the written file, while
// renaming one makes that attribute in existing files read as absent.
const Attribute kAttributes[] = {
    {"tagname", QZ_TEXT(tagName)},
    {"ioname", QZ_TEXT(resourceName)},
    {"address", QZ_TEXT(address)},
    {"iaddress", QZ_TEXT(inputAddress)},
    {"oaddress", QZ_TEXT(outputAddress)},
    {"dt", QZ_NUMBER(dataType, uint16_t)},
    {"atb", QZ_NUMBER(flags, uint32_t)},
    {"comment", QZ_TEXT(description)},
    {"pinname", QZ_TEXT(pin.name)},
    {"pinid", QZ_NUMBER(pin.id, uint16_t)},
    {"pintype", QZ_NUMBER(pin.bytes[0], uint8_t)},
    {"pindir", QZ_NUMBER(pin.bytes[1], uint8_t)},
    {"pinpol", QZ_NUMBER(pin.bytes[2], uint8_t)},
    {"pinpos", QZ_NUMBER(pin.word, uint16_t)},
    {"lockmask", QZ_NUMBER(lockMask, uint8_t)},
};

#undef QZ_TEXT
#undef QZ_NUMBER

void WriteAttribute(XMLManager& xml, AliasVariable& v, const Attribute& a) {
  if (a.text) {
    xml.SetSectionAttribute(a.name, a.text(v)->GetSafeString());
    return;
  }
  xml.SetSectionAttribute(a.name, platform::Format("%u", a.get(v)).c_str());
}

void ReadAttribute(XMLManager& xml, const char* element, AliasVariable& v, const Attribute& a) {
  // An absent attribute comes back null and gives empty text or 0, so a file without it still
  // imports.
  const char* value = xml.GetChildAttribute(element, a.name);
  if (a.text) {
    *a.text(v) = value ? value : "";
    return;
  }
  a.set(v, value ? static_cast<uint32_t>(XMLManager::ParseDecimal(value)) : 0);
}

}  // namespace

int VariablesXmlFile::Export(const kQC_String& fileName, uint32_t* count, const AliasVariableList& source) {
  if (count) *count = 0;
  XMLManager xml;
  if (!xml.NewDocument()) return 0;
  xml.OpenPath(kVariablesPath);
  if (!xml.GetSection()) return 0;
  for (int i = 0; i < source.GetCount(); ++i) {
    const std::string element = platform::Format("%s//var_%d", kVariablesPath, i + 1);
    xml.OpenPath(element.c_str());
    if (!xml.GetSection()) return 0;
    // Not in the attribute table, so Import ignores it; on reading, the order comes from the
    // number in var_N.
    xml.SetSectionAttribute("ordinal", static_cast<uint32_t>(i));
    // The text accessors need a non-const variable and the source list is const, so a copy is
    // used.
    AliasVariable v = *source.Get(i);
    for (const Attribute& a : kAttributes) WriteAttribute(xml, v, a);
  }
  if (!xml.Save(fileName.GetSafeString())) return 0;
  if (count) *count = static_cast<uint32_t>(source.GetCount());
  return 1;
}

int VariablesXmlFile::Import(uint32_t* count, const kQC_String& fileName, AliasVariableList& target) {
  if (count) *count = 0;
  XMLManager xml;
  if (!xml.Load(fileName.GetSafeString())) return 0;
  const int32_t n = xml.SelectPath(kVariablesPath);
  if (!xml.GetSection() || n <= 0) return 0;
  // Names start at 1 as in Export: with n of 3, var_1 to var_3 are read.
  for (int32_t i = 1; i <= n; ++i) {
    const std::string element = platform::Format("var_%d", i);
    AliasVariable v;
    for (const Attribute& a : kAttributes) ReadAttribute(xml, element.c_str(), v, a);
    target.AddItem(&v, 1);
  }
  if (count) *count = static_cast<uint32_t>(n);
  return 1;
}

int VariablesXmlFile::ImportFromSheetFile(uint32_t* count, const kQC_String& fileName, AliasVariableList& target) {
  if (count) *count = 0;
  std::string bytes;
  if (!platform::ReadWholeFile(fileName.GetSafeString(), bytes) || bytes.size() < kSheetHeader) return 0;
  const std::size_t at = bytes.find(kChunkMarker);
  if (at == std::string::npos) return 0;
  kQC_Stream stream;
  if (!stream.Open(fileName.GetSafeString(), kQC_Stream::kRead)) return 0;
  // Low byte first: 0x40 then 0x01 gives 320. The unsigned casts keep a byte of 0x80 or more from
  // being sign-extended.
  stream.SetVersion(static_cast<uint8_t>(bytes[kVersionAt]) | static_cast<uint8_t>(bytes[kVersionAt + 1]) << 8);
  // The marker has 20 characters and one more byte is stepped over, so a marker found at 100 puts
  // the body at 121.
  stream.Seek(static_cast<int>(at + std::strlen(kChunkMarker) + 1), kQC_Stream::kFromStart);
  AliasVariableList read;
  uint32_t records = 0;
  try {
    VariablesChunk_ReadLegacy(records, stream, read);
  } catch (const kQC_FileError&) {
    return 0;
  }
  target.RemoveAllItems();
  for (int i = 0; i < read.GetCount(); ++i) target.AddItem(read.Get(i), 1);
  // The chunk's own record count, which can exceed the number of variables added when the reader
  // drops some.
  if (count) *count = records;
  return 1;
}

int VariablesXmlFile::ImportText(uint32_t* count, const kQC_String& fileName, AliasVariableList& target) {
  if (count) *count = 0;
  std::string text;
  if (!platform::ReadWholeFile(fileName.GetSafeString(), text)) return 0;
  // The lines are views, so text must stay alive and unchanged until the loop ends.
  const std::vector<std::string_view> lines = SplitTextLines(text);
  // An empty file succeeds with a count of 0, and front() below needs at least one line.
  if (lines.empty()) return 1;
  const TextLayout layout = TextLayoutOf(lines.front());
  uint32_t read = 0;
  for (std::string_view line : lines) {
    AliasVariable v;
    if (!ParseVariableLine(line, layout, v)) continue;
    target.AddItem(&v, 1);
    ++read;
  }
  if (count) *count = read;
  return 1;
}
