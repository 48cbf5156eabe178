// V100 library files: export and import, hand-made corrupt files, mutated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/V100DrawingConversion.h"
#include "symengine/libraryv200/V100Format.h"
#include "symengine/libraryv200/V100LibraryExport.h"
#include "symengine/libraryv200/V100LibraryImport.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::ReadFileBytes;
using qztest::WriteFileBytes;

namespace {

using Format = V100Format;

kQC_Plugs MakePin(const char* name, uint8_t direction, uint8_t type, int16_t x, int16_t y, const char* help) {
  kQC_Plugs pin;
  pin.SetName(name);
  // Edge and edge index are left alone here. An import works them out from the position and the
  // body size, which the round trip test checks.
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = direction;
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = type;
  pin.record.legacyValue = 0x1234;
  pin.record.x = x;
  pin.record.y = y;
  pin.SetHelpText(help);
  return pin;
}

void AddParameter(SymbolV200& symbol, const char* name, uint16_t type, const Bytes& value) {
  ResourcePlugItem parameter;
  parameter.name = name;
  parameter.dataType = type;
  parameter.defaultValue.Set(value.data(), static_cast<int>(value.size()));
  symbol.GetResourcePlugItemList()->AddItem(&parameter, 1);
}

Bytes LineRecord(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Nine bytes come before the four 16-bit coordinates, so a line takes 9 + 8 = 17 bytes. The kind
  // sits in byte 2.
  Bytes record(17, 0);
  record[2] = LibraryDrawing::kRecordLine;
  EncodeLittleEndian<uint16_t>(2, record.data() + 7);
  EncodeLittleEndian(x1, record.data() + 9);
  EncodeLittleEndian(y1, record.data() + 11);
  EncodeLittleEndian(x2, record.data() + 13);
  EncodeLittleEndian(y2, record.data() + 15);
  return record;
}

Bytes TextRecord(int16_t x, int16_t y, const char* text) {
  // The fixed part is 89 bytes: font at 17, attributes at 61, position at 85 and 87. The text
  // follows, and its terminator comes from the zero fill, because the copy below takes strlen
  // bytes. "&" gives a record of 91 bytes.
  Bytes record(89 + std::strlen(text) + 1, 0);
  record[2] = LibraryDrawing::kRecordText;
  tagFONTDESCRIPTOR font{};
  FONTDESCRIPTOR_Default(&font);
  font.height = 9;
  font.Store(record.data() + 17);
  tagTEXTATTRIBUTES attributes{};
  TEXTATTRIBUTES_Default(&attributes);
  attributes.anchor = 5;
  attributes.Store(record.data() + 61);
  EncodeLittleEndian(x, record.data() + 85);
  EncodeLittleEndian(y, record.data() + 87);
  std::memcpy(record.data() + 89, text, std::strlen(text));
  return record;
}

void AddDrawing(SymbolV200& symbol, short info, const Bytes& record) {
  // ASSERT_EQ needs a function returning void, and on failure it leaves this helper but not the
  // calling test.
  ASSERT_EQ(1, symbol.AppendDrawingData(info, record.data(), static_cast<short>(record.size())));
}

kQC_DialogControl* AddControl(SymbolV200& symbol, uint16_t type, const char* name, const char* text, uint16_t order) {
  auto* control = new kQC_DialogControl;
  control->Default(type);
  control->CreatePropertyStruct(type);
  control->SetAssociatedPlugName(name);
  control->SetGenericText(text);
  control->SetUniqueId(order);
  control->GetWinData().x = 10;
  // Controls are stacked 10 units apart by order number. The number 0xFFFF of the control kinds
  // test gives 655350, which wraps to -10 in 16 bits.
  control->GetWinData().y = static_cast<int16_t>(10 * order);
  control->GetWinData().width = 50;
  control->GetWinData().height = 12;
  // Added with 0, the list keeps this very object, so nothing here deletes it. Callers can go on
  // changing it through the returned pointer, as FillSample does with the edit's maximum length.
  symbol.GetPropertyDialog()->GetControls().AddItem(control, 0);
  return control;
}

// A library of two symbols: a gate with three pins, parameters, drawings and a
// dialog, and a small one without anything but a pin.
void FillSample(LibraryV200& library) {
  library.SetName("SAMPLES");
  SymbolV200* gate = library.AppendNewSymbol();
  gate->SetName("GATE");
  gate->SetPrefix("G");
  gate->GetHeader().pureWidth = 40;
  gate->GetHeader().pureHeight = 32;
  gate->GetHeader().groupCode = 2;
  gate->GetHeader().typeFlags = 0x0011;
  gate->SetActionFx("GateAction");
  // The lists are emptied because a new symbol brings entries of its own, such as the REFERENCE
  // parameter. The entry counts and offsets checked by the layout tests depend on exactly the
  // entries added below.
  gate->GetPlugList()->RemoveAllItems();
  gate->GetResourcePlugItemList()->RemoveAllItems();
  // The three pins lie on three edges of the 40 x 32 body: IN1 on the left, EN at the bottom (y
  // 32) and OUT on the right (x 40).
  kQC_Plugs in = MakePin("IN1", kPlugInput, kIecBool, 0, 16, "ab");
  kQC_Plugs mid = MakePin("EN", kPlugInput, kIecWord, 24, 32, "");
  kQC_Plugs out = MakePin("OUT", kPlugOutput, kIecInt, 40, 8, "c");
  // Little-endian bytes of 0x1234, a full value for the WORD pin EN.
  const unsigned char value[2] = {0x34, 0x12};
  mid.initialValue.Set(value, 2);
  gate->AppendPlug(&in);
  gate->AppendPlug(&mid);
  gate->AppendPlug(&out);
  // 0x2710, which is 10000 when read back.
  AddParameter(*gate, "LIMIT", kIecWord, {0x10, 0x27});
  AddParameter(*gate, "NAME", kIecString, {});
  AddParameter(*gate, "FACTOR", kIecDint, {1, 2, 3, 4});
  // Info 0 gets two records and info 1 one, so the second info starts at a function index other
  // than 0.
  AddDrawing(*gate, 0, LineRecord(0, 0, 40, 0));
  AddDrawing(*gate, 0, TextRecord(20, 16, "&"));
  AddDrawing(*gate, 1, LineRecord(0, 32, 40, 32));
  kQC_PropertyDialog* dialog = gate->GetPropertyDialog();
  dialog->SetSize(180, 90);
  dialog->GetCaption() = "Gate settings";
  // The order numbers differ from the list order (1, 3, 2, 4, 5), so an export has to sort. The
  // frame has the lowest number and is still written last.
  AddControl(*gate, kControlShade, "", "Frame", 1);
  kQC_DialogControl* edit = AddControl(*gate, kControlEdit, "NAME", "", 3);
  // A text parameter edited with at most 7 characters takes 7 + 1 bytes of instance data, which
  // puts FACTOR at offset 10 instead of right behind NAME.
  edit->GetProperties<kQC_ControlDataStruct_Edit>()->maxLength = 7;
  AddControl(*gate, kControlText, "", "Limit value", 2);
  AddControl(*gate, kControlSpin, "LIMIT", "", 4);
  AddControl(*gate, kControlComboBox, "REFERENCE", "", 5);

  SymbolV200* small = library.AppendNewSymbol();
  small->SetName("SMALL");
  small->GetHeader().pureWidth = 16;
  small->GetHeader().pureHeight = 16;
  small->GetPlugList()->RemoveAllItems();
  small->GetResourcePlugItemList()->RemoveAllItems();
  // The pin sits on the right edge of a 16 x 16 body. Its help text is the last one in the
  // exported file, a place where an error at the end of the table would show.
  kQC_Plugs pin = MakePin("Q", kPlugOutput, kIecBool, 16, 8, "the output");
  small->AppendPlug(&pin);
}

Bytes ExportSample() {
  LibraryV200 library;
  FillSample(library);
  // Compose builds the file in memory, so the layout and corruption tests need no folder. A fresh
  // library is filled on every call, and the result is the same each time.
  std::string bytes;
  EXPECT_EQ(V100LibraryExport::kExported, V100LibraryExport(library).Compose(bytes));
  return Bytes(bytes.begin(), bytes.end());
}

// Imports `bytes` from an exactly sized heap copy.
int ImportBytes(LibraryV200& library, const Bytes& bytes) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  return V100LibraryImport(library).ImportFileBytes(copy.get(), bytes.size());
}

