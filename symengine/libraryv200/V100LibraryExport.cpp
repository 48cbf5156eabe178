/*
 * Builds a complete V100 library file in memory and writes it to disk only when everything fits.
 * Compose lays down the header, lets ComposeSymbol append one record per symbol, then adds the
 * help offsets and texts and fills in the sizes known only at the end. While the symbols are
 * written, their pins feed the shared help texts, help offsets and pin counter, so symbol order
 * and pin order fix the help numbers. A symbol record is measured and checked as a whole before
 * its bytes join the file.
 */
#include "symengine/libraryv200/V100LibraryExport.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "commons/streams/PathUtility.h"
#include "commons/streams/ReplaceFile.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/V100DialogExport.h"
#include "symengine/libraryv200/V100DrawingConversion.h"
#include "symengine/libraryv200/V100Format.h"
#include "symengine/libraryv200/V100InstanceLayout.h"

namespace {

using Format = V100Format;

constexpr std::size_t kLibraryNameSize = 15;
constexpr uint8_t kExportedLegacyByte = 1;
constexpr uint16_t kActionFunctionFlags = 0x0003;
constexpr uint8_t kDialogFromLibrary = 2;
constexpr uint8_t kDialogFromDescription = 0;
constexpr uint16_t kMax16 = std::numeric_limits<uint16_t>::max();

// One entry record being filled.
class Entry {
 public:
  // False when the name is longer than the name field holds.
  bool Begin(uint8_t kind, const char* name) {
    // A fresh writer drops the bytes and any error of the previous entry, so one Entry can serve
    // for all records of a symbol. Zeroing the full 88 bytes first fixes the record size and
    // leaves the fields that a kind does not set at zero.
    record_ = RecordWriter("entry record");
    record_.Zeros(Format::kEntrySize);
    record_.FixedTextAt(0, name != nullptr ? name : "", Format::kEntryNameSize, "name");
    record_.PutAt<uint8_t>(Format::kEntryKindOffset, kind);
    return record_.Ok();
  }
  // The type letter and, when given, as many bytes of the default value as a value of
  // that letter holds: a reader takes no more back, so no more is written (none for a
  // type without a letter).
  void Type(uint16_t type, const ByteBlock* value = nullptr) {
    const unsigned char letter = Format::ConvertDataTypeToPlugsV100(static_cast<unsigned char>(type));
    record_.PutAt<uint8_t>(Format::kEntryTypeOffset, letter);
    if (value == nullptr) return;
    // The smallest of three bounds wins: a 2-byte value under letter '3' writes 2 bytes, an 8-byte
    // value under '4' writes 4, and a STRING writes none, as 'S' has no default size.
    const std::size_t size = std::min(
        {static_cast<std::size_t>(value->GetSize()), Format::DefaultValueSize(letter), Format::kEntryValueSize});
    record_.PutBytesAt(Format::kEntryValueOffset, value->GetData(), size);
  }
  void LegacyByte() { record_.PutAt<uint8_t>(Format::kEntryLegacyByteOffset, kExportedLegacyByte); }
  template <StoredValue T>
  void Put(std::size_t offset, T value) {
    record_.PutAt<T>(offset, value);
  }
  void AppendTo(std::string& out) const { out += record_.Bytes(); }

 private:
  RecordWriter record_;
};

// The entry records of a symbol and their count.
struct Entries {
  std::string bytes;
  std::size_t count = 0;
  // Cleared by the first entry whose name was too long and not set again. Such an entry is still
  // appended; ComposeSymbol tests the flag once, after all entries, and then drops the symbol.
  bool fits = true;

