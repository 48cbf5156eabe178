// SchemaEditor: the object records, the object chunk, the summary chunk and the
// sheet file.
#include <cstring>
#include <string>
#include <vector>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/datetime.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/SaveFile.h"
#include "qzcommon/qzcommon.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/SheetFault.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// Stored without its terminator at the start of a zeroed header, so a zero byte follows it there;
// ReadSheetFile checks for that byte as well as for the text.
constexpr char kSheetSignature[] = "Tarvex FBD/LADDER WS V4+\n\r\x1A$";
constexpr char kExportSignature[] = "Tarvex Export Block V3.0\n\r\x1A$";
// These strings are part of the file format: the writer puts them between the chunks and
// ReadMarker compares them whole, so changing one makes existing files unreadable.
constexpr const char* kObjectsStart = "@@CHUNK@@FBD_OBJECTS_START@@";
constexpr const char* kObjectsEnd = "@@CHUNK@@FBD_OBJECTS_END@@";
constexpr const char* kSummaryChunk = "@@CHUNK@@FBD_SUMMARY@@";
constexpr const char* kFileEnd = "@@CHUNK@@FILE_END@@";
constexpr uint32_t kRecordCounter = 1;
constexpr uint16_t kLabelOrder = SchemaReference::kOrderWord;

// Symbols of older libraries under their present names.
const char* CurrentSymbolName(const char* name) {
  // The match is exact and case-sensitive: "TON_EX" gives "TON". A name not listed comes back as
  // the caller's own pointer, so the result may live no longer than the argument.
  static constexpr struct {
    const char* old;
    const char* current;
  } kRenames[] = {{"DELAY", "DELY"},    {"TOF_EX", "TOF"},    {"TON_EX", "TON"},   {"TP_EX", "TP"},
                  {"INPUT_N", "INP_N"}, {"INPUT_P", "INP_P"}, {"DEC1-8", "DEC1_8"}};
  for (const auto& r : kRenames) {
    if (std::strcmp(name, r.old) == 0) return r.current;
  }
  return name;
}

// Low byte first, and only the low 16 bits are kept: 0x12345 is stored as 45 23. Callers split
// 32-bit values into two calls.
void PutU16(unsigned char* at, uint32_t v) {
  at[0] = static_cast<unsigned char>(v);
  at[1] = static_cast<unsigned char>(v >> 8);
}

// The result is 0 to 65535. A field that can be negative needs a cast to int16_t by the caller, as
// the extent of the export block has.
uint16_t GetU16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The string is consumed whether it matches or not, so a failed check cannot be followed by a try
// for another marker at the same place.
bool ReadMarker(kQC_Stream& stream, const char* expected) {
  kQC_String marker;
  stream.GetString(marker);
  return std::strcmp(marker.GetSafeString(), expected) == 0;
}

// The fields of the summary record as texts, in their stored order.
struct SummaryText {
  // Points into the SummaryInfo it was made from and must not outlive it; the size includes room
  // for the terminator.
  char* field;
  std::size_t size;
};

// Writing and reading both walk this list, so its order is the file format. Moving an entry would
// put stored texts into the wrong fields of existing files.
std::vector<SummaryText> SummaryTexts(SummaryInfo& r) {
  return {{r.company, sizeof r.company}, {r.title, sizeof r.title},         {r.section, sizeof r.section},
          {r.text224, sizeof r.text224}, {r.revision, sizeof r.revision},   {r.documentNumber, sizeof r.documentNumber},
          {r.drawnBy, sizeof r.drawnBy}, {r.checkedBy, sizeof r.checkedBy}, {r.text384, sizeof r.text384},
          {r.text396, sizeof r.text396}};
}

}  // namespace

// ---- Records -------------------------------------------------------------------