// The files fuzz runs found, from the test data: a dialog's short caption, a parameter
// of a type without a letter and its value, a long static text.
std::vector<Bytes> FoundFiles() {
  // Without the environment variable the folder "data" is looked up relative to the working
  // directory.
  const char* folder = std::getenv("QZ_TEST_DATA");
  std::vector<Bytes> files;
  for (const char* name : {"v100-dialog-short-caption-roundtrip.sli", "v100-roundtrip-entry-value-byte-lost.sli",
                           "v100-roundtrip-changes-on-every-cycle.sli"}) {
    files.push_back(ReadFileBytes(std::string(folder != nullptr ? folder : "data") + "/" + name));
  }
  return files;
}

// Imports `bytes` and exports the library: false when either is refused; else true,
// with the export checked to import and export again to the same bytes.
bool ReexportsAlike(const Bytes& bytes, int round) {
  LibraryV200 first;
  std::string once;
  if (ImportBytes(first, bytes) != 0 || V100LibraryExport(first).Compose(once) != V100LibraryExport::kExported) {
    return false;
  }
  LibraryV200 second;
  EXPECT_EQ(0, ImportBytes(second, Bytes(once.begin(), once.end()))) << "round " << round;
  // The name is part of the exported bytes but is not set by an import from memory. It is carried
  // over by hand, or the two exports would differ in the name field.
  second.SetName(first.GetName());
  std::string twice;
  EXPECT_EQ(V100LibraryExport::kExported, V100LibraryExport(second).Compose(twice)) << "round " << round;
  // The form with both end iterators stops at the shorter range, so it also works when the sizes
  // differ. The result is used in the message below.
  const auto differs = std::mismatch(twice.begin(), twice.end(), once.begin(), once.end()).first - twice.begin();
  EXPECT_EQ(twice, once) << "round " << round << " differs from byte " << differs;
  return true;
}

// Offsets into the exported sample.
constexpr std::size_t kGate = 100;
// These helpers work on raw pointers, so the whole field starting at `at` must lie inside the
// vector.
uint16_t U16At(const Bytes& b, std::size_t at) { return DecodeLittleEndian<uint16_t>(b.data() + at); }
void SetU16(Bytes& b, std::size_t at, uint16_t v) { EncodeLittleEndian(v, b.data() + at); }
void SetU32(Bytes& b, std::size_t at, uint32_t v) { EncodeLittleEndian(v, b.data() + at); }

}  // namespace

