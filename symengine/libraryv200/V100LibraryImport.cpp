/*
 * Reads V100 library files and adds their symbols to a library. Import checks the header of every
 * matched file first, then takes the files one at a time: ImportFile loads the bytes,
 * ImportFileBytes checks the help table and walks the symbol records, and ConvertSymbol turns one
 * record into a symbol. Records are read through bounded readers, and a reader's fault goes up to
 * Refuse, which notes it in the library with the current path. Symbols join the library as they
 * are converted, so a failure part way leaves the earlier ones in place; the groups are replaced
 * only after every file succeeded.
 */
#include "symengine/libraryv200/V100LibraryImport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "commons/records/RecordReader.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/fileutility.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/V100DialogExport.h"
#include "symengine/libraryv200/V100DrawingConversion.h"
#include "symengine/libraryv200/V100Format.h"

namespace {

using Format = V100Format;

struct DefaultGroup {
  unsigned char code;
  const char* name;
};

constexpr std::array<DefaultGroup, 10> kDefaultGroups = {{
    {0, "BASIC I/O"},
    {1, "ANALOG"},
    {2, "LOGICAL"},
    {3, "MISC & QUEUES"},
    {4, "USER FX"},
    {5, "DISPLAY"},
    {6, "MATH"},
    {7, "COUNTERS & TIMERS"},
    {8, "FLIP FLOPS"},
    {9, "RESERVED"},
}};

// The summary fields an imported symbol gets.
constexpr uint16_t kImportedWord17 = 0;
constexpr uint8_t kImportedByte19 = 1;

// The help-text table: its place and count from the file header.
struct HelpTable {
  std::size_t offsets = 0;  // the array of text offsets
  std::size_t texts = 0;    // where the texts begin (the end of the array)
  std::size_t count = 0;
};

// The table of a file, or false (the fault in `file`) when its offset array does not
// lie inside the file.
bool LocateHelpTable(RecordReader& file, HelpTable* table) {
  table->count = file.GetAt<uint16_t>(Format::kHelpCountOffset, "help count");
  if (table->count == 0) return file.Ok();
  table->offsets = file.GetAt<uint32_t>(Format::kHelpTableOffset, "help table offset");
  if (!file.Span(table->offsets, 2 * table->count, "help offsets")) return false;
  table->texts = table->offsets + 2 * table->count;
  return true;
}

// Every help text of the table starts inside the file and ends with a zero in it.
bool HelpTextsFit(RecordReader& file, const HelpTable& table) {
  if (table.count == 0) return true;
  const unsigned char* bytes = file.Data();
  // Scans back to one past the last zero, then steps onto it. A text that starts at or before that
  // zero is terminated. With the texts at 200 and the last zero at 207, a help offset of 7 passes
  // and 8 is refused.
  std::size_t lastZero = file.Size();
  while (lastZero > table.texts && bytes[lastZero - 1] != '\0') --lastZero;
  if (lastZero == table.texts) return file.FailAt(table.texts, "help texts without a terminating zero");
  --lastZero;
  for (std::size_t i = 0; i < table.count; ++i) {
    const std::size_t start = table.texts + file.GetAt<uint16_t>(table.offsets + 2 * i, "help offset");
    if (start > lastZero) {
      return file.FailAt(table.offsets + 2 * i,
                         platform::Format("help text %lu starts past the last text", static_cast<uint32_t>(i + 1)));
    }
  }
  return true;
}

// A file header read from the start of a file; false when the file is shorter.
bool ReadHeader(platform::File& file, unsigned char header[Format::kHeaderSize]) {
  return file.Seek(0, platform::SeekOrigin::Begin) == 0 &&
         file.Read(header, Format::kHeaderSize) == Format::kHeaderSize;
}

// One symbol record, bounded to its size field, named after its number and name.
struct SymbolRecord {
  // Offsets through this reader count from the start of the record, while header and entries point
  // into the file's bytes, which must stay alive as long as the record is used.
  RecordReader bytes{nullptr, 0};
  const unsigned char* header = nullptr;
  const unsigned char* entries = nullptr;
  std::size_t entryCount = 0;
  std::size_t drawings = 0;  // where the drawing functions begin
};

// Locates the parts of symbol `number` at `at`: false (the fault in `file`) when the
// record, its entry records or its drawing-info count do not fit.
bool LocateSymbolRecord(RecordReader& file, uint16_t number, std::size_t at, SymbolRecord* record) {
  const std::string name = platform::Format("symbol %u", number + 1);
  const uint8_t* header = file.Span(at, Format::kSymbolHeaderSize, name.c_str());
  if (!header) return false;
  // The size must be known before the record reader can be made, so the header is read through the
  // file reader first.
  const std::size_t size = Format::Get<uint16_t>(header, Format::kSymRecordSizeOffset);
  const std::string named =
      name + " '" + std::string(Format::FieldText(header + Format::kSymNameOffset, Format::kSymbolNameSize)) + "'";
  // A smaller size would put the header outside its own record. The check also makes the walk move
  // on by at least 64 bytes per symbol.
  if (size < Format::kSymbolHeaderSize) {
    return file.FailAt(at + Format::kSymRecordSizeOffset,
                       platform::Format("%s: record size %lu below its header", named, static_cast<uint32_t>(size)));
  }
  record->bytes = file.RecordAt(at, size, named);
  if (!file.Ok()) return false;
  RecordReader& in = record->bytes;
  const uint16_t infos = in.GetAt<uint16_t>(Format::kSymInfoCountOffset, "drawing-info count");
  // The header has room for five pairs only: 36 + 4 * 5 = 56, where the dialog size begins. A
  // sixth pair would be read from other fields.
  if (infos > Format::kMaxDrawingInfos) {
    in.FailAt(Format::kSymInfoCountOffset, platform::Format("%u drawing infos, at most 5", infos));
    return file.Adopt(in);
  }
  record->entryCount = in.GetAt<uint16_t>(Format::kSymEntryCountOffset, "entry count");
  record->entries = in.Span(Format::kSymbolHeaderSize, record->entryCount * Format::kEntrySize, "entry records");
  record->header = header;
  // With 3 entries the drawings begin at 64 + 3 * 88 = 328.
  record->drawings = Format::kSymbolHeaderSize + record->entryCount * Format::kEntrySize;
  return file.Adopt(in);
}

// The summary fields of the symbol header.
void ConvertHeader(const unsigned char* header, SymbolV200& symbol) {
  symbol.SetName(std::string(Format::FieldText(header + Format::kSymNameOffset, Format::kSymbolNameSize)).c_str());
  // The fields are written straight into the symbol's own header. The body size must be set before
  // ConvertEntries runs, because ConvertPin needs it to find a pin's edge.
  tagSYMHEADERV200& summary = symbol.GetHeader();
  summary.size = tagSYMHEADERV200::kSize;
  summary.word17 = kImportedWord17;
  summary.byte19 = kImportedByte19;
  summary.word4 = Format::Get<uint16_t>(header, Format::kSymWord4Offset);
  summary.word6 = Format::Get<uint16_t>(header, Format::kSymWord6Offset);
  summary.groupCode = Format::Get<uint16_t>(header, Format::kSymGroupOffset);
  summary.typeFlags = Format::Get<uint16_t>(header, Format::kSymTypeFlagsOffset);
  summary.pureWidth = Format::Get<int16_t>(header, Format::kSymWidthOffset);
  summary.pureHeight = Format::Get<int16_t>(header, Format::kSymHeightOffset);
  summary.byte12 = Format::SummaryByte12(header[Format::kSymByte12Offset]);
}

std::string EntryName(const unsigned char* entry) {
  return std::string(Format::FieldText(entry, Format::kEntryNameSize));
}

// The default value bytes of an entry, as many as its type letter says.
bool SetDefaultValue(ByteBlock& value, const unsigned char* entry) {
  // Letters without a default size, such as 'S' and 't', leave the value as it was and count as
  // success; false means that setting the bytes failed.
  const std::size_t size = Format::DefaultValueSize(entry[Format::kEntryTypeOffset]);
  return size == 0 || value.Set(entry + Format::kEntryValueOffset, static_cast<int>(size));
}

// A pin entry; its help text is the file's text of the entry's help number.
bool ConvertPin(const unsigned char* entry, SymbolV200& symbol, const unsigned char* file, std::size_t length) {
  kQC_Plugs pin;
  pin.SetName(EntryName(entry).c_str());
  tagPLUGSV200& record = pin.record;
  record.size = tagPLUGSV200::kSize;
  record.direction = entry[Format::kEntryDirectionOffset];
  record.kind = kNetPlugKind;
  // Letters 'Y' and 't' come in as type 0, yet SetDefaultValue goes by the letter and still stores
  // the 4 bytes of a 'Y'.
  record.dataType = static_cast<uint8_t>(Format::ConvertDataTypeFromPlugsV100(entry[Format::kEntryTypeOffset]));
  record.legacyValue = Format::Get<uint16_t>(entry, Format::kEntryLegacyValueOffset);
  record.legacyByte = entry[Format::kEntryLegacyByteOffset];
  record.x = Format::Get<int16_t>(entry, Format::kEntryXOffset);
  record.y = Format::Get<int16_t>(entry, Format::kEntryYOffset);
  const tagSHORTSIZE body{symbol.GetPureXSize(), symbol.GetPureYSize()};
  tagPIN edge;
  // A pin on no border, such as one inside the body, keeps the edge fields it was created with;
  // this is not an error.
  if (Format::GetPinEdge(record.x, record.y, &body, &edge)) {
    record.edge = static_cast<uint8_t>(edge.edge);
    record.edgeIndex = edge.index;
  }
  std::string_view help;
  const int number = Format::Get<uint16_t>(entry, Format::kEntryHelpOffset);
  // A help number of 0, or one beyond the table, leaves the help text unset and does not fail the
  // import.
  if (V100LibraryImport::GetHelpStringFromV100(&help, number, file, length)) pin.SetHelpText(std::string(help).c_str());
  return SetDefaultValue(pin.initialValue, entry) && symbol.AppendPlug(&pin);
}

bool ConvertParameter(const unsigned char* entry, SymbolV200& symbol) {
  ResourcePlugItem parameter;
  parameter.name = EntryName(entry).c_str();
  parameter.dataType = Format::ConvertDataTypeFromPlugsV100(entry[Format::kEntryTypeOffset]);
  return SetDefaultValue(parameter.defaultValue, entry) &&
         symbol.GetResourcePlugItemList()->AddItem(&parameter, 1) == 0;
}

bool ConvertLegacyField(const unsigned char* entry, SymbolV200& symbol) {
  LegacyFieldItem field;
  field.name = EntryName(entry).c_str();
  field.dataType = Format::ConvertDataTypeFromPlugsV100(entry[Format::kEntryTypeOffset]);
  field.x = Format::Get<int16_t>(entry, Format::kEntryXOffset);
  field.y = Format::Get<int16_t>(entry, Format::kEntryYOffset);
  return symbol.GetLegacyFields()->AddItem(&field, 1) == 0;
}

// Every entry record by its kind; false when memory runs out.
bool ConvertEntries(const SymbolRecord& record, SymbolV200& symbol, const unsigned char* file, std::size_t length) {
  for (std::size_t i = 0; i < record.entryCount; ++i) {
    const unsigned char* entry = record.entries + i * Format::kEntrySize;
    bool converted = true;
    switch (entry[Format::kEntryKindOffset]) {
      case Format::kEntryPin: converted = ConvertPin(entry, symbol, file, length); break;
      case Format::kEntryParameter: converted = ConvertParameter(entry, symbol); break;
      case Format::kEntryLegacyField: converted = ConvertLegacyField(entry, symbol); break;
      case Format::kEntryActionFunction: symbol.SetActionFx(EntryName(entry).c_str()); break;
      // Other kinds, among them the dialog library, dialog function and data structure entries
      // that the export writes, are passed over without a fault.
      default: break;
    }
    if (!converted) return false;
  }
  return true;
}

enum class Walk { kDone, kCorrupt, kNoMemory };

// The drawing functions of every drawing info, each appended to the symbol as its
// drawing record (infos that convert to nothing are left out). `at` ends behind the
// last function.
Walk ConvertDrawings(SymbolRecord& record, SymbolV200& symbol, std::size_t* at) {
  RecordReader& in = record.bytes;
  const int infos = Format::Get<uint16_t>(record.header, Format::kSymInfoCountOffset);
  // From here the record is read in sequence: the functions, then the bitmap and the dialog, which
  // ConvertSymbol takes from where this walk stops.
  in.Seek(record.drawings);
  int number = 0;
  for (int info = 0; info < infos; ++info) {
    // Only the count of the pair is used. The functions lie one after the other, so the number of
    // the first one is not needed.
    const std::size_t count = Format::Get<uint16_t>(record.header, Format::kSymInfosOffset + 4 * info + 2);
    // This is the index the next new info will get, taken before appending so that all functions
    // of this info share it. If none of them converts to bytes, nothing is appended and the next
    // info gets the same index.
    const short target = symbol.GetDrawingInfoCount();
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = platform::Format("drawing function %d", ++number);
      // The length is stored in 16-bit words: 12 means 24 bytes. It includes the function's
      // header, so a shorter length, zero among them, is refused before the converter sees the
      // bytes.
      const std::size_t size = 2 * std::size_t{in.GetAt<uint16_t>(in.Position(), name.c_str())};
      if (in.Ok() && size < V100DrawingConversion::kFunctionHeaderSize) {
        in.Fail(platform::Format("%s: length %lu below its header", name, static_cast<uint32_t>(size)));
      }
      const uint8_t* function = in.Ok() ? in.Take(size, name.c_str()) : nullptr;
      if (!function) return Walk::kCorrupt;
      const std::vector<unsigned char> converted = V100DrawingConversion::FromV100(function, size);
      if (!converted.empty() &&
          !symbol.AppendDrawingData(target, converted.data(), static_cast<short>(converted.size()))) {
        return Walk::kNoMemory;
      }
    }
  }
  *at = in.Position();
  return Walk::kDone;
}

}  // namespace