int SchemaEditor::SerializeComponent(SchemaComponent& component, kQC_Stream& stream, uint16_t& status) {
  // Returns 1 when the record was handled and 0 when it failed; status then tells a missing symbol
  // (kSymbolMissing) from other damage (0). Reading needs the symbol before the position, because
  // the second pick and the component's data are built from it.
  status = 0;
  DiagCounterIncrement(kRecordCounter, 100);
  ComponentV200* data = component.GetData();
  if (stream.IsStoring()) {
    const char* reference = data ? data->GetOwnDataReference() : nullptr;
    // The data's own reference wins over the component's, so storing can change the component
    // itself.
    if (reference) component.reference = reference;
    stream.PutString(component.symbolName);
    stream.PutString(component.reference);
    stream.WriteWord(component.instance);
    SchemaObject::WritePoint(stream, component.PickPoint(0));
    if (data) data->Serialize(stream);
    stream.WriteByte(component.plugCount);
    for (int p = 0; p < component.plugCount && p < SchemaComponent::kMaxPlugs; ++p)
      stream.WriteWord(component.plugNets[p]);
    DiagCounterIncrement(kRecordCounter, 999);
    return 1;
  }
  DiagCounterIncrement(kRecordCounter, 200);
  kQC_String name;
  stream.GetString(name);
  // An empty name is only logged here; the symbol lookup below decides whether the record fails.
  if (name.GetStrLength() == 0) LogMessage("Serialize: Component name is empty", "SchemaEditorFile.cpp", __LINE__);
  // Set before the lookup can fail, because ReadChunkObject takes the name for its missing symbol
  // message from here. It is the name as stored, before any renaming.
  __qzc_SetCommonCompName(name.GetSafeString());
  stream.GetString(component.reference);
  component.address = component.reference;
  __qzc_SetCommonReference(component.reference.GetSafeString());
  component.symbolName = CurrentSymbolName(name.GetSafeString());
  int16_t symbolIndex = 0;
  SymbolV200* symbol = BindSymbol(component.symbolName.GetSafeString(), symbolIndex);
  component.symbolIndex = symbolIndex;
  // The rest of the record has not been read at this point, so the stream stands in the middle of
  // it and the caller cannot go on to the next object.
  if (symbol == nullptr) {
    status = kSymbolMissing;
    return 0;
  }
  symbol->SetLibrary(library_);
  // Files up to version 307 hold no instance number; the component then keeps 0.
  component.instance = 0;
  if (stream.GetVersion() > 307) stream.ReadWord(component.instance);
  const platform::Point at = SchemaObject::ReadSnappedPoint(stream);
  // Only the first corner is stored. The second comes from the symbol's size: a 40 by 20 symbol at
  // (100, 50) gets picks at (100, 50) and (140, 70).
  component.RemoveAllPicks();
  component.AddPick(SchemaObject::MakePick(at, SchemaObject::kPickRadius));
  component.AddPick(SchemaObject::MakePick({at.x + symbol->GetFullXSize(), at.y + symbol->GetFullYSize()},
                                           SchemaObject::kPickRadius));
  const platform::Point centre = component.GetCenter();
  QZSheetCoords coords;
  coords.Set(static_cast<uint16_t>(centre.x), static_cast<uint16_t>(centre.y));
  __qzc_SetCommonCoord(&coords);
  // The data needs its library and symbol before BuildOwnData, and has to be built before its
  // stored values are read into it. Storing also skips this part for a component without data.
  if (data) {
    data->SetLibrary(library_);
    data->SetSymbolPtr(symbol);
    data->BuildOwnData(ComponentV200::kOwnData);
    DiagCounterIncrement(kRecordCounter, 300);
    data->Serialize(stream);
    DiagCounterIncrement(kRecordCounter, 400);
  }
  // Files before version 303 hold no plug nets, so the numbers are allocated anew instead of read.
  if (stream.GetVersion() < 303) {
    AllocPlugNumbers(component);
  } else {
    uint8_t count = 0;
    stream.ReadByte(count);
    // Every stored word is read, but those past the array are dropped. With a count of 18 the last
    // two are discarded and the record then fails below.
    for (int p = 0; p < count; ++p) {
      uint16_t net = 0;
      stream.ReadWord(net);
      if (p < SchemaComponent::kMaxPlugs) component.plugNets[p] = net;
    }
    component.plugCount = count;
    if (count > SchemaComponent::kMaxPlugs) {
      RaiseSheetFault("stored component with more than 16 plugs");
      return 0;
    }
  }
  DiagCounterIncrement(kRecordCounter, 999);
  return 1;
}