TEST(V100Format, PinEdges) {
  // On a body of 40 x 32 the index is the distance along the edge divided by 8, so (24, 32) is
  // bottom 3 and (40, 8) is right 1. The corner (0, 0) counts as top, not left. A point inside the
  // body, or beyond it such as (0, 40), gives 0 and clears the edge and the index.
  const tagSHORTSIZE body{40, 32};
  struct Case {
    short x, y;
    int result;
    char edge;
    uint8_t index;
  } cases[] = {
      {0, 16, 1, 'L', 2}, {24, 32, 1, 'B', 3}, {40, 8, 1, 'R', 1}, {16, 0, 1, 'T', 2},
      {0, 0, 1, 'T', 0},  {8, 8, 0, 0, 0},     {0, 40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    tagPIN pin;
    EXPECT_EQ(c.result, Format::GetPinEdge(c.x, c.y, &body, &pin)) << c.x << "," << c.y;
    EXPECT_EQ(c.edge, pin.edge) << c.x << "," << c.y;
    EXPECT_EQ(c.index, pin.index) << c.x << "," << c.y;
  }
}

TEST(V100Format, TypeLetters) {
  EXPECT_EQ(kIecWord, Format::ConvertDataTypeFromPlugsV100('W'));
  EXPECT_EQ(kIecString, Format::ConvertDataTypeFromPlugsV100('S'));
  // The mapping is not symmetric: export writes 'Y' for TIME and 't' for a 32-bit duration, but
  // both letters import as type 0. An unknown letter such as 'Q' gives 0 too.
  EXPECT_EQ(0, Format::ConvertDataTypeFromPlugsV100('Y'));
  EXPECT_EQ(0, Format::ConvertDataTypeFromPlugsV100('t'));
  EXPECT_EQ(0, Format::ConvertDataTypeFromPlugsV100('Q'));
  EXPECT_EQ('Y', Format::ConvertDataTypeToPlugsV100(kIecTime));
  EXPECT_EQ('t', Format::ConvertDataTypeToPlugsV100(kIecDuration32));
  EXPECT_EQ('3', Format::ConvertDataTypeToPlugsV100(kIecInt));
  // A type without a letter gives 0, and an entry with letter 0 is then written without a value.
  EXPECT_EQ(0, Format::ConvertDataTypeToPlugsV100(kIecReal));
}

TEST(V100Export, FileLayout) {
  const Bytes b = ExportSample();
  // The signature is compared without the literal's terminator: 23 characters, CR, LF, 0x1A and
  // '$' make 27 bytes.
  EXPECT_EQ(0, std::memcmp(b.data(), "Veltrona Symbol Library\r\n\x1a$", 27));
  EXPECT_EQ(130, U16At(b, 64));
  EXPECT_EQ(130, U16At(b, 74));
  // The header holds the length of the whole file. An import compares it with the bytes it is
  // given and refuses a mismatch.
  EXPECT_EQ(b.size(), DecodeLittleEndian<uint32_t>(b.data() + 66));
  EXPECT_STREQ("SAMPLES", reinterpret_cast<const char*>(b.data() + 76));
  EXPECT_EQ(2, U16At(b, 92));
  EXPECT_EQ(4, U16At(b, 98));  // every pin has a help text slot

  // Gate header: record size, entries (3 pins, 3 parameters, the action function),
  // two drawing infos, instance data 2 + (7 + 1) + 4.
  EXPECT_EQ(130, U16At(b, kGate));
  EXPECT_EQ(3, U16At(b, kGate + 2));
  EXPECT_EQ(2, U16At(b, kGate + 6));
  EXPECT_EQ(0x0011, U16At(b, kGate + 8));
  EXPECT_STREQ("GATE", reinterpret_cast<const char*>(b.data() + kGate + 12));
  EXPECT_EQ(7, U16At(b, kGate + 32));
  EXPECT_EQ(2, U16At(b, kGate + 34));
  // Each drawing info takes two words from +36 on: the index of its first function and the number
  // of functions. Info 0 has 0 and 2, info 1 has 2 and 1. Five such pairs fit before the dialog
  // size at +56, which is why a sixth info is refused.
  EXPECT_EQ(0, U16At(b, kGate + 36));
  EXPECT_EQ(2, U16At(b, kGate + 38));
  EXPECT_EQ(2, U16At(b, kGate + 40));
  EXPECT_EQ(1, U16At(b, kGate + 42));
  // A dialog header of 77 bytes and five controls of 125 bytes, 702 in all. Other tests subtract
  // this size from the end of the record to find the dialog.
  EXPECT_EQ(77 + 5 * 125, U16At(b, kGate + 56));
  EXPECT_EQ(14, U16At(b, kGate + 60));
  // The summary byte is stored inverted, so a 0 in the symbol appears as 1.
  EXPECT_EQ(1, b[kGate + 62]);

  // Parameter offsets in the instance data: LIMIT 0, NAME 2 (edit limit 7 + 1), FACTOR 10.
  const std::size_t parameters = kGate + 64 + 3 * 88;
  // Entries take 88 bytes each and follow the 64-byte symbol header, pins first. The kind is at
  // +50 (247 for a parameter), the type letter at +51 and the offset in the instance data at +58.
  EXPECT_EQ(247, b[parameters + 50]);
  EXPECT_EQ('W', b[parameters + 51]);
  EXPECT_EQ(0, U16At(b, parameters + 58));
  EXPECT_EQ(2, U16At(b, parameters + 88 + 58));
  EXPECT_EQ(10, U16At(b, parameters + 2 * 88 + 58));
  // The action function is an entry as well. It has kind 251 and comes after the last parameter,
  // which makes the entry count 7.
  EXPECT_EQ(251, b[parameters + 3 * 88 + 50]);

  // The help table: offsets 0, 3, 4, 6 and the texts "ab", "", "c", "the output".
  const std::size_t table = DecodeLittleEndian<uint32_t>(b.data() + 94);
  // The offsets count from the first text, not from the start of the table. An empty help text
  // still takes one byte, so the third text starts at 4, one after the second.
  EXPECT_EQ(0, U16At(b, table));
  EXPECT_EQ(3, U16At(b, table + 2));
  EXPECT_EQ(4, U16At(b, table + 4));
  EXPECT_EQ(6, U16At(b, table + 6));
  EXPECT_EQ(0, std::memcmp(b.data() + table + 8, "ab\0\0c\0the output\0", 17));
  // Four 2-byte offsets and 3 + 1 + 2 + 11 text bytes. The table is the end of the file.
  EXPECT_EQ(table + 8 + 17, b.size());
}

TEST(V100Export, DrawingFunctions) {
  std::string out;
  const Bytes line = LineRecord(1, 2, -3, 4);
  // ToV100 answers the number of bytes it appended.
  ASSERT_EQ(12, V100DrawingConversion::ToV100(line.data(), line.size(), out));
  // The first word is the length in 16-bit words, the length word included: 6 words are 12 bytes.
  // The bytes 0, 1 are the kind 256. Coordinates are multiplied by ten, so -3 becomes -30, stored
  // as E2 FF.
  const Bytes expectedLine = {6, 0, 0, 1, 10, 0, 20, 0, 0xE2, 0xFF, 40, 0};
  EXPECT_EQ(expectedLine, Bytes(out.begin(), out.end()));

  out.clear();
  const Bytes text = TextRecord(2, 3, "abc");
  // A header of 44 bytes and "abc" with its terminator make 48 bytes, or 24 words. The anchor and
  // the font height travel in the words at 8 and 10.
  ASSERT_EQ(48, V100DrawingConversion::ToV100(text.data(), text.size(), out));
  EXPECT_EQ(24, U16At(Bytes(out.begin(), out.end()), 0));
  EXPECT_EQ(262, U16At(Bytes(out.begin(), out.end()), 2));
  EXPECT_EQ(5, U16At(Bytes(out.begin(), out.end()), 8));
  EXPECT_EQ(9, U16At(Bytes(out.begin(), out.end()), 10));
  EXPECT_EQ("abc", std::string(out.c_str() + 44));

  // A coordinate that leaves the V100 field is refused; unknown kinds produce nothing.
  out.clear();
  // 4000 times ten is 40000, above the 32767 a signed 16-bit field can hold.
  const Bytes far = LineRecord(4000, 0, 0, 0);
  EXPECT_EQ(-1, V100DrawingConversion::ToV100(far.data(), far.size(), out));
  Bytes other = LineRecord(0, 0, 0, 0);
  other[2] = 2;
  // The two results differ in meaning: -1 says that the record cannot be written, while 0 says
  // that its kind has no V100 form. Both leave the output string as it was.
  EXPECT_EQ(0, V100DrawingConversion::ToV100(other.data(), other.size(), out));
  EXPECT_TRUE(out.empty());
}

TEST(V100Import, DrawingFunctionsAreBoundedToTheirLength) {
  // A text longer than a drawing record holds is cut; an unterminated text ends with its function.
  Bytes text(10 + 2000, 'x');
  // The length word counts 16-bit units: 2010 bytes give 1005. The rest stays filled with 'x', so
  // there is no terminator anywhere in the function.
  SetU16(text, 0, static_cast<uint16_t>(text.size() / 2));
  SetU16(text, 2, V100DrawingConversion::kTextShort);
  const std::vector<unsigned char> record = V100DrawingConversion::FromV100(text.data(), text.size());
  ASSERT_EQ(V100DrawingConversion::kMaxRecordSize, record.size());
  EXPECT_EQ(0, record.back());
  // 89 fixed bytes, 934 characters and a terminator fill the record of 1024 bytes.
  EXPECT_EQ(1024u - 90u, std::strlen(reinterpret_cast<const char*>(record.data() + 89)));
  // Functions too short for their kind convert to nothing.
  for (const uint16_t kind : {V100DrawingConversion::kLine, V100DrawingConversion::kEllipse,
                              V100DrawingConversion::kTextShort, V100DrawingConversion::kText}) {
    // Eight bytes hold the length, the kind and two more words. That is less than even the short
    // text needs, which has ten bytes before its characters.
    Bytes shortFunction(8, 0);
    SetU16(shortFunction, 0, 4);
    SetU16(shortFunction, 2, kind);
    EXPECT_TRUE(V100DrawingConversion::FromV100(shortFunction.data(), shortFunction.size()).empty()) << kind;
  }
}

TEST(V100RoundTrip, KeepsPinsParametersHelpTextsAndDrawings) {
  LibraryV200 library;
  ASSERT_EQ(0, ImportBytes(library, ExportSample()));
  ASSERT_EQ(2, library.GetNumberOfSymbols());
  SymbolV200* gate = library.GetSymbolPtr(0);
  EXPECT_STREQ("GATE", gate->GetName());
  EXPECT_EQ(40, gate->GetPureXSize());
  EXPECT_EQ(32, gate->GetPureYSize());
  EXPECT_EQ(2, +gate->GetHeader().groupCode);
  EXPECT_EQ(0x0011, +gate->GetHeader().typeFlags);
  EXPECT_STREQ("GateAction", gate->GetActionFx());

  // Edge and index were not set by MakePin, so the expected values here come from the import: y 16
  // on the left is 16 / 8 = 2, and x 24 at the bottom is 3.
  struct PinCase {
    const char* name;
    uint8_t direction, type;
    int16_t x, y;
    char edge;
    uint16_t index;
    const char* help;
  } pins[] = {
      {"IN1", 'I', kIecBool, 0, 16, 'L', 2, "ab"},
      {"EN", 'I', kIecWord, 24, 32, 'B', 3, ""},
      {"OUT", 'O', kIecInt, 40, 8, 'R', 1, "c"},
  };
  ASSERT_EQ(3, gate->GetPlugList()->GetCount());
  for (int i = 0; i < 3; ++i) {
    const kQC_Plugs* pin = gate->GetPlugList()->Get(i);
    EXPECT_STREQ(pins[i].name, pin->GetName());
    EXPECT_EQ(pins[i].direction, +pin->record.direction);
    EXPECT_EQ(pins[i].type, +pin->record.dataType) << pins[i].name;
    EXPECT_EQ(kNetPlugKind, +pin->record.kind);
    EXPECT_EQ(pins[i].x, +pin->record.x);
    EXPECT_EQ(pins[i].y, +pin->record.y);
    EXPECT_EQ(pins[i].edge, +pin->record.edge) << pins[i].name;
    EXPECT_EQ(pins[i].index, +pin->record.edgeIndex) << pins[i].name;
    EXPECT_EQ(0x1234, +pin->record.legacyValue);
    EXPECT_EQ(1, +pin->record.legacyByte);
    EXPECT_STREQ(pins[i].help, pin->helpText.GetSafeString()) << pins[i].name;
  }
  const ByteBlock& value = gate->GetPlugList()->Get(1)->initialValue;
  // The entry has no size for the value. The two bytes come back because the letter of a WORD
  // stands for two.
  ASSERT_EQ(2, value.GetSize());
  EXPECT_EQ(0x1234, DecodeLittleEndian<uint16_t>(value.GetData()));
  // The last pin of the file keeps its help text too.
  EXPECT_STREQ("the output", library.GetSymbolPtr(1)->GetPlugList()->Get(0)->GetHelpText());

  const ResourcePlugItemList* parameters = gate->GetResourcePlugItemList();
  ASSERT_EQ(3, parameters->GetCount());  // no "REFERENCE" of a default symbol
  EXPECT_STREQ("LIMIT", parameters->Get(0)->name.GetBuffer());
  EXPECT_EQ(kIecWord, parameters->Get(0)->dataType);
  ASSERT_EQ(2, parameters->Get(0)->defaultValue.GetSize());
  EXPECT_EQ(10000, DecodeLittleEndian<uint16_t>(parameters->Get(0)->defaultValue.GetData()));
  EXPECT_EQ(kIecString, parameters->Get(1)->dataType);
  EXPECT_EQ(kIecDint, parameters->Get(2)->dataType);
  EXPECT_EQ(0x04030201u, DecodeLittleEndian<uint32_t>(parameters->Get(2)->defaultValue.GetData()));

  // Drawings: coordinates divided back, the text keeps its anchor and height.
  ASSERT_EQ(2, gate->GetDrawingInfoCount());
  ASSERT_EQ(2, gate->GetDrawingObjectCount(0));
  const unsigned char* line = gate->GetDrawingInfo(0, 0);
  EXPECT_EQ(LibraryDrawing::kRecordLine, line[2]);
  // Stored as 400 and divided by ten again. Offset 13 is the x of the line's end point.
  EXPECT_EQ(40, DecodeLittleEndian<int16_t>(line + 13));
  const unsigned char* text = gate->GetDrawingInfo(0, 1);
  EXPECT_EQ(LibraryDrawing::kRecordText, text[2]);
  // The attributes start at 61 and the anchor is their third byte. Likewise the font starts at 17
  // and its height lies 40 bytes further on, at 57.
  EXPECT_EQ(5, text[63]);
  EXPECT_EQ(9, DecodeLittleEndian<int32_t>(text + 57));
  EXPECT_EQ(20, DecodeLittleEndian<int16_t>(text + 85));
  EXPECT_STREQ("&", reinterpret_cast<const char*>(text + 89));

  // The dialog: controls by order number, the frame last.
  const kQC_PropertyDialog* dialog = gate->GetPropertyDialog();
  EXPECT_EQ(180, dialog->GetWidth());
  EXPECT_STREQ("Gate settings", dialog->GetCaption().GetBuffer());
  const DialogControlList& controls = dialog->GetControls();
  ASSERT_EQ(5, controls.GetCount());
  // The numbers 2, 3, 4 and 5 give the first four places. The frame has number 1 but was written
  // last, and the import keeps the order of the file.
  const uint16_t types[] = {kControlText, kControlEdit, kControlSpin, kControlComboBox, kControlShade};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(types[i], controls.Get(i)->GetControlType()) << i;
  EXPECT_STREQ("Limit value", controls.Get(0)->GetGenericTextChar());
  EXPECT_STREQ("NAME", controls.Get(1)->GetAssociatedPlugName());
  EXPECT_STREQ("LIMIT", controls.Get(2)->GetAssociatedPlugName());
  EXPECT_STREQ("Frame", controls.Get(4)->GetGenericTextChar());
}

// What an export writes, an import gives back: the summary byte stored inverted at
// 62 and captions of one and two characters.
TEST(V100RoundTrip, ExportThenImportGivesBackWhatWasExported) {
  for (const uint8_t byte12 : {0, 1}) {
    for (const char* caption : {"+", "OK", "Start"}) {
      LibraryV200 library;
      FillSample(library);
      SymbolV200* gate = library.GetSymbolPtr(0);
      gate->GetHeader().byte12 = byte12;
      // Number 6 places the button after the combo box and before the frame, so it comes back at
      // index 4 of six controls.
      AddControl(*gate, kControlButton, "", caption, 6);
      std::string first;
      ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(library).Compose(first));
      LibraryV200 imported;
      ASSERT_EQ(0, ImportBytes(imported, Bytes(first.begin(), first.end())));
      SymbolV200* back = imported.GetSymbolPtr(0);
      EXPECT_EQ(byte12, +back->GetHeader().byte12);
      const DialogControlList& controls = back->GetPropertyDialog()->GetControls();
      ASSERT_EQ(6, controls.GetCount());
      EXPECT_STREQ(caption, controls.Get(4)->GetGenericTextChar()) << caption;
      // A short caption must come back as a caption and not as the name of a plug.
      EXPECT_STREQ("", controls.Get(4)->GetAssociatedPlugName()) << caption;
      // A second cycle keeps the byte.
      std::string second;
      ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(imported).Compose(second));
      // A byte inverted in just one direction would still look right after one of the two steps.
      // Comparing the stored bytes of two exports catches a flip that builds up over a cycle.
      EXPECT_EQ(first[kGate + Format::kSymByte12Offset], second[kGate + Format::kSymByte12Offset]);
    }
  }
}

