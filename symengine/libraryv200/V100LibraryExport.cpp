#include "symengine/libraryv200/V100LibraryExport.h"

#include <algorithm>
#include <array>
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
    bytes_.fill(0);
    const std::string_view text(name != nullptr ? name : "");
    if (text.size() > Format::MaxName(Format::kEntryNameSize)) return false;
    Format::PutField(bytes_.data(), Format::kEntryNameSize, text);
    bytes_[Format::kEntryKindOffset] = kind;
    return true;
  }
  void Type(uint16_t type) {
    bytes_[Format::kEntryTypeOffset] = Format::ConvertDataTypeToPlugsV100(static_cast<unsigned char>(type));
  }
  void Value(const ByteBlock& value) {
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(value.GetSize()), Format::kEntryValueSize);
    if (size != 0) std::memcpy(bytes_.data() + Format::kEntryValueOffset, value.GetData(), size);
  }
  void LegacyByte() { bytes_[Format::kEntryLegacyByteOffset] = kExportedLegacyByte; }
  template <StoredValue T>
  void Put(std::size_t offset, T value) {
    Format::Put<T>(bytes_.data(), offset, value);
  }
  unsigned char* Bytes() { return bytes_.data(); }
  void AppendTo(std::string& out) const { out.append(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()); }

 private:
  std::array<unsigned char, Format::kEntrySize> bytes_{};
};

// The entry records of a symbol and their count.
struct Entries {
  std::string bytes;
  std::size_t count = 0;
  bool fits = true;

  void Add(Entry& entry, bool begun) {
    fits = fits && begun;
    entry.AppendTo(bytes);
    ++count;
  }
};

// The drawing functions of a symbol and its drawing-info table.
struct Drawings {
  std::string bytes;
  std::array<unsigned char, 4 * Format::kMaxDrawingInfos> infos{};
  uint16_t infoCount = 0;
};

bool ComposeDrawings(SymbolV200& symbol, Drawings* drawings) {
  SymbolDrawingData* data = symbol.GetDrawingData();
  if (data->GetInfoCount() > Format::kMaxDrawingInfos) return false;
  drawings->infoCount = static_cast<uint16_t>(data->GetInfoCount());
  int record = 0;
  uint32_t written = 0;
  for (short info = 0; info < data->GetInfoCount(); ++info) {
    const uint32_t first = written;
    for (short object = 0; object < data->GetObjectCount(info); ++object, ++record) {
      const ByteBlock* block = data->GetRecord(record);
      if (block == nullptr) continue;
      const int size =
          V100DrawingConversion::ToV100(block->GetData(), static_cast<std::size_t>(block->GetSize()), drawings->bytes);
      if (size < 0) return false;
      if (size > 0) ++written;
    }
    if (written > kMax16) return false;
    Format::Put<uint16_t>(drawings->infos.data(), 4 * static_cast<std::size_t>(info), static_cast<uint16_t>(first));
    Format::Put<uint16_t>(drawings->infos.data(), 4 * static_cast<std::size_t>(info) + 2,
                          static_cast<uint16_t>(written - first));
  }
  return true;
}

}  // namespace

int V100LibraryExport::Compose(std::string& out) {
  helpTexts_.clear();
  helpOffsets_.clear();
  pinsWritten_ = 0;
  const short symbols = library_.GetNumberOfSymbols();
  if (symbols > Format::kMaxSymbols) return kDoesNotFit;
  out.assign(Format::kHeaderSize, '\0');
  auto* header = reinterpret_cast<unsigned char*>(out.data());
  Format::PutField(header, Format::kHeaderTextSize, Format::kHeaderText);
  Format::Put<uint16_t>(header, Format::kVersionOffset, Format::kVersion);
  Format::Put<uint16_t>(header, Format::kVersion2Offset, Format::kVersion);
  const std::string_view name(library_.GetName() != nullptr ? library_.GetName() : "");
  Format::PutField(header + Format::kLibraryNameOffset, kLibraryNameSize, name.substr(0, kLibraryNameSize));
  Format::Put<uint16_t>(header, Format::kSymbolCountOffset, static_cast<uint16_t>(std::max<short>(symbols, 0)));

  for (short i = 0; i < symbols; ++i) {
    SymbolV200* symbol = library_.GetSymbolPtr(i);
    if (symbol == nullptr || !ComposeSymbol(*symbol, out)) return kDoesNotFit;
  }
  if (pinsWritten_ > kMax16) return kDoesNotFit;
  const std::size_t helpTable = out.size();
  out += helpOffsets_;
  out += helpTexts_;
  if (out.size() > std::numeric_limits<uint32_t>::max()) return kDoesNotFit;
  header = reinterpret_cast<unsigned char*>(out.data());
  Format::Put<uint32_t>(header, Format::kLengthOffset, static_cast<uint32_t>(out.size()));
  Format::Put<uint32_t>(header, Format::kHelpTableOffset, static_cast<uint32_t>(helpTable));
  Format::Put<uint16_t>(header, Format::kHelpCountOffset, static_cast<uint16_t>(pinsWritten_));
  return kExported;
}