// Storing looks the label up in the component's group and writes its record; reading creates the
// label and links it to the component at index. The component must therefore already be in the
// sheet in both directions.
int SchemaEditor::SerializeLabel(SchemaComponent& component, kQC_Stream& stream, uint16_t index) {
  if (stream.IsStoring()) {
    // A component without an owner has no group to search and ends in the same fault as one whose
    // label is gone.
    auto* label = component.GetOwner() ? static_cast<SchemaReference*>(component.GetOwner()->FindGroupMember(
                                             component.GetDatabaseIndex(), kLabelOrder))
                                       : nullptr;
    if (label == nullptr) {
      RaiseSheetFault("component without its reference label");
      return 0;
    }
    return label->Serialize(stream);
  }
  auto* label = static_cast<SchemaReference*>(CreateObject(kSchemaReference));
  if (label == nullptr) return 0;
  label->SetView(view_);
  label->SetGroupLink(index);
  label->SetPicksAt({0, 0}, 3);
  uint16_t labelIndex = kNoIndex;
  // Until AddObject succeeds the label still belongs to this method, hence the explicit destroy.
  // Afterwards the sheet holds it and the record is read into it in place.
  if (AddObject(label, 0, false, labelIndex, false) != 0) {
    DestroyObject(label);
    RaiseSheetFault("no room for a reference label");
    return 0;
  }
  // Files up to version 300 have no label record; the label stays at (0, 0) as set above.
  if (stream.GetVersion() > 300) label->Serialize(stream);
  return 1;
}

// Dispatches on the object's type. Only the component branch can set status; a 0 from another type
// leaves it 0, which ReadChunkObject treats as damage.
int SchemaEditor::SerializeRecord(SchemaObject& object, kQC_Stream& stream, uint16_t& status) {
  status = 0;
  switch (object.GetType()) {
    case kSchemaComponent: return SerializeComponent(static_cast<SchemaComponent&>(object), stream, status);
    case kSchemaWire: return static_cast<SchemaWire&>(object).Serialize(stream);
    case kSchemaText: return static_cast<SchemaText&>(object).Serialize(stream);
    case kSchemaBitmap: return static_cast<SchemaBitmap&>(object).Serialize(stream);
    case kSchemaReference: return static_cast<SchemaReference&>(object).Serialize(stream);
    case kSchemaBookmarkSquare: return static_cast<SchemaBookmarkSquare&>(object).Serialize(stream);
    default: return 1;  // error marks have no record
  }
}

bool SchemaEditor::IsStoredType(uint8_t type) {
  // The type byte comes straight from a file, so this is checked before CreateObject. The range
  // test relies on the order of the type constants, with one unused value inside it shut out.
  return type >= kSchemaComponent && type <= kSchemaBookmarkSquare && type != kSchemaUnusedType;
}

// Handles one object outside the object chunk. Reading returns an object that is not in a sheet
// and belongs to the caller, or null for an unknown type or a failed record; storing returns the
// object passed in.
SchemaObject* SchemaEditor::SerializeObject(SchemaObject* object, kQC_Stream& stream, uint16_t groupLink) {
  uint16_t status = 0;
  if (stream.IsStoring()) {
    stream.WriteByte(object->GetType());
    stream.WriteByte(object->GetSubType());
    SerializeRecord(*object, stream, status);
    return object;
  }
  uint8_t type = 0;
  uint8_t subType = 0;
  stream.ReadByte(type);
  if (stream.GetVersion() > 315) stream.ReadByte(subType);
  if (!IsStoredType(type)) return nullptr;
  // The holder gives the object back to this editor on every early return; release() at the end
  // passes it to the caller.
  HeldSchemaObject read(CreateObject(type), SchemaObjectReleaser{this});
  if (!read) return nullptr;
  read->SetSubType(subType);
  read->SetGroupLink(groupLink);
  if (!SerializeRecord(*read, stream, status)) return nullptr;
  if (type == kSchemaText || type == kSchemaReference) static_cast<SchemaObjectView&>(*read).SetView(view_);
  return read.release();
}