// Export after import is the identity on what an export writes: a file exported
// once comes back byte for byte from importing and exporting it again. The first
// exports are of libraries built in code and of the files fuzz runs found; the name
// of an imported library is its file's, which the loading gives it.
TEST(V100RoundTrip, WhatAnExportWritesComesBackAlike) {
  struct Exported {
    std::string bytes;
    std::string name;
  };
  std::vector<Exported> exports;
  // Four captions times eight kinds give 32 libraries. The found files add three more cases, and
  // the case number in a message counts through them in this order.
  for (const char* caption : {"", "+", "OK", "Start"}) {
    for (const int kind : {0, int{kControlShade}, int{kControlButton}, int{kControlText}, 6, 7, 15, 99}) {
      LibraryV200 library;
      FillSample(library);
      AddControl(*library.GetSymbolPtr(0), static_cast<uint16_t>(kind), "", caption, 6);
      // The name is kept beside the bytes because the import from memory does not restore it and
      // the second export needs it again.
      Exported out{"", library.GetName()};
      ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(library).Compose(out.bytes)) << kind << caption;
      exports.push_back(out);
    }
  }
  for (const Bytes& found : FoundFiles()) {
    LibraryV200 fromFile;
    ASSERT_EQ(0, ImportBytes(fromFile, found));
    Exported out{"", fromFile.GetName()};
    ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(fromFile).Compose(out.bytes));
    exports.push_back(out);
  }

  for (std::size_t n = 0; n < exports.size(); ++n) {
    LibraryV200 imported;
    ASSERT_EQ(0, ImportBytes(imported, Bytes(exports[n].bytes.begin(), exports[n].bytes.end()))) << n;
    imported.SetName(exports[n].name.c_str());
    std::string again;
    ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(imported).Compose(again)) << n;
    // The sizes must match before the comparison below. The three-iterator form of mismatch walks
    // the second range as far as the first reaches, and would run past the end of a shorter one.
    ASSERT_EQ(again.size(), exports[n].bytes.size()) << n;
    const std::size_t differs =
        std::mismatch(again.begin(), again.end(), exports[n].bytes.begin()).first - again.begin();
    EXPECT_EQ(differs, again.size()) << "case " << n << " differs from byte " << differs;
  }
}

// An entry's value field holds as many bytes as a value of its type letter does,
// which is what an import reads back: none for a type without a letter or for a
// text, whatever the value the library keeps. Every type an import gives comes back
// alike; a TIME entry's letter imports as a type without a letter.
TEST(V100RoundTrip, EntryValuesAreWrittenAsTheirLetterHolds) {
  const struct {
    uint16_t type;
    std::size_t written;
    bool comesBack;
  } kCases[] = {{kIecBool, 1, true},  {kIecSint, 1, true}, {kIecInt, 2, true},   {kIecDint, 4, true},
                {kIecByte, 1, true},  {kIecWord, 2, true}, {kIecDword, 4, true}, {kIecString, 0, true},
                {kIecTime, 4, false}, {0, 0, true}};
  // Eight bytes are longer than the 4-byte value field, so the test also shows that the surplus is
  // cut and does not reach the fields behind it.
  const Bytes value = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const auto& c : kCases) {
    LibraryV200 library;
    SymbolV200* symbol = library.AppendNewSymbol();
    symbol->SetName("VALUES");
    symbol->GetPlugList()->RemoveAllItems();
    symbol->GetResourcePlugItemList()->RemoveAllItems();
    AddParameter(*symbol, "P", c.type, value);
    kQC_Plugs pin = MakePin("Q", kPlugOutput, static_cast<uint8_t>(c.type), 0, 0, "");
    pin.initialValue.Set(value.data(), static_cast<int>(value.size()));
    symbol->AppendPlug(&pin);
    std::string first;
    ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(library).Compose(first));
    // The pin is the first entry and the parameter the second, although the parameter was added
    // first. Both keep their value at +52 to +55.
    for (const std::size_t entry : {kGate + 64, kGate + 64 + 88}) {
      Bytes field(first.begin() + static_cast<std::ptrdiff_t>(entry + 52),
                  first.begin() + static_cast<std::ptrdiff_t>(entry + 56));
      // An INT is expected as 1, 2, 0, 0: the bytes its letter stands for, then zeros up to the
      // width of the field.
      Bytes expected(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(c.written));
      expected.resize(4, 0);
      EXPECT_EQ(field, expected) << "type " << c.type << " entry at " << entry;
    }
    LibraryV200 imported;
    ASSERT_EQ(0, ImportBytes(imported, Bytes(first.begin(), first.end())));
    imported.SetName(library.GetName());
    std::string second;
    ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(imported).Compose(second));
    // TIME is the one case that changes. Its letter 'Y' imports as type 0, so the second export
    // writes neither the letter nor the four value bytes.
    EXPECT_EQ(second == first, c.comesBack) << "type " << c.type;
  }
}

// A static text, or a control without a class, keeps up to 47 characters across the
// name and the caption field; an import reads all of them back, however long.
TEST(V100RoundTrip, LongStaticTextsComeBackWhole) {
  for (const int kind : {int{kControlText}, int{kControlNoClass}, int{kControlPlainText}}) {
    // The lengths lie around the field borders. The name field has 16 bytes at +30 and the caption
    // 32 bytes at +46, so a text running through both has room for 48 bytes, one of which is the
    // terminator.
    for (const std::size_t length : {1, 2, 3, 15, 16, 17, 18, 31, 32, 46, 47}) {
      const std::string text(length, 'x');
      LibraryV200 library;
      FillSample(library);
      AddControl(*library.GetSymbolPtr(0), static_cast<uint16_t>(kind), "", text.c_str(), 6);
      std::string first;
      ASSERT_EQ(V100LibraryExport::kExported, V100LibraryExport(library).Compose(first));
      LibraryV200 imported;
      ASSERT_EQ(0, ImportBytes(imported, Bytes(first.begin(), first.end())));
      const DialogControlList& controls = imported.GetSymbolPtr(0)->GetPropertyDialog()->GetControls();
      ASSERT_EQ(6, controls.GetCount());
      EXPECT_STREQ(text.c_str(), controls.Get(4)->GetGenericTextChar()) << "kind " << kind << ", " << length;
    }
  }
}