  void Add(Entry& entry, bool begun) {
    fits = fits && begun;
    entry.AppendTo(bytes);
    ++count;
  }
};

// The drawing functions of a symbol and its drawing-info table (per info: u16 first
// function, u16 count).
struct Drawings {
  std::string bytes;
  RecordWriter infos{"drawing infos"};
  uint16_t infoCount = 0;
};

// Converts the drawing records in order and fills the table of runs. False means too many infos, a
// record that failed to convert, or more functions than a 16-bit number can count.
bool ComposeDrawings(SymbolV200& symbol, Drawings* drawings) {
  SymbolDrawingData* data = symbol.GetDrawingData();
  if (data->GetInfoCount() > Format::kMaxDrawingInfos) return false;
  drawings->infoCount = static_cast<uint16_t>(data->GetInfoCount());
  // Room for all five pairs, 4 * 5 = 20 bytes, is written whatever the info count, so the table
  // fills offsets 36 to 55 of the symbol header exactly.
  drawings->infos.Zeros(4 * Format::kMaxDrawingInfos);
  int record = 0;
  uint32_t written = 0;
  for (short info = 0; info < data->GetInfoCount(); ++info) {
    const uint32_t first = written;
    // The record number runs on through all infos and advances for null blocks too. Starting it
    // again per info would read the first info's blocks twice.
    for (short object = 0; object < data->GetObjectCount(info); ++object, ++record) {
      const ByteBlock* block = data->GetRecord(record);
      if (block == nullptr) continue;
      const int size =
          V100DrawingConversion::ToV100(block->GetData(), static_cast<std::size_t>(block->GetSize()), drawings->bytes);
      if (size < 0) return false;
      // Only functions that produced bytes count. If the first info yields 3 functions and the
      // second 2, the pairs are (0, 3) and (3, 2).
      if (size > 0) ++written;
    }
    if (written > kMax16) return false;
    const std::size_t at = 4 * static_cast<std::size_t>(info);
    drawings->infos.PutAt<uint16_t>(at, static_cast<uint16_t>(first));
    drawings->infos.PutAt<uint16_t>(at + 2, static_cast<uint16_t>(written - first));
  }
  return drawings->infos.Ok();
}

// The file header with its texts, versions and symbol count; the length and the help
// table are filled in once the rest is written.
RecordWriter FileHeader(std::string_view libraryName, uint16_t symbols) {
  RecordWriter header("file header");
  header.Zeros(Format::kHeaderSize);
  header.FixedTextAt(0, Format::kHeaderText, Format::kHeaderTextSize, "header text");
  header.PutAt<uint16_t>(Format::kVersionOffset, Format::kVersion);
  header.PutAt<uint16_t>(Format::kVersion2Offset, Format::kVersion);
  // Longer names are cut to the 15 characters the field holds with its zero.
  header.FixedTextAt(Format::kLibraryNameOffset, libraryName.substr(0, kLibraryNameSize), kLibraryNameSize + 1,
                     "library name");
  header.PutAt<uint16_t>(Format::kSymbolCountOffset, symbols);
  return header;
}

// The sizes and counts a symbol header records.
struct SymbolSizes {
  std::size_t record = 0;
  std::size_t entries = 0;
  std::size_t dialog = 0;
  std::size_t bitmap = 0;
  std::size_t data = 0;
};

RecordWriter SymbolHeader(const SymbolV200& symbol, std::string_view name, uint16_t typeFlags, const Drawings& drawings,
                          const SymbolSizes& sizes) {
  RecordWriter header("symbol header");
  header.Zeros(Format::kSymbolHeaderSize);
  header.PutAt<uint16_t>(0, Format::kVersion);
  header.PutAt<uint16_t>(Format::kSymWord4Offset, Format::kSymWord4Value);
  header.PutAt<uint16_t>(Format::kSymGroupOffset, symbol.GetHeader().groupCode);
  header.PutAt<uint16_t>(Format::kSymTypeFlagsOffset, typeFlags);
  header.PutAt<uint16_t>(Format::kSymRecordSizeOffset, static_cast<uint16_t>(sizes.record));
  header.FixedTextAt(Format::kSymNameOffset, name, Format::kSymbolNameSize, "symbol name");
  header.PutAt<int16_t>(Format::kSymWidthOffset, symbol.GetPureXSize());
  header.PutAt<int16_t>(Format::kSymHeightOffset, symbol.GetPureYSize());
  header.PutAt<uint16_t>(Format::kSymEntryCountOffset, static_cast<uint16_t>(sizes.entries));
  header.PutAt<uint16_t>(Format::kSymInfoCountOffset, drawings.infoCount);
  header.PutBytesAt(Format::kSymInfosOffset, drawings.infos.Data(), drawings.infos.Size());
  header.PutAt<uint16_t>(Format::kSymDialogSizeOffset, static_cast<uint16_t>(sizes.dialog));
  header.PutAt<uint16_t>(Format::kSymBitmapSizeOffset, static_cast<uint16_t>(sizes.bitmap));
  header.PutAt<uint16_t>(Format::kSymDataSizeOffset, static_cast<uint16_t>(sizes.data));
  header.PutAt<uint8_t>(Format::kSymByte12Offset, Format::StoredByte12(symbol.GetHeader().byte12));
  return header;
}

}  // namespace