// ---- The object chunk ------------------------------------------------------------

void SchemaEditor::WriteChunkObject(kQC_Stream& stream, uint16_t index) {
  // A label still gets its two type bytes, because it was counted as an object; ReadChunkObject
  // passes over it at the same place in the stream.
  SchemaObject* object = GetObject(index);
  stream.WriteByte(object->GetType());
  stream.WriteByte(object->GetSubType());
  if (object->GetType() == kSchemaReference) return;  // written after its component
  uint16_t status = 0;
  SerializeRecord(*object, stream, status);
  if (object->GetType() == kSchemaComponent) SerializeLabel(*static_cast<SchemaComponent*>(object), stream, index);
}

// Capacity matters only when reading and selectedOnly only when storing.
int SchemaEditor::SerializeObjects(kQC_Stream& stream, int16_t capacity, bool selectedOnly) {
  if (!stream.IsStoring()) return ReadObjectChunk(stream, capacity);
  const uint16_t mask = selectedOnly ? kMaskSelected : kMaskInUse;
  // The count stands in front of the objects, so the indices are gathered first. Items without an
  // object are left out of both, which keeps the count equal to the number of entries written.
  std::vector<uint16_t> live;
  Cursor cursor;
  uint16_t index = 0;
  for (SchemaItem* item = GetFirstItemEx(cursor, index, mask, kAtCurrentTime); item;
       item = GetNextItemEx(cursor, index, mask, kAtCurrentTime)) {
    if (item->object) live.push_back(index);
  }
  stream.WriteWord(static_cast<uint16_t>(live.size()));
  for (uint16_t at : live) WriteChunkObject(stream, at);
  return 1;
}

int SchemaEditor::ReadChunkObject(kQC_Stream& stream, uint8_t type, uint8_t subType) {
  // Nothing follows the type bytes of these: a label's record was read with its component and an
  // error mark has none. They count as read, so the loop goes on.
  if (!IsStoredType(type) || type == kSchemaReference || type == kSchemaError) return 1;
  HeldSchemaObject object(CreateObject(type), SchemaObjectReleaser{this});
  if (!object) return 0;
  object->SetSubType(subType);
  object->SetOwner(this);
  uint16_t status = 0;
  if (!SerializeRecord(*object, stream, status)) {
    // A missing symbol is reported to the message list and returned as -1, so that the caller can
    // tell it from a damaged record, which gives 0.
    if (status != kSymbolMissing) return 0;
    CompilerMessageItem item;
    item.kind = 'M';
    item.text = platform::Format("Symbol %s not found in library", __qzc_GetCommonCompName()).c_str();
    CompilerMessagePush(&item);
    return -1;
  }
  if (type == kSchemaText) static_cast<SchemaText&>(*object).SetView(view_);
  auto* component = type == kSchemaComponent ? static_cast<SchemaComponent*>(object.get()) : nullptr;
  // The symbol name decides this subtype, whatever the file stored; files up to version 315 store
  // no subtype at all.
  if (component && std::strcmp(component->symbolName.GetSafeString(), "PAGSUMRY") == 0) {
    component->SetSubType(kPageSummarySubType);
  }
  uint16_t index = kNoIndex;
  object->SetGroupLink(kNoIndex);
  // The holder keeps the object until the sheet has accepted it. The label comes last because its
  // group link is the index AddObject has just given the component.
  if (AddObject(object.get(), 0, false, index, false) != 0) return 0;
  object.release();
  return component ? SerializeLabel(*component, stream, index) : 1;
}

// 1, 0 when a record failed, -1 when a symbol is missing.
int SchemaEditor::ReadObjectChunk(kQC_Stream& stream, int16_t capacity) {
  // Whatever the sheet held is discarded before the first byte is read. When a record fails, the
  // objects read before it stay in the sheet.
  Free();
  if (!Init(capacity)) return 0;
  uint16_t count = 0;
  stream.ReadWord(count);
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    uint8_t subType = 0;
    stream.ReadByte(type);
    if (stream.GetVersion() > 315) stream.ReadByte(subType);
    const int read = ReadChunkObject(stream, type, subType);
    // Records carry no length, so after a failed one the start of the next cannot be found and
    // reading has to stop.
    if (read != 1) return read;
  }
  return 1;
}