TEST(V100Export, DialogRecords) {
  const Bytes b = ExportSample();
  // The dialog is the last part of a symbol record, so its start is the end of the record minus
  // the dialog size.
  const std::size_t dialog = kGate + U16At(b, kGate + 10) - U16At(b, kGate + 56);
  EXPECT_EQ(0x80C00000u, DecodeLittleEndian<uint32_t>(b.data() + dialog));
  EXPECT_EQ(5, b[dialog + 4]);
  EXPECT_STREQ("*Class*", reinterpret_cast<const char*>(b.data() + dialog + 13));
  const unsigned char* text = b.data() + dialog + 77;
  // Control ids count up from 101 in the order written. The frame below is the fifth control and
  // gets 105, whatever its order number.
  EXPECT_EQ(101, DecodeLittleEndian<uint16_t>(text + 8));
  EXPECT_EQ(0x50010000u, DecodeLittleEndian<uint32_t>(text + 10));
  // Text and edit controls have a single class byte at +14, while the spin and the frame have a
  // class name in the same place.
  EXPECT_EQ(0x82, text[14]);
  EXPECT_STREQ("Limit value", reinterpret_cast<const char*>(text + 30));
  const unsigned char* edit = text + 125;
  EXPECT_EQ(0x81, edit[14]);
  // A control tied to a parameter repeats the parameter's type letter and its offset in the
  // instance data. For NAME these are 'S' and 2, followed by the length limit of 7.
  EXPECT_EQ('S', edit[78]);
  EXPECT_EQ(2, DecodeLittleEndian<uint16_t>(edit + 79));
  EXPECT_EQ(7u, DecodeLittleEndian<uint32_t>(edit + 91));
  const unsigned char* spin = edit + 125;
  EXPECT_STREQ("KQSPIN", reinterpret_cast<const char*>(spin + 14));
  EXPECT_EQ(1000u, DecodeLittleEndian<uint32_t>(spin + 103));
  const unsigned char* reference = spin + 125;
  // This is the prefix FillSample gave the gate, so the record of the REFERENCE control depends on
  // the symbol and not just on the control.
  EXPECT_STREQ("G", reinterpret_cast<const char*>(reference + 109));
  const unsigned char* shade = reference + 125;
  EXPECT_STREQ("KQSHADE", reinterpret_cast<const char*>(shade + 14));
  EXPECT_EQ(105, DecodeLittleEndian<uint16_t>(shade + 8));
  EXPECT_EQ(9999u, DecodeLittleEndian<uint32_t>(shade + 91));
}

TEST(V100Import, LoadOfAPatternReplacesTheGroupsAndAppendsFilesInOrder) {
  // Only the folder of this object is used. The two library files are written next to its path and
  // found through the pattern.
  qztest::TempFile first("library.sli");
  const std::string folder = first.folder();
  WriteFileBytes(folder + "a.sli", ExportSample());
  LibraryV200 other;
  SymbolV200* lone = other.AppendNewSymbol();
  lone->SetName("LONE");
  std::string bytes;
  ASSERT_EQ(0, V100LibraryExport(other).Compose(bytes));
  WriteFileBytes(folder + "b.sli", Bytes(bytes.begin(), bytes.end()));

  LibraryV200 library;
  // This group must be gone after the load: an import puts ten fixed groups with the codes 0 to 9
  // in its place.
  library.AppendGroup("OLD", 42);
  ASSERT_EQ(0, library.Load((folder + "*.sli").c_str(), 0, 1));
  // Two symbols from a.sli and one from b.sli, in the order of the file names.
  ASSERT_EQ(3, library.GetNumberOfSymbols());
  EXPECT_STREQ("GATE", library.GetSymbolPtr(0)->GetName());
  EXPECT_STREQ("LONE", library.GetSymbolPtr(2)->GetName());
  // The pin of the second file finds its text in its own file.
  ASSERT_EQ(10, library.GetNumberOfGroups());
  const char* names[] = {"BASIC I/O", "ANALOG", "LOGICAL",           "MISC & QUEUES", "USER FX",
                         "DISPLAY",   "MATH",   "COUNTERS & TIMERS", "FLIP FLOPS",    "RESERVED"};
  for (short i = 0; i < 10; ++i) {
    EXPECT_STREQ(names[i], library.GetGroup(i)->GetName());
    EXPECT_EQ(i, library.GetGroup(i)->GetCode());
  }
  EXPECT_EQ(100, library.GetLoadedVer());
  EXPECT_STREQ(library.GetFileName(), library.GetName());
}

TEST(V100Import, HelpTextsOfASecondFileAreItsOwn) {
  qztest::TempFile first("library.sli");
  const std::string folder = first.folder();
  WriteFileBytes(folder + "a.sli", ExportSample());
  WriteFileBytes(folder + "b.sli", ExportSample());
  LibraryV200 library;
  ASSERT_EQ(0, library.ImportSLIv100((folder + "*.sli").c_str()));
  ASSERT_EQ(4, library.GetNumberOfSymbols());
  // Index 2 is the first symbol of the second file. Help offsets are relative to the table of
  // their own file, so the texts must be looked up before the next file takes its place.
  EXPECT_STREQ("ab", library.GetSymbolPtr(2)->GetPlugList()->Get(0)->GetHelpText());
  EXPECT_STREQ("the output", library.GetSymbolPtr(3)->GetPlugList()->Get(0)->GetHelpText());
}

// Hand-made corruptions of the exported sample, each refused with its code.
TEST(V100Import, CorruptFilesAreRefused) {
  const Bytes good = ExportSample();
  const std::size_t gateSize = U16At(good, kGate + 10);
  // The records follow each other without a gap, so the second symbol starts where the gate ends.
  const std::size_t small = kGate + gateSize;
  const std::size_t table = DecodeLittleEndian<uint32_t>(good.data() + 94);
  struct Case {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so the offsets are passed as
    // arguments.
    void (*corrupt)(Bytes&, std::size_t small, std::size_t table);
    int code;
    // Symbols read before the damaged record stay in the library: damage in the second record
    // leaves 1, and a count of 3 leaves the 2 that exist. Damage in the help table leaves none,
    // even when the broken text belongs to the second symbol.
    int symbolsKept;
  } cases[] = {
      {"more than 400 symbols", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, 92, 401); }, 0x203, 0},
      {"record size beyond the file", [](Bytes& b, std::size_t s, std::size_t) { SetU16(b, s + 10, 0xFFF0); }, 0x202,
       1},
      {"record size below its header", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 10, 10); }, 0x202, 0},
      {"more symbols than records", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, 92, 3); }, 0x202, 2},
      {"entries beyond the record", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 32, 400); }, 0x202, 0},
      {"six drawing infos", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 34, 6); }, 0x202, 0},
      {"drawing function of length 0", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 64 + 7 * 88, 0); },
       0x202, 0},
      {"drawing function beyond the record",
       [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 64 + 7 * 88, 0x7FFF); }, 0x202, 0},
      {"more drawing functions than bytes", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 38, 900); },
       0x202, 0},
      {"bitmap beyond the record", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, kGate + 58, 200); }, 0x202, 0},
      {"dialog announcing more controls", [](Bytes& b, std::size_t s, std::size_t) { b[s - 702 + 4] = 9; }, 0x202, 0},
      {"help table beyond the file", [](Bytes& b, std::size_t, std::size_t) { SetU32(b, 94, 0xFFFFFF00u); }, 0x202, 0},
      {"help count beyond the file", [](Bytes& b, std::size_t, std::size_t) { SetU16(b, 98, 0xFFFF); }, 0x202, 0},
      {"help text offset beyond the file", [](Bytes& b, std::size_t, std::size_t t) { SetU16(b, t + 2, 900); }, 0x202,
       0},
      {"unterminated last help text", [](Bytes& b, std::size_t, std::size_t) { b.back() = 'x'; }, 0x202, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so the corruptions do not add up.
    Bytes bytes = good;
    c.corrupt(bytes, small, table);
    LibraryV200 library;
    EXPECT_EQ(c.code, ImportBytes(library, bytes)) << c.what;
    EXPECT_EQ(c.symbolsKept, library.GetNumberOfSymbols()) << c.what;
  }
}