int V100LibraryImport::Import(const char* pattern) {
  FileUtility files;
  if (pattern == nullptr || files.ListFiles(pattern) <= 0) return kNoFile;
  // First pass: every file must open, hold a full header and stay within the symbol limit before
  // any symbol is added. Other faults, such as a broken record, show up only in the second pass.
  for (int i = 0; i < files.GetCount(); ++i) {
    platform::File file;
    unsigned char header[Format::kHeaderSize];
    path_ = files.GetFileName(i);
    if (!file.Open(PathUtility::NativePath(path_), platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
      return kNoFile;
    }
    if (!ReadHeader(file, header)) return RefuseHeader();
    // The limit of 400 holds for each file, not for their sum.
    if (Format::Get<uint16_t>(header, Format::kSymbolCountOffset) > Format::kMaxSymbols) return kTooManySymbols;
  }
  for (int i = 0; i < files.GetCount(); ++i) {
    const int result = ImportFile(files.GetFileName(i));
    if (result != kImported) return result;
  }
  ReplaceGroups();
  return kImported;
}

int V100LibraryImport::ImportFile(const char* path) {
  platform::File file;
  unsigned char header[Format::kHeaderSize];
  // Set before anything can fail, because Refuse reports the fault under path_.
  path_ = path;
  if (!file.Open(PathUtility::NativePath(path), platform::FileAccess::Read, platform::FileCreation::OpenExisting)) {
    return kNoFile;
  }
  if (!ReadHeader(file, header)) return RefuseHeader();
  const uint32_t length = Format::Get<uint32_t>(header, Format::kLengthOffset);
  // The header's length decides how much is read. A longer file is accepted and its extra bytes
  // are ignored; a shorter one is refused before the buffer is allocated, so the buffer is never
  // larger than the file.
  if (length < Format::kHeaderSize || file.Size() < static_cast<int64_t>(length)) {
    return Refuse(
        {Format::kLengthOffset, "file header",
         platform::Format("file length %lu, the file holds %ld bytes", length, static_cast<int32_t>(file.Size()))});
  }
  std::vector<unsigned char> bytes;
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (file.Seek(0, platform::SeekOrigin::Begin) != 0 || file.Read(bytes.data(), length) != length) {
    return Refuse({0, "file", "the file cannot be read"});
  }
  return ImportFileBytes(bytes.data(), bytes.size());
}

int V100LibraryImport::ImportFileBytes(const unsigned char* file, std::size_t length) {
  fault_ = RecordFault{};
  RecordReader in(file, length, "V100 library");
  if (!in.Span(0, Format::kHeaderSize, "file header")) return Refuse(in);
  const uint16_t symbols = in.GetAt<uint16_t>(Format::kSymbolCountOffset, "symbol count");
  if (symbols > Format::kMaxSymbols) return kTooManySymbols;
  HelpTable help;
  if (!LocateHelpTable(in, &help) || !HelpTextsFit(in, help)) return Refuse(in);
  // Symbols have no index table: the size of each record leads to the next, so a record that
  // cannot be measured ends the import.
  std::size_t at = Format::kHeaderSize;
  for (uint16_t i = 0; i < symbols; ++i) {
    const int result = ConvertSymbol(in, i, at, &at);
    if (result != kImported) return result;
  }
  return kImported;
}

int V100LibraryImport::Refuse(const RecordReader& in) { return Refuse(in.Fault()); }

int V100LibraryImport::Refuse(RecordFault fault) {
  fault_ = std::move(fault);
  library_.NoteLoadFault(path_, fault_);
  return kReadFailed;
}

int V100LibraryImport::RefuseHeader() {
  return Refuse({0, "file header",
                 platform::Format("needs %d bytes, the file is shorter", static_cast<int>(Format::kHeaderSize))});
}

// Finds text `n`, counted from 1 as in the pin entries. It locates the table again and checks the
// bounds itself, so it does not rely on HelpTextsFit having run. A result of 0 means no such text
// and leaves `out` unchanged. The view points into `file` and is valid only as long as those bytes
// are.
int V100LibraryImport::GetHelpStringFromV100(std::string_view* out, int n, const unsigned char* file,
                                             std::size_t length) {
  HelpTable table;
  RecordReader in(file, length, "V100 library");
  if (!in.Span(0, Format::kHeaderSize, "file header") || !LocateHelpTable(in, &table)) return 0;
  if (n < 1 || static_cast<std::size_t>(n) > table.count) return 0;
  const std::size_t start =
      table.texts + Format::Get<uint16_t>(file, table.offsets + 2 * static_cast<std::size_t>(n - 1));
  if (start >= length) return 0;
  const unsigned char* end = std::find(file + start, file + length, '\0');
  if (end == file + length) return 0;
  *out = std::string_view(reinterpret_cast<const char*>(file + start), static_cast<std::size_t>(end - file) - start);
  return 1;
}

int V100LibraryImport::ConvertSymbol(RecordReader& file, uint16_t number, std::size_t at, std::size_t* next) {
  SymbolRecord record;
  if (!LocateSymbolRecord(file, number, at, &record)) return Refuse(file);
  // Owned here until the library takes it, so every early return below frees the half-built
  // symbol.
  std::unique_ptr<SymbolV200> symbol(Library_Context_SymbolV200_New());
  if (!symbol) return kNoMemory;
  ConvertHeader(record.header, *symbol);
  symbol->GetResourcePlugItemList()->RemoveAllItems();
  symbol->GetPlugList()->RemoveAllItems();
  if (!ConvertEntries(record, *symbol, file.Data(), file.Size())) return kNoMemory;

  std::size_t tail = 0;
  const Walk walk = ConvertDrawings(record, *symbol, &tail);
  if (walk == Walk::kNoMemory) return kNoMemory;
  RecordReader& in = record.bytes;
  const std::size_t bitmap = Format::Get<uint16_t>(record.header, Format::kSymBitmapSizeOffset);
  const std::size_t dialog = Format::Get<uint16_t>(record.header, Format::kSymDialogSizeOffset);
  // After a corrupt walk the reader already holds the fault, so neither Take runs and the Adopt
  // below leads to the refusal.
  const uint8_t* bitmapBytes = walk == Walk::kDone ? in.Take(bitmap, "bitmap") : nullptr;
  const uint8_t* dialogBytes = in.Ok() ? in.Take(dialog, "dialog") : nullptr;
  if (!file.Adopt(in)) return Refuse(file);
  if (bitmap != 0 && !symbol->GetBitmap()->SetBitmapData(bitmapBytes, static_cast<int>(bitmap))) return kNoMemory;
  if (dialog == 0) {
    symbol->GetPropertyDialog()->Clear();
  } else if (symbol->GetPropertyDialog()->ImportFromV100(dialogBytes, dialog) == kQC_PropertyDialog::kRefused) {
    // The dialog starts behind the bitmap, and the offset counts from the start of the record.
    in.FailAt(tail + bitmap, "dialog refused by the dialog import");
    file.Adopt(in);
    return Refuse(file);
  } else if (const std::string prefix = V100DialogExport::ReferencePrefix(dialogBytes, dialog); !prefix.empty()) {
    symbol->SetPrefix(prefix.c_str());
  }

  if (library_.GetSymbols()->AddItem(symbol.get(), 0) != 0) return kNoMemory;
  // Ownership is given up only after AddItem succeeded; on a failure the pointer still frees the
  // symbol.
  symbol.release();
  *next = at + in.Size();
  return kImported;
}

void V100LibraryImport::ReplaceGroups() {
  // Imported symbols bring only a group code, so the fixed table supplies the names. Groups the
  // library had before are removed.
  library_.RemoveAllGroups();
  for (const DefaultGroup& group : kDefaultGroups) library_.AppendGroup(group.name, group.code);
}

int LibraryV200::ImportSLIv100(const char* path) { return V100LibraryImport(*this).Import(path); }