int SchemaEditor::SerializeSummary(kQC_Stream& stream, SummaryInfo& record) {
  for (const SummaryText& t : SummaryTexts(record)) {
    if (stream.IsStoring()) {
      kQC_String text;
      // A text that fills its whole array has no terminator; strnlen stops at the array's size
      // instead of running on into the next field.
      text.Copy(std::string(t.field, strnlen(t.field, t.size)).c_str());
      stream.PutString(text);
      continue;
    }
    kQC_String text;
    stream.GetString(text);
    // A longer text is cut to fit: 40 characters for a 32-byte field keep the first 31, with the
    // zero at position 31. Bytes behind the zero keep their former contents.
    const std::size_t n = std::min<std::size_t>(std::strlen(text.GetSafeString()), t.size - 1);
    std::memcpy(t.field, text.GetSafeString(), n);
    t.field[n] = '\0';
  }
  if (stream.IsStoring()) {
    stream.WriteDword(record.value408);
    stream.WriteDword(record.date);
  } else {
    stream.ReadDword(record.value408);
    stream.ReadDword(record.date);
  }
  return 1;
}

// ---- The sheet file --------------------------------------------------------------

const char* SchemaEditor::DescribeReadFault(int result) {
  // Each text completes the sentence of RefusedFileText after the colon. A plain 0, such as a
  // wrong chunk, falls to the default.
  switch (result) {
    case kNotASheetFile: return "it is not a sheet file";
    case kSheetUnreadable: return "it cannot be read";
    case kSheetCutShort: return "it is cut short";
    case kSheetPartial: return "it holds symbols the library does not have";
    default: return "it is damaged";
  }
}

// Turns the stream's exception into a plain false, so that a file whose signature cannot be read
// is refused like one with the wrong signature.
bool SchemaEditor::ReadFileSignature(kQC_Stream& stream, unsigned char* header) {
  try {
    stream.ReadSignature(header);
    return true;
  } catch (const kQC_FileError&) {
    return false;
  }
}

std::string SchemaEditor::RefusedFileText(const std::string& path, const std::string& why) {
  return platform::Format("Unable to open file \"%s\": %s", path, why);
}

// Storing writes header, objects, summary and end marker in exactly the order ReadSheetFile
// expects them. A chunk added here needs its reading step at the same place there, behind a
// version test.
int SchemaEditor::SerializeSheetFile(kQC_Stream& stream, bool quiet) {
  Synchronize();
  if (stream.IsStoring()) {
    // Starts all zero, so bytes not set below are stored as 0. The reader takes the version from
    // 64 and the sheet size from 70 and 72.
    unsigned char header[kQC_Stream::kHeaderSize] = {};
    std::memcpy(header, kSheetSignature, sizeof kSheetSignature - 1);
    PutU16(header + 64, kFileVersion);
    PutU16(header + 66, static_cast<uint32_t>(nodes_.GetLeftRail()));
    PutU16(header + 68, static_cast<uint32_t>(nodes_.GetRightRail()));
    PutU16(header + 70, static_cast<uint32_t>(GetSheetWidth()));
    PutU16(header + 72, static_cast<uint32_t>(GetSheetHeight()));
    header[74] = header[75] = header[76] = 1;
    header[77] = 133;
    const uint32_t stamp = GetCurrentDateTime();
    // The 32-bit time is stored as two halves, the low one first.
    PutU16(header + 90, stamp & 0xFFFF);
    PutU16(header + 92, stamp >> 16);
    stream.SetVersion(kFileVersion);
    stream.WriteHeader(header);
    stream.PutString(kQC_String(kObjectsStart));
    SerializeObjects(stream, 0, false);
    for (const char* marker : {kObjectsEnd, kSummaryChunk}) stream.PutString(kQC_String(marker));
    SerializeSummary(stream, summary_);
    stream.PutString(kQC_String(kFileEnd));
    OnNetsChanged();
    return 1;
  }
  return ReadSheetFile(stream, kSheetSignature, quiet, {});
}