// A damaged file is refused with the offset, the record and what was expected.
TEST(V100Import, DamagedFilesNameTheOffsetAndTheRecord) {
  const Bytes sample = ExportSample();
  const std::size_t gateSize = U16At(sample, kGate + Format::kSymRecordSizeOffset);
  // The functions start behind the header and the entries. For the gate that is 100 + 64 + 7 x 88
  // = 780, or 0x30C.
  const std::size_t firstDrawing =
      kGate + Format::kSymbolHeaderSize + Format::kEntrySize * U16At(sample, kGate + Format::kSymEntryCountOffset);
  struct Case {
    // Unlike the table of the previous test, some of these lambdas capture computed offsets, so a
    // plain function pointer would not do. Where a message names the damaged field, its offset is
    // that of the field itself: the info count at 34 of a record at 100 gives 134, or 0x86. When a
    // whole block does not fit, the offset is the start of the block.
    std::function<void(Bytes&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {[](Bytes& b) { b.resize(50); }, "V100 library at offset 0x0: file header needs 100 bytes, 50 left"},
      {[](Bytes& b) { SetU16(b, kGate + Format::kSymInfoCountOffset, 6); },
       "symbol 1 'GATE' at offset 0x86: 6 drawing infos, at most 5"},
      {[](Bytes& b) { SetU16(b, kGate + Format::kSymRecordSizeOffset, 0xFFFF); },
       platform::Format("V100 library at offset 0x64: symbol 1 'GATE' needs 65535 bytes, %lu left",
                        static_cast<uint32_t>(sample.size() - kGate))},
      {[&](Bytes& b) { SetU16(b, firstDrawing, 1); },
       platform::Format("symbol 1 'GATE' at offset 0x%lX: drawing function 1: length 2 below its header",
                        static_cast<uint32_t>(firstDrawing))},
      {[&](Bytes& b) { SetU16(b, kGate + gateSize + Format::kSymRecordSizeOffset, 10); },
       platform::Format("V100 library at offset 0x%lX: symbol 2 'SMALL': record size 10 below its header",
                        static_cast<uint32_t>(kGate + gateSize + Format::kSymRecordSizeOffset))},
      {[](Bytes& b) { SetU32(b, Format::kHelpTableOffset, static_cast<uint32_t>(b.size())); },
       platform::Format("V100 library at offset 0x%lX: help offsets needs 8 bytes, 0 left",
                        static_cast<uint32_t>(sample.size()))},
  };
  for (const Case& c : cases) {
    Bytes bytes = sample;
    c.damage(bytes);
    LibraryV200 library;
    // The import object stays in scope because the fault is read from it after the call.
    V100LibraryImport import(library);
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    EXPECT_EQ(V100LibraryImport::kReadFailed, import.ImportFileBytes(copy.get(), bytes.size()));
    EXPECT_EQ(import.Fault().Message(), c.message);
  }
  LibraryV200 library;
  V100LibraryImport import(library);
  EXPECT_EQ(V100LibraryImport::kImported, import.ImportFileBytes(sample.data(), sample.size()));
  // A successful import leaves no fault set, so Failed can be used without looking at the return
  // code.
  EXPECT_FALSE(import.Fault().Failed());
}

TEST(V100Import, FilesShorterThanTheyClaimAreRefused) {
  qztest::TempFile path("library.sli");
  Bytes bytes = ExportSample();
  LibraryV200 library;
  // A file that cannot be opened has a code of its own, 0x200, apart from the 0x202 for damaged
  // content.
  EXPECT_EQ(0x200, library.ImportSLIv100(path.c_str()));  // no file yet
  // The length in the header is not adjusted, so the file now claims one byte more than it has.
  // The message has to give both numbers.
  bytes.resize(bytes.size() - 1);
  WriteFileBytes(path.path(), bytes);
  EXPECT_EQ(0x202, library.ImportSLIv100(path.c_str()));
  EXPECT_EQ(library.LoadFault().Message(),
            platform::Format("file header at offset 0x%X: file length %lu, the file holds %lu bytes",
                             static_cast<uint32_t>(Format::kLengthOffset), static_cast<uint32_t>(bytes.size() + 1),
                             static_cast<uint32_t>(bytes.size())));
  // Load passes on the code of the import.
  EXPECT_EQ(0x202, library.Load(path.c_str(), 0, 0));
  // 60 bytes are less than the 100 of the file header, so there is no length field to trust yet
  // and the message names the header instead.
  WriteFileBytes(path.path(), Bytes(bytes.begin(), bytes.begin() + 60));
  // The refusal is also written to the error output together with the path. The capture must begin
  // before the call and end before the text is compared.
  testing::internal::CaptureStderr();
  EXPECT_EQ(0x202, library.ImportSLIv100(path.c_str()));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(library.LoadFault().Message(), "file header at offset 0x0: needs 100 bytes, the file is shorter");
  EXPECT_NE(trace.find("library \"" + path.path() + "\": " + library.LoadFault().Message()), std::string::npos)
      << trace;
  // None of the refused attempts may leave a symbol behind, nor the ten groups a successful import
  // brings.
  EXPECT_EQ(0, library.GetNumberOfSymbols());
  EXPECT_EQ(0, library.GetNumberOfGroups());
}

TEST(V100Export, LibrariesBeyondTheFieldsAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    void (*spoil)(LibraryV200&);
  } cases[] = {
      {"symbol name of 16 characters", [](LibraryV200& l) { l.GetSymbolPtr(1)->SetName("ABCDEFGHIJKLMNOP"); }},
      {"pin name of 48 characters",
       [](LibraryV200& l) { l.GetSymbolPtr(0)->GetPlugList()->Get(0)->SetName(std::string(48, 'p').c_str()); }},
      {"parameter name of 48 characters",
       [](LibraryV200& l) {
         l.GetSymbolPtr(0)->GetResourcePlugItemList()->Get(0)->name = std::string(48, 'q').c_str();
       }},
      {"action function name of 48 characters",
       [](LibraryV200& l) { l.GetSymbolPtr(0)->SetActionFx(std::string(48, 'a').c_str()); }},
      {"six drawing infos",
       [](LibraryV200& l) {
         // The sample already has infos 0 and 1, so adding 2 to 5 makes six, one more than the
         // format has room for. The order is ascending because an index with a gap would be
         // refused.
         for (short i = 2; i < 6; ++i) AddDrawing(*l.GetSymbolPtr(0), i, LineRecord(0, 0, 1, 1));
       }},
      {"a coordinate beyond the V100 field",
       [](LibraryV200& l) { AddDrawing(*l.GetSymbolPtr(0), 1, LineRecord(0, 0, 3277, 1)); }},
  };
  for (const Case& c : cases) {
    qztest::TempFile path("library.sli");
    // The target exists before the export. Its three bytes must survive, which means that the fit
    // is checked before the file is opened for writing. The last case fails by a little: 3277
    // times ten is 32770, and the field ends at 32767.
    WriteFileBytes(path.path(), {1, 2, 3});
    LibraryV200 library;
    FillSample(library);
    c.spoil(library);
    EXPECT_EQ(V100LibraryExport::kDoesNotFit, library.ExportSLIv100(path.c_str())) << c.what;
    EXPECT_EQ(Bytes({1, 2, 3}), ReadFileBytes(path.path())) << c.what;
  }
  // The limits themselves fit.
  LibraryV200 library;
  // One character less fits in each case: 15 in the 16-byte symbol name and 47 in the 48-byte pin
  // name, leaving a byte for the terminator.
  FillSample(library);
  library.GetSymbolPtr(1)->SetName("ABCDEFGHIJKLMNO");
  library.GetSymbolPtr(0)->GetPlugList()->Get(0)->SetName(std::string(47, 'p').c_str());
  qztest::TempFile path("library.sli");
  ASSERT_EQ(0, library.ExportSLIv100(path.c_str()));
  LibraryV200 back;
  ASSERT_EQ(0, back.ImportSLIv100(path.c_str()));
  EXPECT_STREQ("ABCDEFGHIJKLMNO", back.GetSymbolPtr(1)->GetName());
  EXPECT_EQ(std::string(47, 'p'), back.GetSymbolPtr(0)->GetPlugList()->Get(0)->GetName());
}

TEST(V100Export, UnwritableTargetFailsAndKeepsNothingHalfWritten) {
  LibraryV200 library;
  FillSample(library);
  // The folder does not exist, so composing succeeds and the writing fails. The code differs from
  // the one for a library that does not fit.
  EXPECT_EQ(V100LibraryExport::kWriteFailed, library.ExportSLIv100("/nonexistent-folder-v100/lib.sli"));
}