int V100LibraryExport::Compose(std::string& out) {
  // The shared help state is reset first, so the same object can compose again. On a refusal the
  // function returns before `out` is assigned.
  helpTexts_.clear();
  helpOffsets_ = RecordWriter("help offsets");
  pinsWritten_ = 0;
  const short symbols = library_.GetNumberOfSymbols();
  if (symbols > Format::kMaxSymbols) return kDoesNotFit;
  const std::string_view name(library_.GetName() != nullptr ? library_.GetName() : "");
  RecordWriter file = FileHeader(name, static_cast<uint16_t>(std::max<short>(symbols, 0)));
  for (short i = 0; i < symbols; ++i) {
    SymbolV200* symbol = library_.GetSymbolPtr(i);
    if (symbol == nullptr || !ComposeSymbol(*symbol, file.Bytes())) return kDoesNotFit;
  }
  // The help-text limit alone lets one pin too many through: with only empty texts, pin 65536
  // starts at offset 65535, which fits, but the count field cannot hold 65536.
  if (pinsWritten_ > kMax16) return kDoesNotFit;
  // Taken before the help offsets are appended, so it points at the offset array. The texts follow
  // that array, and each offset counts from the first text byte: the texts "ab" and "c" get
  // offsets 0 and 3.
  const std::size_t helpTable = file.Size();
  file.Bytes() += helpOffsets_.Bytes();
  file.Bytes() += helpTexts_;
  if (file.Size() > std::numeric_limits<uint32_t>::max()) return kDoesNotFit;
  // The length covers the header, the records and the help table, so it is filled in last.
  // Anything more to be appended must come before this line.
  file.PutAt<uint32_t>(Format::kLengthOffset, static_cast<uint32_t>(file.Size()));
  file.PutAt<uint32_t>(Format::kHelpTableOffset, static_cast<uint32_t>(helpTable));
  file.PutAt<uint16_t>(Format::kHelpCountOffset, static_cast<uint16_t>(pinsWritten_));
  if (!file.Ok() || !helpOffsets_.Ok()) return kDoesNotFit;
  out = std::move(file.Bytes());
  return kExported;
}