// The caller supplies the signature and optional steps for extra chunks, so other file kinds can
// share this reader. Returns 1, 0 for a wrong chunk or damaged record, or one of the named
// results; all the failure paths here close the stream.
int SchemaEditor::ReadSheetFile(kQC_Stream& stream, const char* signature, bool quiet, const SheetFileChunks& chunks) {
  ResetNets();
  instanceCounter_ = 0;
  stream.Rewind();
  unsigned char header[kQC_Stream::kHeaderSize] = {};
  const std::size_t signatureLength = std::strlen(signature);
  // The zero byte behind the text is required too, so a longer signature that merely begins with
  // this one is refused.
  if (!ReadFileSignature(stream, header) || std::memcmp(header, signature, signatureLength) != 0 ||
      header[signatureLength] != 0) {
    stream.Close();
    RaiseSheetFault("not a sheet file");
    return kNotASheetFile;
  }
  const uint16_t version = GetU16(header + 64);
  stream.SetVersion(version);
  // Newer files have a full header, read again from the start. Older ones are read on from where
  // the signature ended and leave the sheet size as it is.
  if (version > 304) {
    stream.Rewind();
    stream.ReadHeader(header);
    SetPageLimits(static_cast<int16_t>(GetU16(header + 70)), static_cast<int16_t>(GetU16(header + 72)));
    SetSheetSize(GetU16(header + 70), GetU16(header + 72));
    // The rails stand where the sheet draws them, whatever an older save stored.
    nodes_.SetRailsForSheetWidth(GetSheetWidth());
    if (!quiet && view_) view_->ResetSpatialIndex(GetSheetWidth(), GetSheetHeight());
  }
  // Empties the entries before the new objects arrive, so that undo cannot step back into the
  // contents being replaced.
  ResetHistory();
  GetCurrentTime();
  ApplySelection(false, ET_INSERT, nullptr, nullptr);
  // Only 0 raises a fault. A partial sheet passes without one, because ReadChunkObject has already
  // pushed a message naming the symbol.
  const auto fail = [&](int result) {
    if (result == 0) RaiseSheetFault("wrong chunk in a sheet file");
    stream.Close();
    return result;
  };
  if (chunks.afterHeader && !chunks.afterHeader(stream, header)) return fail(0);
  if (!ReadMarker(stream, kObjectsStart)) return fail(0);
  const int objects = ReadObjectChunk(stream, kFileCapacity);
  if (objects != 1) return fail(objects < 0 ? kSheetPartial : 0);
  if (!ReadMarker(stream, kObjectsEnd)) return fail(0);
  // Files up to version 314 have no summary chunk and would otherwise keep the previous sheet's
  // texts.
  ClearSummaryInfo(&summary_);
  if (version > 314 && (!ReadMarker(stream, kSummaryChunk) || !SerializeSummary(stream, summary_))) return fail(0);
  if (chunks.afterSummary && !chunks.afterSummary(stream)) return fail(0);
  if (!ReadMarker(stream, kFileEnd)) return fail(0);
  // Closes the load as a step of its own. The nets are not notified yet; FinishLoad does that once
  // the instance numbers are settled.
  AdvanceTime(false);
  stream.Close();
  return FinishLoad(quiet);
}

// ---- The export block ------------------------------------------------------------