// Mutated exports never crash, overrun or hang the importer; every result is one of
// its codes.
TEST(V100Import, SurvivesMutatedFiles) {
  const Bytes good = ExportSample();
  // The generator has a fixed seed and yields the same sequence on each run, so the round number
  // in a message is enough to repeat a failure.
  std::mt19937 random(20261213);
  int imported = 0;
  int refused = 0;
  for (int round = 0; round < 40000; ++round) {
    const Bytes bytes = qztest::Mutated(good, random, 8);
    LibraryV200 library;
    const int result = ImportBytes(library, bytes);
    // The code for an unopened file cannot occur here, because the bytes are already in memory.
    EXPECT_TRUE(result == 0 || result == 0x202 || result == 0x203) << "round " << round << " result " << result;
    ++(result == 0 ? imported : refused);
  }
  // The mutations reach both the converting and the refusing paths.
  EXPECT_GT(imported, 1000);
  EXPECT_GT(refused, 1000);
}

// A file whose first symbol's dialog is mutated imports as something that an export
// writes so that its import and export give back the same bytes.
TEST(V100Import, MutatedDialogsExportAndReimportAlike) {
  const std::vector<Bytes> seeds = {ExportSample(), FoundFiles().front()};
  std::mt19937 random(20261214);
  int checked = 0;
  for (int round = 0; round < 4000 && !HasFailure(); ++round) {
    // The two seeds alternate: even rounds take the exported sample, odd rounds the file with the
    // short caption.
    const Bytes& seed = seeds[round % seeds.size()];
    const std::size_t dialog = kGate + U16At(seed, kGate + 10) - U16At(seed, kGate + 56);
    Bytes bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(dialog));
    // The part up to the dialog is kept as it is, so the header and entries of the first symbol
    // stay valid. What follows, down to the end of the file, can change, which includes the second
    // symbol and the help table.
    const Bytes tail = qztest::Mutated(Bytes(seed.begin() + static_cast<std::ptrdiff_t>(dialog), seed.end()), random);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    // A refused mutation proves nothing about the round trip and is not counted. The limit below
    // makes sure that enough of them were really imported and compared.
    if (ReexportsAlike(bytes, round)) ++checked;
  }
  EXPECT_GT(checked, 500);
}

// Whole files mutated anywhere (exports and the files fuzz runs found): whatever the
// import takes exports so that importing and exporting that export gives back the
// same bytes.
TEST(V100RoundTrip, MutatedFilesExportAndReimportAlike) {
  // Three found files and the sample take turns, so each seed gets 2000 of the 8000 rounds.
  std::vector<Bytes> seeds = FoundFiles();
  seeds.push_back(ExportSample());
  std::mt19937 random(20261298);
  int checked = 0;
  for (int round = 0; round < 8000 && !HasFailure(); ++round) {
    if (ReexportsAlike(qztest::Mutated(seeds[round % seeds.size()], random, 8), round)) ++checked;
  }
  EXPECT_GT(checked, 1000);
}

namespace {

// An entry record of a hand-made file.
Bytes HandEntry(const char* name, uint8_t kind, uint8_t letter, const Bytes& value, int16_t x, int16_t y,
                uint16_t help) {
  // The rest of the entry stays zero, so the name is terminated as long as it is shorter than its
  // field. The value may have at most the four bytes from 52 to 55.
  Bytes entry(88, 0);
  std::memcpy(entry.data(), name, std::strlen(name));
  entry[49] = 'I';
  entry[50] = kind;
  entry[51] = letter;
  std::copy(value.begin(), value.end(), entry.begin() + 52);
  // 77 here and 9 at offset 64 are the values the test later expects in the pin's legacy fields.
  SetU16(entry, 56, 77);
  entry[64] = 9;
  // Help texts are numbered from 1, and 0 means that the entry has none. The position follows in
  // the last four bytes.
  SetU16(entry, 82, help);
  SetU16(entry, 84, static_cast<uint16_t>(x));
  SetU16(entry, 86, static_cast<uint16_t>(y));
  return entry;
}

}  // namespace