bool V100LibraryExport::ComposeSymbol(SymbolV200& symbol, std::string& out) {
  const std::string_view name(symbol.GetName() != nullptr ? symbol.GetName() : "");
  // The parameter entries and the dialog export both take their offsets from this one object, so
  // the two parts of the record agree on where a parameter lies.
  const V100InstanceLayout layout(*symbol.GetResourcePlugItemList(), *symbol.GetPropertyDialog());
  if (layout.GetTotalSize() > kMax16) return false;

  Entries entries;
  Entry entry;
  const PlugList& pins = *symbol.GetPlugList();
  for (int i = 0; i < pins.GetCount(); ++i) {
    const kQC_Plugs* pin = pins.Get(i);
    if (pin == nullptr) continue;
    const bool begun = entry.Begin(Format::kEntryPin, pin->GetName());
    entry.Put<uint8_t>(Format::kEntryDirectionOffset, pin->record.direction);
    entry.Type(pin->record.dataType, &pin->initialValue);
    entry.Put<uint16_t>(Format::kEntryLegacyValueOffset, pin->record.legacyValue);
    entry.LegacyByte();
    // Help numbers count from 1 across the whole library, not per symbol. A pin without help text
    // still takes a number and an empty text, which keeps numbers and offsets in step.
    entry.Put<uint16_t>(Format::kEntryHelpOffset, static_cast<uint16_t>(++pinsWritten_));
    entry.Put<int16_t>(Format::kEntryXOffset, pin->record.x);
    entry.Put<int16_t>(Format::kEntryYOffset, pin->record.y);
    entries.Add(entry, begun);
    if (helpTexts_.size() > kMax16) return false;
    helpOffsets_.Put(static_cast<uint16_t>(helpTexts_.size()));
    helpTexts_.append(pin->GetHelpText() != nullptr ? pin->GetHelpText() : "");
    helpTexts_.push_back('\0');
  }
  const ResourcePlugItemList& parameters = *symbol.GetResourcePlugItemList();
  for (int i = 0; i < parameters.GetCount(); ++i) {
    const ResourcePlugItem* parameter = parameters.Get(i);
    if (parameter == nullptr) continue;
    const bool begun = entry.Begin(Format::kEntryParameter, parameter->name.GetSafeString());
    entry.Type(parameter->dataType, &parameter->defaultValue);
    entry.LegacyByte();
    entry.Put<uint16_t>(Format::kEntryDataOffsetOffset, layout.GetOffset(i));
    entries.Add(entry, begun);
  }
  // The fields an import kept go back as they came.
  const LegacyFieldList& fields = *symbol.GetLegacyFields();
  for (int i = 0; i < fields.GetCount(); ++i) {
    const LegacyFieldItem* field = fields.Get(i);
    if (field == nullptr) continue;
    const bool begun = entry.Begin(Format::kEntryLegacyField, field->name.GetSafeString());
    entry.Type(field->dataType);
    entry.Put<int16_t>(Format::kEntryXOffset, field->x);
    entry.Put<int16_t>(Format::kEntryYOffset, field->y);
    entries.Add(entry, begun);
  }
  const uint16_t typeFlags = symbol.GetHeader().typeFlags;
  // Add takes the entry by reference and reads it only in its body, by which time Begin in the
  // argument list has filled the record.
  if (typeFlags & kActionFunctionFlags)
    entries.Add(entry, entry.Begin(Format::kEntryActionFunction, symbol.GetActionFx()));
  if (symbol.GetDlgSrc() == kDialogFromLibrary) {
    entries.Add(entry, entry.Begin(Format::kEntryDialogLibrary, symbol.GetDlgDLLName()));
    entries.Add(entry, entry.Begin(Format::kEntryDialogFunction, symbol.GetDlgDLLFxName()));
  }
  if (const DataStructItemList* items = symbol.GetLanguagePertinentDataStructure(DataStructItem::kV100Language)) {
    for (int i = 0; i < items->GetCount(); ++i) {
      const DataStructItem* item = items->Get(i);
      if (item == nullptr || item->exportFlag == 0) continue;
      const bool begun = entry.Begin(Format::kEntryDataStruct, item->name.GetSafeString());
      entry.Type(item->dataType);
      entries.Add(entry, begun);
    }
  }
  if (!entries.fits || entries.count > kMax16) return false;

  Drawings drawings;
  if (!ComposeDrawings(symbol, &drawings)) return false;
  const ByteBlock& bitmap = symbol.GetBitmap()->GetBitmapData();
  std::string dialog;
  const uint8_t source = symbol.GetDlgSrc();
  // For any other source the dialog stays empty and its size field is 0, which the import takes as
  // no dialog.
  if (source == kDialogFromDescription || source == kDialogFromLibrary) {
    V100DialogExport exporter(*symbol.GetPropertyDialog(), layout, symbol.GetPrefix());
    if (!exporter.ExportDialogV100(dialog) || dialog.size() > kMax16) return false;
  }
  SymbolSizes sizes;
  sizes.entries = entries.count;
  sizes.dialog = dialog.size();
  sizes.bitmap = static_cast<std::size_t>(bitmap.GetSize());
  sizes.data = layout.GetTotalSize();
  // The record size counts its own 64-byte header. With 3 entries (264 bytes), 100 drawing bytes
  // and no bitmap or dialog it is 64 + 264 + 100 = 428. As the sum may not pass 65535, the check
  // below also keeps the bitmap size within its field.
  sizes.record = Format::kSymbolHeaderSize + entries.bytes.size() + drawings.bytes.size() + sizes.bitmap + sizes.dialog;
  if (sizes.record > kMax16) return false;
  const uint16_t storedFlags =
      static_cast<uint16_t>(source == kDialogFromLibrary ? typeFlags | Format::kDialogSourceFlag : typeFlags);
  const RecordWriter header = SymbolHeader(symbol, name, storedFlags, drawings, sizes);
  if (!header.Ok()) return false;

  // Nothing was added to `out` before this point. The parts follow in the order in which the
  // import walks them: entries, drawings, bitmap, dialog.
  out += header.Bytes();
  out += entries.bytes;
  out += drawings.bytes;
  if (sizes.bitmap > 0) out.append(reinterpret_cast<const char*>(bitmap.GetData()), sizes.bitmap);
  out += dialog;
  return true;
}

int V100LibraryExport::Export(const char* path) {
  if (path == nullptr) return kWriteFailed;
  std::string bytes;
  const int result = Compose(bytes);
  // A library that does not fit returns here, before the target path is touched.
  if (result != kExported) return result;
  return ReplaceFileContents(PathUtility::NativePath(path), bytes) ? kExported : kWriteFailed;
}

int LibraryV200::ExportSLIv100(const char* path) { return V100LibraryExport(*this).Export(path); }