int SchemaEditor::SerializeExportBlock(kQC_Stream& stream, platform::Point& anchor, platform::Rect& extent) {
  // Storing writes the selected objects, with the anchor and extent in the header. Reading loads
  // the block into the clipboard sheet and copies it from there, so this sheet's own objects stay
  // untouched.
  stream.SetVersion(kFileVersion);
  unsigned char header[kQC_Stream::kHeaderSize] = {};
  if (stream.IsStoring()) {
    std::memcpy(header, kExportSignature, sizeof kExportSignature - 1);
    PutU16(header + 64, kFileVersion);
    PutU16(header + 70, static_cast<uint32_t>(anchor.x));
    PutU16(header + 72, static_cast<uint32_t>(anchor.y));
    header[77] = 118;
    const uint32_t selected = static_cast<uint32_t>(GetSelectionCount());
    PutU16(header + 78, selected & 0xFFFF);
    PutU16(header + 80, selected >> 16);
    const int32_t sides[] = {extent.left, extent.top, extent.right, extent.bottom};
    for (int i = 0; i < 4; ++i) PutU16(header + 82 + 2 * i, static_cast<uint32_t>(sides[i]));
    stream.WriteHeader(header);
    stream.PutString(kQC_String(kObjectsStart));
    SerializeObjects(stream, 0, true);
    stream.PutString(kQC_String(kObjectsEnd));
    stream.PutString(kQC_String(kFileEnd));
    return 1;
  }
  stream.ReadHeader(header);
  anchor = platform::Point{GetU16(header + 70), GetU16(header + 72)};
  // The sides are signed: -10 is stored as 65526 and the cast turns it back into -10.
  extent = platform::Rect{static_cast<int16_t>(GetU16(header + 82)), static_cast<int16_t>(GetU16(header + 84)),
                          static_cast<int16_t>(GetU16(header + 86)), static_cast<int16_t>(GetU16(header + 88))};
  const uint32_t selected = GetU16(header + 78) | static_cast<uint32_t>(GetU16(header + 80)) << 16;
  // Tested before the clipboard sheet is emptied, so a refused block leaves its contents alone;
  // anchor and extent have already been overwritten by then.
  if (std::memcmp(header, kExportSignature, sizeof kExportSignature - 1) != 0 || selected > kExportCapacity) return 0;
  SchemaEditor& board = ClipboardSheet();
  board.SetEditorSide(true);
  // The board binds symbols through its own library pointer, so it needs this sheet's library
  // before any record is read.
  board.SetLibrary(library_);
  board.Free();
  if (!board.Init(kExportCapacity)) return 0;
  board.Clear();
  const auto fail = [&] {
    stream.Close();
    return 0;
  };
  if (!ReadMarker(stream, kObjectsStart)) return fail();
  const uint32_t t = board.StartModify();
  if (board.ReadObjectChunk(stream, kExportCapacity) != 1) return 0;
  board.EndModify(t);
  // The board holds nothing but the block at this point, so selecting all of it makes Copy take
  // the whole block.
  SelectionRecord all;
  all.kind = SelectionRecord::SELECTION_ALL;
  board.SelectByRecord(all);
  board.SetClipboardTransfer(GetClipboardTransfer());
  board.Copy(kSheetClipboardObjectType);
  board.SetClipboardTransfer(nullptr);  // the transfer is this sheet's, not the board's
  if (!ReadMarker(stream, kObjectsEnd) || !ReadMarker(stream, kFileEnd)) return fail();
  return 1;
}

int SchemaEditor::FinishLoad(bool quiet) {
  // ReadSheetFile set the counter to 0, so it is taken from the loaded components before the
  // numbers are fixed.
  instanceCounter_ = GetHighestInstanceNumber();
  FixInstanceNumbers();
  if (!quiet && view_) {  // without a view there is nothing to measure with
    if (!view_->MeasuresLabelsAfterLoad()) RefreshLabels();
    view_->UpdatePageSummary(summary_);
  }
  OnNetsChanged();
  return 1;
}

bool SchemaEditor::SaveSheetFile(const char* path) {
  if (path == nullptr) return false;
  // Staged beside the sheet under a name of its own, then put in its place.
  platform::SaveFile save(path);
  kQC_Stream stream;
  if (!save.Begin() || !stream.Open(save.TempPath().c_str(), kQC_Stream::kWrite)) return false;
  // Close stands inside the try, so a write error raised while closing also returns before Commit
  // and the existing sheet is not replaced.
  try {
    if (SerializeSheetFile(stream, true) != 1) return false;
    stream.Close();
  } catch (const kQC_FileError&) {
    return false;
  }
  return save.Commit();
}