// A file written by hand from the layout: entries of every kind, the three kinds of
// drawing functions the old files hold, a bitmap and no dialog.
TEST(V100Import, HandMadeFile) {
  ByteFixture functions;
  // The length word counts itself: 6 words for the line, 4 for the next function and 7 for the
  // text, which has five words and four bytes of characters.
  functions.U16(6).U16(256).U16(100).U16(0).U16(100).U16(395);              // line
  // This function has to be skipped by its length and leaves no record, so three functions in the
  // file become two objects.
  functions.U16(4).U16(257).U16(1).U16(2);                                  // converts to nothing
  functions.U16(7).U16(258).U16(55).U16(160).U16(0).Raw({'H', 'i', 0, 0});  // text
  const Bytes bitmap = {1, 2, 3, 4};
  ByteFixture record;
  record.U16(130).U16(7).U16(8).U16(3).U16(0x0021);
  // The record size is not known yet. Its place, offset 10, is remembered and filled in once the
  // record is complete.
  const std::size_t sizeAt = record.Get().size();
  record.U16(0).Raw({'M', 'B', 'C', 'O', 'N', 'F'}).Zeros(10).U16(40).U16(40).U16(5).U16(1);
  // The first two words say that info 0 starts at function 0 and has 3 of them; the 16 zero bytes
  // are the pairs of the four unused infos. After them come the dialog size 0, the bitmap size 4,
  // the instance data size 2 and the inverted summary byte.
  record.U16(0).U16(3).Zeros(16).U16(0).U16(static_cast<uint16_t>(bitmap.size())).U16(2).U8(0).U8(0);
  // The kind byte decides where an entry goes: 245 to the pins, 247 to the parameters, 249 to the
  // legacy fields and 251 to the action function. The entry count in the header has to match these
  // five.
  record.Raw(HandEntry("CLK", 245, 'T', {}, 0, 16, 1));
  record.Raw(HandEntry("PRESET", 247, 'W', {0x34, 0x12}, 0, 0, 0));
  record.Raw(HandEntry("ELAPSED", 247, 'Y', {1, 0, 0, 0}, 0, 0, 0));
  record.Raw(HandEntry("LEGACY", 249, 'B', {}, 12, 14, 0));
  record.Raw(HandEntry("MbConfAction", 251, 0, {}, 0, 0, 0));
  record.Raw(functions.Get()).Raw(bitmap);
  // 64 header bytes, 5 x 88 for the entries, 34 for the functions and 4 for the bitmap: 542.
  SetU16(record.Get(), sizeAt, static_cast<uint16_t>(record.Get().size()));

  ByteFixture file;
  // The file header must come to exactly 100 bytes. The words at 64 and 74 are 120 where an export
  // writes 130, and the signature is not the exported one, so an import must accept both. The
  // length at 66 and the table position at 94 are zero for now.
  file.Raw({'o', 'l', 'd'}).Zeros(61).U16(120).U32(0).U32(0).U16(120).Zeros(16).U16(1).U32(0).U16(1);
  file.Raw(record.Get());
  const std::size_t table = file.Get().size();
  file.U16(0).Raw({'c', 'l', 'o', 'c', 'k', 0});
  Bytes bytes = file.Get();
  // Both fields can be filled in only now that the table has been appended. With the wrong length
  // the import would refuse the file.
  SetU32(bytes, 66, static_cast<uint32_t>(bytes.size()));
  SetU32(bytes, 94, static_cast<uint32_t>(table));

  LibraryV200 library;
  ASSERT_EQ(0, ImportBytes(library, bytes));
  ASSERT_EQ(1, library.GetNumberOfSymbols());
  SymbolV200* symbol = library.GetSymbolPtr(0);
  EXPECT_STREQ("MBCONF", symbol->GetName());
  const tagSYMHEADERV200& summary = symbol->GetHeader();
  EXPECT_EQ(20, +summary.size);
  EXPECT_EQ(7, +summary.word4);
  EXPECT_EQ(8, +summary.word6);
  EXPECT_EQ(3, +summary.groupCode);
  EXPECT_EQ(0x0021, +summary.typeFlags);
  EXPECT_EQ(1, +summary.byte12);  // stored inverted
  EXPECT_EQ(0, +summary.word17);
  EXPECT_EQ(1, +summary.byte19);
  EXPECT_STREQ("MbConfAction", symbol->GetActionFx());

  // CLK is the single entry of the pin kind. LEGACY has a position as well but is kept in a list
  // of its own.
  ASSERT_EQ(1, symbol->GetPlugList()->GetCount());
  const kQC_Plugs* pin = symbol->GetPlugList()->Get(0);
  EXPECT_EQ(kIecBool, +pin->record.dataType);
  EXPECT_EQ('L', +pin->record.edge);
  EXPECT_EQ(2, +pin->record.edgeIndex);
  EXPECT_EQ(77, +pin->record.legacyValue);
  EXPECT_EQ(9, +pin->record.legacyByte);
  EXPECT_STREQ("clock", pin->GetHelpText());

  const ResourcePlugItemList* parameters = symbol->GetResourcePlugItemList();
  ASSERT_EQ(2, parameters->GetCount());
  EXPECT_EQ(kIecWord, parameters->Get(0)->dataType);
  EXPECT_EQ(0x1234, DecodeLittleEndian<uint16_t>(parameters->Get(0)->defaultValue.GetData()));
  EXPECT_EQ(0, parameters->Get(1)->dataType);  // 'Y' imports as no type
  // The letter 'Y' gives no type, yet the four value bytes are read and kept.
  EXPECT_EQ(4, parameters->Get(1)->defaultValue.GetSize());
  ASSERT_EQ(1, symbol->GetLegacyFields()->GetCount());
  EXPECT_EQ(kIecByte, symbol->GetLegacyFields()->Get(0)->dataType);
  EXPECT_EQ(14, symbol->GetLegacyFields()->Get(0)->y);

  ASSERT_EQ(1, symbol->GetDrawingInfoCount());
  ASSERT_EQ(2, symbol->GetDrawingObjectCount(0));
  const unsigned char* line = symbol->GetDrawingInfo(0, 0);
  EXPECT_EQ(LibraryDrawing::kRecordLine, line[2]);
  // A V100 line has just the coordinates, so this 2 is filled in by the import.
  EXPECT_EQ(2, DecodeLittleEndian<uint16_t>(line + 7));
  EXPECT_EQ(10, DecodeLittleEndian<int16_t>(line + 9));
  EXPECT_EQ(39, DecodeLittleEndian<int16_t>(line + 15));  // 395 / 10
  const unsigned char* text = symbol->GetDrawingInfo(0, 1);
  EXPECT_EQ(LibraryDrawing::kRecordText, text[2]);
  tagFONTDESCRIPTOR font{};
  font.Load(text + 17);
  // The short text function has no font or anchor either. Face, height 8 and anchor 1 are what the
  // import sets for it.
  EXPECT_STREQ("Verdana", font.face);
  EXPECT_EQ(8, font.height);
  EXPECT_EQ(1, text[63]);
  // Division by ten drops the remainder: 55 becomes 5, and 160 becomes 16.
  EXPECT_EQ(5, DecodeLittleEndian<int16_t>(text + 85));
  EXPECT_EQ(16, DecodeLittleEndian<int16_t>(text + 87));
  EXPECT_STREQ("Hi", reinterpret_cast<const char*>(text + 89));

  EXPECT_EQ(bitmap,
            Bytes(symbol->GetBitmap()->GetBitmapData().GetData(), symbol->GetBitmap()->GetBitmapData().GetData() + 4));
  // A dialog size of 0 in the record leaves an empty dialog instead of a fault.
  EXPECT_EQ(0, symbol->GetPropertyDialog()->GetControls().GetCount());
  EXPECT_EQ(0, symbol->GetPropertyDialog()->GetWidth());

  // Exported again, the symbol keeps its legacy field, action function and bitmap.
  std::string again;
  // A second pass through export and import shows that entries the old file brought along have a
  // place in an exported file too, not just in memory.
  ASSERT_EQ(0, V100LibraryExport(library).Compose(again));
  LibraryV200 back;
  ASSERT_EQ(0, ImportBytes(back, Bytes(again.begin(), again.end())));
  SymbolV200* copy = back.GetSymbolPtr(0);
  ASSERT_EQ(1, copy->GetLegacyFields()->GetCount());
  EXPECT_STREQ("LEGACY", copy->GetLegacyFields()->Get(0)->name.GetBuffer());
  EXPECT_EQ(kIecByte, copy->GetLegacyFields()->Get(0)->dataType);
  EXPECT_EQ(12, copy->GetLegacyFields()->Get(0)->x);
  EXPECT_STREQ("MbConfAction", copy->GetActionFx());
  EXPECT_EQ(4, copy->GetBitmap()->GetBitmapData().GetSize());
  EXPECT_STREQ("clock", copy->GetPlugList()->Get(0)->GetHelpText());
}

// Digit fields, check boxes, check flags and unnumbered controls: their classes,
// texts and values; unqualified order numbers keep the list order.
TEST(V100Export, DialogControlKinds) {
  LibraryV200 library;
  SymbolV200* symbol = library.AppendNewSymbol();
  symbol->SetName("KINDS");
  AddParameter(*symbol, "DIGITS", kIecDint, {});
  // 0xFFFF stands for an unset number. With one such control in the list the numbers of the others
  // are not used for sorting either.
  kQC_DialogControl* digit = AddControl(*symbol, kControlDigit, "DIGITS", "", 0xFFFF);
  auto* values = digit->GetProperties<kQC_ControlDataStruct_Digit>();
  values->digitCount = 4;
  values->minimum = -5;
  values->maximum = 9999;
  values->further1 = 7;
  values->further2 = 8;
  digit->SetFlags(kQC_DialogControlData::kFlagChannelText);
  // A check box has its label in the 16-byte name field, so 15 characters remain and the caption
  // field stays empty.
  AddControl(*symbol, kControlCheckBox, "", "Option with a long label", 1);
  // The name field is taken by DIGITS here, so the label goes to the 32-byte caption field and is
  // cut to 31 characters.
  AddControl(*symbol, kControlCheckFlag, "DIGITS", std::string(40, 'f').c_str(), 2);
  // Kind 7 is written without a class. Its text runs through the name and the caption field and is
  // cut to 47 characters.
  AddControl(*symbol, 7, "", std::string(60, 'g').c_str(), 3);
  kQC_DialogControl* button = AddControl(*symbol, kControlButton, "", "", 4);
  button->GetWinData().commandValue = 4711;

  std::string out;
  ASSERT_EQ(0, V100LibraryExport(library).Compose(out));
  const Bytes b(out.begin(), out.end());
  const std::size_t dialog = kGate + U16At(b, kGate + 10) - U16At(b, kGate + 56);
  ASSERT_EQ(5, b[dialog + 4]);
  const unsigned char* r = b.data() + dialog + 77;  // list order: the digit's number is unset
  EXPECT_STREQ("KQDIGIT", reinterpret_cast<const char*>(r + 14));
  EXPECT_STREQ("DIGITS", reinterpret_cast<const char*>(r + 30));
  // The digit count is stored twice, as the character '4' here and as the number 4 at +107.
  EXPECT_EQ('4', r[78]);
  EXPECT_EQ(0x8000, DecodeLittleEndian<uint16_t>(r + 81));
  EXPECT_EQ(-5, DecodeLittleEndian<int32_t>(r + 87));
  EXPECT_EQ(9999u, DecodeLittleEndian<uint32_t>(r + 91));
  EXPECT_EQ(7u, DecodeLittleEndian<uint32_t>(r + 95));
  EXPECT_EQ(8u, DecodeLittleEndian<uint32_t>(r + 99));
  EXPECT_EQ(4, r[107]);
  r += 125;
  EXPECT_STREQ("KQCHECKBOX", reinterpret_cast<const char*>(r + 14));
  EXPECT_EQ("Option with a l", std::string(reinterpret_cast<const char*>(r + 30)));
  EXPECT_EQ(0, r[46]);
  r += 125;
  EXPECT_STREQ("KQCHECKFLAG", reinterpret_cast<const char*>(r + 14));
  EXPECT_EQ(std::string(31, 'f'), std::string(reinterpret_cast<const char*>(r + 46)));
  EXPECT_EQ(1u, DecodeLittleEndian<uint32_t>(r + 91));
  r += 125;
  EXPECT_EQ(0, r[14]);
  EXPECT_EQ(std::string(47, 'g'), std::string(reinterpret_cast<const char*>(r + 30)));
  r += 125;
  EXPECT_STREQ("KQBUTTON", reinterpret_cast<const char*>(r + 14));
  // A button with a command value uses it as its id in place of a running number.
  EXPECT_EQ(4711, DecodeLittleEndian<uint16_t>(r + 8));
  // The fourth control has 101 + 3.
  EXPECT_EQ(104, DecodeLittleEndian<uint16_t>(b.data() + dialog + 77 + 3 * 125 + 8));  // numbers skip the button
}