bool V100LibraryExport::ComposeSymbol(SymbolV200& symbol, std::string& out) {
  const std::string_view name(symbol.GetName() != nullptr ? symbol.GetName() : "");
  if (name.size() > Format::MaxName(Format::kSymbolNameSize)) return false;
  const V100InstanceLayout layout(*symbol.GetResourcePlugItemList(), *symbol.GetPropertyDialog());
  if (layout.GetTotalSize() > kMax16) return false;

  Entries entries;
  Entry entry;
  const PlugList& pins = *symbol.GetPlugList();
  for (int i = 0; i < pins.GetCount(); ++i) {
    const kQC_Plugs* pin = pins.Get(i);
    if (pin == nullptr) continue;
    const bool begun = entry.Begin(Format::kEntryPin, pin->GetName());
    entry.Bytes()[Format::kEntryDirectionOffset] = pin->record.direction;
    entry.Type(pin->record.dataType);
    entry.Value(pin->initialValue);
    entry.Put<uint16_t>(Format::kEntryLegacyValueOffset, pin->record.legacyValue);
    entry.LegacyByte();
    entry.Put<uint16_t>(Format::kEntryHelpOffset, static_cast<uint16_t>(++pinsWritten_));
    entry.Put<int16_t>(Format::kEntryXOffset, pin->record.x);
    entry.Put<int16_t>(Format::kEntryYOffset, pin->record.y);
    entries.Add(entry, begun);
    if (helpTexts_.size() > kMax16) return false;
    char offset[2];
    Format::Put<uint16_t>(reinterpret_cast<unsigned char*>(offset), 0, static_cast<uint16_t>(helpTexts_.size()));
    helpOffsets_.append(offset, 2);
    helpTexts_.append(pin->GetHelpText() != nullptr ? pin->GetHelpText() : "");
    helpTexts_.push_back('\0');
  }
  const ResourcePlugItemList& parameters = *symbol.GetResourcePlugItemList();
  for (int i = 0; i < parameters.GetCount(); ++i) {
    const ResourcePlugItem* parameter = parameters.Get(i);
    if (parameter == nullptr) continue;
    const bool begun = entry.Begin(Format::kEntryParameter, parameter->name.GetSafeString());
    entry.Type(parameter->dataType);
    entry.Value(parameter->defaultValue);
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
  if (source == kDialogFromDescription || source == kDialogFromLibrary) {
    V100DialogExport exporter(*symbol.GetPropertyDialog(), layout, symbol.GetPrefix());
    if (!exporter.ExportDialogV100(dialog) || dialog.size() > kMax16) return false;
  }
  const std::size_t size = Format::kSymbolHeaderSize + entries.bytes.size() + drawings.bytes.size() +
                           static_cast<std::size_t>(bitmap.GetSize()) + dialog.size();
  if (size > kMax16) return false;

  std::array<unsigned char, Format::kSymbolHeaderSize> header{};
  unsigned char* h = header.data();
  Format::Put<uint16_t>(h, 0, Format::kVersion);
  Format::Put<uint16_t>(h, Format::kSymWord4Offset, Format::kSymWord4Value);
  Format::Put<uint16_t>(h, Format::kSymGroupOffset, symbol.GetHeader().groupCode);
  Format::Put<uint16_t>(
      h, Format::kSymTypeFlagsOffset,
      static_cast<uint16_t>(source == kDialogFromLibrary ? typeFlags | Format::kDialogSourceFlag : typeFlags));
  Format::Put<uint16_t>(h, Format::kSymRecordSizeOffset, static_cast<uint16_t>(size));
  Format::PutField(h + Format::kSymNameOffset, Format::kSymbolNameSize, name);
  Format::Put<int16_t>(h, Format::kSymWidthOffset, symbol.GetPureXSize());
  Format::Put<int16_t>(h, Format::kSymHeightOffset, symbol.GetPureYSize());
  Format::Put<uint16_t>(h, Format::kSymEntryCountOffset, static_cast<uint16_t>(entries.count));
  Format::Put<uint16_t>(h, Format::kSymInfoCountOffset, drawings.infoCount);
  std::memcpy(h + Format::kSymInfosOffset, drawings.infos.data(), drawings.infos.size());
  Format::Put<uint16_t>(h, Format::kSymDialogSizeOffset, static_cast<uint16_t>(dialog.size()));
  Format::Put<uint16_t>(h, Format::kSymBitmapSizeOffset, static_cast<uint16_t>(bitmap.GetSize()));
  Format::Put<uint16_t>(h, Format::kSymDataSizeOffset, static_cast<uint16_t>(layout.GetTotalSize()));
  h[Format::kSymByte12Offset] = Format::StoredByte12(symbol.GetHeader().byte12);

  out.append(reinterpret_cast<const char*>(h), header.size());
  out += entries.bytes;
  out += drawings.bytes;
  if (bitmap.GetSize() > 0)
    out.append(reinterpret_cast<const char*>(bitmap.GetData()), static_cast<std::size_t>(bitmap.GetSize()));
  out += dialog;
  return true;
}

int V100LibraryExport::Export(const char* path) {
  if (path == nullptr) return kWriteFailed;
  std::string bytes;
  const int result = Compose(bytes);
  if (result != kExported) return result;
  return ReplaceFileContents(PathUtility::NativePath(path), bytes) ? kExported : kWriteFailed;
}

int LibraryV200::ExportSLIv100(const char* path) { return V100LibraryExport(*this).Export(path); }
