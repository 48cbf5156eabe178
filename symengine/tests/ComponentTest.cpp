// Placed components: the data block laid out from the instance parameters, defaults
// from the dialog controls, the parameter text block of sheet files, copying values
// to a replacing symbol, the dialog run and the shown fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"
#include "platform/MessageBox.h"
#include "platform/RecordingDC.h"
#include "qzcommon/qzcommon.h"
#include "symengine/EngineServices.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

using qztest::Bytes;
using qztest::ReadFileBytes;
using qztest::WriteFileBytes;

using ::testing::HasSubstr;

namespace {

// Counts the engine's diagnostic boxes instead of showing them.
class DiagnosticBoxes {
 public:
  // The handler captures this object, so it has to be uninstalled before the object goes. The
  // destructor does that by putting back the handler kept in previous_, which also lets two
  // counters nest.
  DiagnosticBoxes() {
    previous_ = platform::SetMessageHandler(
        [this](const std::string& title, const std::string&, platform::MessageButtons, platform::MessageIcon) {
          // Boxes with another title are answered as well but not counted, so a test that expects
          // 0 or 1 speaks about the engine's internal faults alone.
          if (title == symengine::kDiagnosticTitle) ++count_;
          return platform::kAnswerOk;
        });
  }
  ~DiagnosticBoxes() { platform::SetMessageHandler(previous_); }
  int Count() const { return count_; }

 private:
  platform::MessageHandler previous_;
  int count_ = 0;
};

struct Parameter {
  const char* name;
  uint16_t type;
};

// A symbol holding exactly the parameters given.
void SetParameters(SymbolV200& symbol, std::initializer_list<Parameter> parameters) {
  // The list belongs to the symbol, so the change reaches each component built on it. Call this
  // before a component is constructed: the constructor lays out its data block from the list as it
  // stands then.
  ResourcePlugItemList* list = symbol.GetResourcePlugItemList();
  list->RemoveAllItems();
  for (const Parameter& p : parameters) {
    ResourcePlugItem item;
    item.name = p.name;
    item.dataType = p.type;
    list->AddItem(&item, 1);
  }
}

// The search result is dereferenced unchecked, so the name has to be in the list. The offset in
// the returned item is filled in by the layout of a component and is meaningful only after one was
// built.
ResourcePlugItem& Item(SymbolV200& symbol, const char* name) {
  return *symbol.GetResourcePlugItemList()->SearchResourceItemByName(name);
}

// R has to be the property struct that belongs to `type`, because GetProperties takes the caller's
// word for it. Controls go in before the component is constructed, since that is when their
// defaults are read.
template <class R>
R* AddControl(SymbolV200& symbol, uint16_t type, const char* parameter) {
  kQC_DialogControl control;
  control.CreatePropertyStruct(type);
  control.SetAssociatedPlugName(parameter);
  // The pointer comes from the control the dialog holds, not from the local one, which is gone
  // when this function returns; what the caller sets through it is what the component later reads.
  kQC_DialogControl* added = symbol.GetPropertyDialog()->GetControls().AddItemRetPtr(&control, nullptr);
  return added->GetProperties<R>();
}

// The slot in the data block holds a four-byte handle rather than characters. The cell is looked
// up through the block and the slot's offset, and the answer is null when that block has no such
// cell.
const char* Text(ComponentV200& c, const char* name) {
  const BrowsingString* cell = SymEngine_Context_StringCell(c.GetDataPointer(), Item(*c.GetSymbol(), name).offset);
  return cell ? cell->GetText().GetSafeString() : nullptr;
}

// `type` has to be the parameter's own type, since a value of another type is refused. The ASSERT
// leaves only this helper: the calling test is marked failed but runs on.
void SetValue(ComponentV200& c, const char* name, uint16_t type, int32_t value) {
  kQVariant v;
  v.SetFromInteger(type, value);
  ASSERT_EQ(1, c.SetResourcePlug(ComponentV200::kOwnData, name, &v));
}

void SetText(ComponentV200& c, const char* name, const char* text) {
  kQVariant v;
  v.SetString(text);
  ASSERT_EQ(1, c.SetResourcePlug(ComponentV200::kOwnData, name, &v));
}

// Slots follow each other without padding, so a value may stand at an odd address and is decoded
// from its bytes instead of being read through a cast pointer. T has to have the width of the
// parameter's type.
template <class T>
T At(const ComponentV200& c, SymbolV200& symbol, const char* name) {
  return DecodeLittleEndian<T>(c.GetDataPointer() + Item(symbol, name).offset);
}

// Writes the component's parameter text block into a file and answers the path's lines.
class SheetFile {
 public:
  // Serialize takes its direction from the mode the stream was opened with, so the same call
  // writes here and reads in Read.
  void Write(ComponentV200& c) {
    kQC_Stream out;
    ASSERT_EQ(1, out.Open(path_.c_str(), kQC_Stream::kWrite));
    EXPECT_EQ(1, c.Serialize(out));
    out.Close();
  }
  void WriteLines(const std::vector<std::string>& lines) {
    kQC_Stream out;
    ASSERT_EQ(1, out.Open(path_.c_str(), kQC_Stream::kWrite));
    // The block is a 16-bit line count followed by the strings. Building it by hand lets a test
    // give lines that Serialize would not write, such as unknown names or a missing equals sign.
    out << static_cast<uint16_t>(lines.size());
    for (const std::string& line : lines) out.PutString(kQC_String(line.c_str()));
    out.Close();
  }
  void Read(ComponentV200& c) {
    kQC_Stream in;
    ASSERT_EQ(1, in.Open(path_.c_str(), kQC_Stream::kRead));
    EXPECT_EQ(1, c.Serialize(in));
    in.Close();
  }
  std::vector<std::string> Lines() {
    kQC_Stream in;
    // ASSERT needs a function returning void, so a failed open can only be recorded here with
    // EXPECT.
    EXPECT_EQ(1, in.Open(path_.c_str(), kQC_Stream::kRead));
    uint16_t count = 0;
    in >> count;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      kQC_String line;
      in.GetString(line);
      lines.emplace_back(line.GetSafeString());
    }
    in.Close();
    return lines;
  }
  const std::string& Path() const { return path_.path(); }

 private:
  qztest::TempFile path_{"library.sht"};
};

class ComponentTest : public ::testing::Test {
 protected:
  // This runs after the locals of the test body are destroyed but before library_ and symbol_ are,
  // so cells still counted beyond the starting number were left behind by a component of the test.
  void TearDown() override { EXPECT_EQ(cellsBefore_, StringCells::Count()) << "string cells leaked"; }

  LibraryV200 library_;
  SymbolV200 symbol_;
  // Declared last, so the count is taken once the library and the symbol exist, and cells they
  // might hold do not look like leaks.
  std::size_t cellsBefore_ = StringCells::Count();
};

// ---- Layout ---------------------------------------------------------------------

TEST_F(ComponentTest, LayoutPlacesParametersInListOrderWithFourByteStringSlots) {
  // The bool takes byte 0, the string handle bytes 1 to 4 and the word bytes 5 and 6, which makes
  // 7 bytes with no alignment gaps. The offsets are written into the symbol's list, where the
  // checks read them.
  SetParameters(symbol_, {{"A", kIecBool}, {"REFERENCE", kIecString}, {"B", kIecWord}});
  ComponentV200 c(&library_, &symbol_, nullptr);
  EXPECT_EQ(0, Item(symbol_, "A").offset);
  EXPECT_EQ(1, Item(symbol_, "REFERENCE").offset);
  EXPECT_EQ(5, Item(symbol_, "B").offset);
  EXPECT_EQ(7, c.GetDataSize());
  EXPECT_EQ(7, c.ComputeDataSize());
  ASSERT_NE(nullptr, c.GetDataPointer());
  EXPECT_STREQ("", Text(c, "REFERENCE"));
}

TEST_F(ComponentTest, LayoutSizesFollowTheTypeCodes) {
  SetParameters(symbol_, {{"S", kIecSint},
                          {"I", kIecInt},
                          {"T", kIecTime},
                          {"D", kIecDint},
                          {"R", kIecReal},
                          {"L", kIecLreal},
                          {"X", 12},
                          {"U", kIecDuration32},
                          {"F", kIecBitfield},
                          {"E", kIecUdint}});
  ComponentV200 c(&library_, &symbol_, nullptr);
  // The steps between the offsets are the sizes: 1, 2, 2, 4, 4 and 8 bytes for S to L, then 0 for
  // X, 4 for U, 0 for F and 4 for E. A type without a size of its own shares its offset with the
  // next item, as X and U do at 21.
  const int expected[] = {0, 1, 3, 5, 9, 13, 21, 21, 25, 25};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(expected[i], symbol_.GetResourcePlugItemList()->Get(i)->offset) << i;
  EXPECT_EQ(29, c.GetDataSize());
}

TEST_F(ComponentTest, SymbolWithoutParametersGivesAnEmptySet) {
  SetParameters(symbol_, {});
  ComponentV200 c(&library_, &symbol_, nullptr);
  EXPECT_EQ(0, c.GetDataSize());
  // An empty set still has a non-null data pointer. A null pointer is left to mean that no block
  // could be built, as for the oversized layout below.
  EXPECT_NE(nullptr, c.GetDataPointer());
  EXPECT_EQ(nullptr, c.GetOwnDataReference());
}

TEST_F(ComponentTest, ComponentWithoutSymbolHasNoData) {
  DiagnosticBoxes boxes;
  ComponentV200 c;
  EXPECT_EQ(0, c.BuildOwnData(ComponentV200::kOwnData));
  EXPECT_EQ(0, c.ComputeDataSize());
  EXPECT_EQ(0, c.DestroyOwnData(ComponentV200::kOwnData));
  EXPECT_EQ(0, c.SetDefaultValues(ComponentV200::kOwnData));
  // Without a symbol the calls answer 0 instead of reaching through a null pointer. RunModalDialog
  // also has to overwrite the 77, so that a caller cannot take an old value for the dialog's
  // answer. All the calls together raise a single box.
  EXPECT_EQ(0, c.IsCompType(0xFFFF));
  unsigned short result = 77;
  EXPECT_EQ(0, c.RunModalDialog(nullptr, &result, 0));
  EXPECT_EQ(0, result);
  EXPECT_EQ(1, boxes.Count());
}

TEST_F(ComponentTest, LayoutBeyondSixteenBitOffsetsIsRefused) {
  DiagnosticBoxes boxes;
  SetParameters(symbol_, {});
  // 4100 values of 8 bytes need 32800 bytes, more than a signed 16-bit offset can reach (32767).
  // Item 4095 would still fit at 32760, item 4096 would start at 32768. The whole layout is
  // refused: no block is made, and the last item is left at -1.
  for (int i = 0; i < 4100; ++i) {
    ResourcePlugItem item;
    item.name = ("L" + std::to_string(i)).c_str();
    item.dataType = kIecLreal;
    symbol_.GetResourcePlugItemList()->AddItem(&item, 1);
  }
  ComponentV200 c(&library_, &symbol_, nullptr);
  EXPECT_EQ(nullptr, c.GetDataPointer());
  EXPECT_EQ(-1, symbol_.GetResourcePlugItemList()->Get(4099)->offset);
  EXPECT_EQ(1, boxes.Count());
}

// ---- Values and defaults -----------------------------------------------------------

TEST_F(ComponentTest, DefaultsComeFromDigitSpinAndCheckFlagControls) {
  SetParameters(symbol_, {{"D", kIecDint}, {"W", kIecWord}, {"F", kIecBool}, {"R", kIecReal}, {"N", kIecByte}});
  // The control stores the number unsigned, and the DINT parameter takes the same bits back as
  // -42. The WORD below keeps the low 16 bits of 70000, which is 4464, and the REAL receives the
  // converted number 3.0 rather than the bits of 3.
  AddControl<kQC_ControlDataStruct_Digit>(symbol_, kControlDigit, "D")->further2 = static_cast<uint32_t>(-42);
  AddControl<kQC_ControlDataStruct_Spin>(symbol_, kControlSpin, "W")->values[3] = 70000;
  AddControl<kQC_ControlDataStruct_CheckFlag>(symbol_, kControlCheckFlag, "F")->value = 1;
  AddControl<kQC_ControlDataStruct_Digit>(symbol_, kControlDigit, "R")->further2 = 3;
  // An edit control supplies no default, so N keeps the zero of a fresh block.
  AddControl<kQC_ControlDataStruct_Edit>(symbol_, kControlEdit, "N");
  ComponentV200 c(&library_, &symbol_, nullptr);
  EXPECT_EQ(-42, At<int32_t>(c, symbol_, "D"));
  EXPECT_EQ(70000 & 0xFFFF, At<uint16_t>(c, symbol_, "W"));
  EXPECT_EQ(1, At<uint8_t>(c, symbol_, "F"));
  EXPECT_EQ(3.0f, At<float>(c, symbol_, "R"));
  EXPECT_EQ(0, At<uint8_t>(c, symbol_, "N"));
}

TEST_F(ComponentTest, ValueOfAnotherTypeIsAnInternalFault) {
  DiagnosticBoxes boxes;
  SetParameters(symbol_, {{"W", kIecWord}});
  ComponentV200 c(&library_, &symbol_, nullptr);
  kQVariant v;
  v.SetFromInteger(kIecDword, 5);
  // The type of the value is compared with that of the parameter before anything is stored: even a
  // 5 that would fit the WORD is refused, W stays 0 and one box is raised. An unknown name is
  // answered with 0 as well.
  EXPECT_EQ(0, c.SetResourceValue('P', symbol_.GetResourcePlugItemList(), &Item(symbol_, "W"), &v));
  EXPECT_EQ(0, At<uint16_t>(c, symbol_, "W"));
  EXPECT_EQ(1, boxes.Count());
  EXPECT_EQ(0, c.SetResourcePlug('P', "MISSING", &v));
}

TEST_F(ComponentTest, ReferenceIsTheTextOfTheReferenceParameterWhereverItStands) {
  DiagnosticBoxes boxes;
  SetParameters(symbol_, {{"A", kIecDint}, {"NAME", kIecString}, {"REFERENCE", kIecString}});
  ComponentV200 c(&library_, &symbol_, nullptr);
  // A reference that was not set yet is an empty text, not null; null is the answer for a symbol
  // that has no REFERENCE parameter. NAME stands before REFERENCE to show that the lookup goes by
  // name and does not take the first string.
  EXPECT_STREQ("", c.GetOwnDataReference());
  SetText(c, "REFERENCE", "K12");
  SetText(c, "NAME", "other");
  EXPECT_STREQ("K12", c.GetOwnDataReference());
  EXPECT_EQ(0, boxes.Count());
}

// ---- Parameter text block ------------------------------------------------------------

class ParameterTextTest : public ComponentTest {
 protected:
  void SetUp() override {
    SetParameters(symbol_, {{"A", kIecBool},
                            {"D", kIecDint},
                            {"N", kIecByte},
                            {"B", kIecWord},
                            {"DW", kIecDword},
                            {"R", kIecReal},
                            {"NAME", kIecString},
                            {"REFERENCE", kIecString}});
  }
};

TEST_F(ParameterTextTest, EveryTypeIsWrittenAsItsLineAndReadBack) {
  ComponentV200 c(&library_, &symbol_, nullptr);
  SetValue(c, "A", kIecBool, 1);
  SetValue(c, "D", kIecDint, -123456);
  SetValue(c, "N", kIecByte, 200);
  SetValue(c, "B", kIecWord, 65535);
  // SetValue takes a signed 32-bit number, so the largest DWORD is given as -1; it is stored as 32
  // one bits and written unsigned, as 4294967295.
  SetValue(c, "DW", kIecDword, -1);
  kQVariant real(1.5f);
  ASSERT_EQ(1, c.SetResourcePlug('P', "R", &real));
  SetText(c, "NAME", "ab");
  SetText(c, "REFERENCE", "K7");
  SheetFile file;
  file.Write(c);
  EXPECT_THAT(file.Lines(), ::testing::ElementsAre("A=1", "D=-123456", "N=200", "B=65535", "DW=4294967295",
                                                   "R=1.500000", "NAME=\"ab\"", "REFERENCE=\"K7\""));
  // Each value as its line gives it, a text without its quotes; nothing for a name
  // that is no parameter.
  const std::pair<const char*, const char*> values[] = {{"A", "1"},     {"D", "-123456"},     {"N", "200"},
                                                        {"B", "65535"}, {"DW", "4294967295"}, {"R", "1.500000"},
                                                        {"NAME", "ab"}, {"REFERENCE", "K7"},  {"NONE", ""}};
  for (const auto& [name, value] : values) EXPECT_EQ(c.GetOwnDataParameterText(name), value) << name;

  // A second component on the same symbol starts from defaults, so whatever it holds after Read
  // came from the file.
  ComponentV200 back(&library_, &symbol_, nullptr);
  file.Read(back);
  EXPECT_EQ(1, At<uint8_t>(back, symbol_, "A"));
  EXPECT_EQ(-123456, At<int32_t>(back, symbol_, "D"));
  EXPECT_EQ(200, At<uint8_t>(back, symbol_, "N"));
  EXPECT_EQ(65535, At<uint16_t>(back, symbol_, "B"));
  EXPECT_EQ(4294967295u, At<uint32_t>(back, symbol_, "DW"));
  EXPECT_EQ(1.5f, At<float>(back, symbol_, "R"));
  EXPECT_STREQ("ab", Text(back, "NAME"));
  EXPECT_STREQ("K7", Text(back, "REFERENCE"));
  EXPECT_STREQ("K7", back.GetPrivateReference());
}

TEST_F(ParameterTextTest, QuotesInATextAreLostAndItemsWithoutALineKeepTheirValues) {
  ComponentV200 back(&library_, &symbol_, nullptr);
  SetValue(back, "D", kIecDint, 9);
  SheetFile file;
  // The text runs on past its inner quotes, which are dropped, giving abc. A number may have a
  // plus sign, and its parsing stops at the first character that does not belong to it, so 12x
  // gives 12. D has no line and keeps its 9.
  file.WriteLines({"NAME=\"a\"b\"c\"", "R=+2.25", "B=12x"});
  file.Read(back);
  EXPECT_STREQ("abc", Text(back, "NAME"));
  EXPECT_EQ(2.25f, At<float>(back, symbol_, "R"));
  EXPECT_EQ(12, At<uint16_t>(back, symbol_, "B"));
  EXPECT_EQ(9, At<int32_t>(back, symbol_, "D"));
}

TEST_F(ParameterTextTest, UnknownNamesAndOverlongLinesGiveWarning350) {
  ComponentV200 back(&library_, &symbol_, nullptr);
  SetValue(back, "D", kIecDint, 9);
  SheetFile file;
  const std::string longName(70, 'Q');
  // An empty line reports an empty name, hence the two blanks. A name is cut to 63 characters,
  // which with the terminator fill 64 bytes. The last line has 256 characters and is refused for
  // its length although D is a parameter. Each case expects a different text, so the message of
  // the case before cannot satisfy it.
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"OLDPARM=3", "parameter OLDPARM previously"},
      {"", "parameter  previously"},
      {longName + "=1", "parameter " + std::string(63, 'Q') + " previously"},
      {"D=" + std::string(254, '7'), "parameter D previously"},
  };
  for (const auto& c : cases) {
    file.WriteLines({c.line});
    __qzc_WarningPush(0, 1, '-', '-');
    file.Read(back);
    EXPECT_THAT(std::string(__qzc_GetLastMessage()), HasSubstr(c.shown)) << c.line;
  }
  // The 254 digits were dropped with their line rather than cut to a shorter number.
  EXPECT_EQ(9, At<int32_t>(back, symbol_, "D"));
}

TEST_F(ParameterTextTest, LongTextIsWrittenWholeAndRefusedOnReading) {
  ComponentV200 c(&library_, &symbol_, nullptr);
  // NAME= and the two quotes bring the line to 307 characters. Writing has no such limit, so a
  // text set in memory can be written and yet not come back; the reader then keeps its empty
  // default and names the parameter in the warning.
  const std::string text(300, 't');
  SetText(c, "NAME", text.c_str());
  SheetFile file;
  file.Write(c);
  EXPECT_EQ("NAME=\"" + text + "\"", file.Lines()[6]);
  ComponentV200 back(&library_, &symbol_, nullptr);
  file.Read(back);
  EXPECT_STREQ("", Text(back, "NAME"));
  EXPECT_THAT(std::string(__qzc_GetLastMessage()), HasSubstr("parameter NAME previously"));
}

TEST_F(ComponentTest, BitFieldsTravelThroughTheirContainer) {
  SetParameters(symbol_, {{"FLAGS", kIecWord}, {"F0", kIecBool}, {"F2", kIecBitfield}});
  for (const char* name : {"F0", "F2"}) {
    ResourcePlugItem& field = Item(symbol_, name);
    // The fields are set up before the component is built, because its constructor works from the
    // list. F0 becomes bit 0 of FLAGS and F2 the three bits from bit 2 on, a mask of 0x1C.
    field.flags = ResourcePlugItem::kFlagBitField;
    field.containerName = "FLAGS";
    field.firstBit = name[1] == '0' ? 0 : 2;
    field.bitCount = name[1] == '0' ? 1 : 3;
  }
  ComponentV200 c(&library_, &symbol_, nullptr);
  SetValue(c, "F0", kIecBool, 1);
  SheetFile file;
  file.WriteLines({"F2=5"});
  file.Read(c);
  // F0 gives 0x01 and F2=5 gives 5 << 2 = 0x14, together 0x15 or 21. Reading F2 has to change its
  // own three bits and leave F0 alone.
  EXPECT_EQ(0x15, At<uint16_t>(c, symbol_, "FLAGS"));
  file.Write(c);
  EXPECT_THAT(file.Lines(), ::testing::ElementsAre("FLAGS=21", "F0=1", "F2=5"));
  file.WriteLines({"F2=6", "F0=0"});
  file.Read(c);
  // 6 << 2 is 0x18, and F0=0 clears bit 0. The old F2 bits have to be cleared before the new ones
  // are set: or-ing 6 onto 5 would give 7 and leave 0x1C.
  EXPECT_EQ(0x18, At<uint16_t>(c, symbol_, "FLAGS"));
}

TEST_F(ComponentTest, UnsupportedTypeWritesAnEmptyLine) {
  DiagnosticBoxes boxes;
  SetParameters(symbol_, {{"I", kIecInt}, {"W", kIecWord}});
  ComponentV200 c(&library_, &symbol_, nullptr);
  SheetFile file;
  file.Write(c);
  // INT has no text form here. Its line is still written, though empty, so the line count stays
  // right and W follows in its place.
  EXPECT_THAT(file.Lines(), ::testing::ElementsAre("", "W=0"));
  EXPECT_EQ(1, boxes.Count());
}

TEST(ComponentTextHelpers, ParameterLinesSplitIntoNameAndValue) {
  // A name takes letters and signs such as dot, underscore, plus and minus, and ends at the first
  // other character; the result is 1 only if an equals sign stands there. So A 12 still yields the
  // name A with result 0, and =5 yields an empty name with result 1. An unquoted value ends at a
  // blank, a quoted one may contain blanks, and a lone quote gives an empty value.
  const struct {
    const char* line;
    int result;
    const char* name;
    const char* value;
  } cases[] = {
      {"A=12", 1, "A", "12"},
      {"A.b_c+-=x y", 1, "A.b_c+-", "x"},
      {"N=\"a b\"", 1, "N", "a b"},
      {"N=\"", 1, "N", ""},
      {"A 12", 0, "A", ""},
      {"=5", 1, "", "5"},
      {"", 0, "", ""},
      {"%X=1", 0, "", ""},
  };
  for (const auto& c : cases) {
    // 64 bytes are the size the parser works with: 63 characters and the terminator. A smaller
    // buffer will do only for a line known to be short.
    char name[64];
    char value[64];
    EXPECT_EQ(c.result, ComponentV200::GetParmAndValue(c.line, name, value)) << c.line;
    EXPECT_STREQ(c.name, name) << c.line;
    EXPECT_STREQ(c.value, value) << c.line;
  }
  // Filled beforehand to show that a null line clears the name instead of leaving the caller's old
  // text in it.
  char name[4] = "x";
  char value[4] = "y";
  EXPECT_EQ(0, ComponentV200::GetParmAndValue(nullptr, name, value));
  EXPECT_STREQ("", name);
  // Is1131Char answers 1 for the percent sign, at which a name stops in the table above, and 0 for
  // a letter that may stand in one.
  EXPECT_EQ(1, ComponentV200::Is1131Char('%'));
  EXPECT_EQ(0, ComponentV200::Is1131Char('a'));
}

// Mutated parameter blocks: whatever the lines hold, reading stays inside the data
// block and every cell stays owned.
TEST_F(ParameterTextTest, MutatedBlocksAreReadSafely) {
  ComponentV200 c(&library_, &symbol_, nullptr);
  SetText(c, "NAME", "value");
  SetValue(c, "DW", kIecDword, 77);
  SheetFile file;
  file.Write(c);
  // Each round changes a fresh copy of this valid block, so damage does not pile up over the
  // rounds and most lines remain readable enough to reach the value parsing.
  const Bytes good = ReadFileBytes(file.Path());
  // A fixed seed gives the same edits in each run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = good;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0: bytes[at] = static_cast<unsigned char>(random()); break;
        // Cuts the block after a random byte. At least one byte stays, which keeps the modulo by
        // bytes.size() above from dividing by zero in the next edit.
        case 1: bytes.resize(at + 1); break;
        case 2:
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<unsigned char>(random()));
          break;
        // The literal has eight characters, among them a zero byte, so it is indexed by a fixed 8
        // and not by its string length. They are the ones the parser reacts to: separator, quote,
        // signs, point and digit, plus two extreme bytes.
        default: bytes[at] = "=\"\xff\x00-+.9"[random() % 8]; break;
      }
    }
    WriteFileBytes(file.Path(), bytes);
    ComponentV200 back(&library_, &symbol_, nullptr);
    kQC_Stream in;
    ASSERT_EQ(1, in.Open(file.Path().c_str(), kQC_Stream::kRead));
    // A damaged count or string length may run past the end of the file, which the stream reports
    // as kQC_FileError; that is an accepted outcome. Another exception type would fail the test.
    try {
      back.Serialize(in);
    } catch (const kQC_FileError&) {
    }
    in.Close();
    // After a read that broke off halfway, the REFERENCE slot still has to lead to a cell of this
    // block; an overwritten handle would give null.
    ASSERT_NE(nullptr, back.GetOwnDataReference());
  }
}

// Well-formed lines of random names and values of every form.
TEST_F(ParameterTextTest, RandomLinesAreReadSafely) {
  const char* names[] = {"A", "D", "N", "B", "DW", "R", "NAME", "REFERENCE", "X", ""};
  const char* values[] = {
      "1", "-1", "4294967296", "99999999999999999999", "1e39", "-", ".", "\"x\"", "\"", "nan", "+.5e-3", "0x10", ""};
  std::mt19937 random(99);
  // One component takes all 300 blocks, so a cell lost in one round still shows in the rounds
  // after it. Unlike the mutated blocks these are complete, and reading them must not throw.
  ComponentV200 back(&library_, &symbol_, nullptr);
  SheetFile file;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> lines;
    for (int i = static_cast<int>(random() % 12); i > 0; --i) {
      std::string line = names[random() % 10];
      // About one line in eight goes without its equals sign. The value is then put together from
      // one to three pieces, which gives forms like -14294967296 or a quote opened in the middle
      // of a number.
      if (random() % 8) line += '=';
      for (int v = static_cast<int>(random() % 3); v >= 0; --v) line += values[random() % 13];
      lines.push_back(line);
    }
    file.WriteLines(lines);
    file.Read(back);
    ASSERT_NE(nullptr, back.GetOwnDataReference());
  }
}

// ---- Copies and symbol replacement ---------------------------------------------------

TEST_F(ComponentTest, ReplacingTheSymbolKeepsEveryValueWhoseTypeMatches) {
  DiagnosticBoxes boxes;
  SetParameters(symbol_, {{"A", kIecBool},
                          {"N", kIecByte},
                          {"W", kIecWord},
                          {"D", kIecDint},
                          {"DW", kIecDword},
                          {"R", kIecReal},
                          {"S", kIecString},
                          {"CHANGED", kIecWord},
                          {"GONE", kIecDint}});
  ComponentV200 old(&library_, &symbol_, nullptr);
  SetValue(old, "A", kIecBool, 1);
  SetValue(old, "N", kIecByte, 7);
  SetValue(old, "W", kIecWord, 4000);
  SetValue(old, "D", kIecDint, -5);
  SetValue(old, "DW", kIecDword, 123456789);
  kQVariant real(-0.5f);
  old.SetResourcePlug('P', "R", &real);
  SetText(old, "S", "text");
  SetValue(old, "CHANGED", kIecWord, 3);

  SymbolV200 newer;
  // The order is reversed and a parameter is put in front, so the offsets differ from the old
  // symbol's. Copying by position or as one block of bytes would fail the checks; values have to
  // be matched by name.
  SetParameters(newer, {{"NEW", kIecWord},
                        {"S", kIecString},
                        {"R", kIecReal},
                        {"DW", kIecDword},
                        {"D", kIecDint},
                        {"CHANGED", kIecDint},
                        {"W", kIecWord},
                        {"N", kIecByte},
                        {"A", kIecBool}});
  AddControl<kQC_ControlDataStruct_Digit>(newer, kControlDigit, "NEW")->further2 = 11;
  ComponentV200 replaced(&library_, &newer, nullptr);
  EXPECT_EQ(1, replaced.CopyPropertiesDataFromComponentObject(&old));
  EXPECT_EQ(1, At<uint8_t>(replaced, newer, "A"));
  EXPECT_EQ(7, At<uint8_t>(replaced, newer, "N"));
  EXPECT_EQ(4000, At<uint16_t>(replaced, newer, "W"));
  EXPECT_EQ(-5, At<int32_t>(replaced, newer, "D"));
  EXPECT_EQ(123456789u, At<uint32_t>(replaced, newer, "DW"));
  EXPECT_EQ(-0.5f, At<float>(replaced, newer, "R"));
  EXPECT_STREQ("text", Text(replaced, "S"));
  // CHANGED was a WORD holding 3 and is now a DINT: it is not converted but keeps the default. NEW
  // has no counterpart and keeps the 11 of its control. Neither these nor the dropped GONE count
  // as a fault, so the result is 1 and no box appears.
  EXPECT_EQ(0, At<int32_t>(replaced, newer, "CHANGED"));
  EXPECT_EQ(11, At<uint16_t>(replaced, newer, "NEW"));
  EXPECT_EQ(0, boxes.Count());
  EXPECT_EQ(0, replaced.CopyPropertiesDataFromComponentObject(nullptr));

  // A copied handle would show the later text here; the replacement has to hold a cell of its own
  // with the characters as they were.
  SetText(old, "S", "changed later");
  EXPECT_STREQ("text", Text(replaced, "S"));
}

TEST_F(ComponentTest, AssignmentCopiesValuesIntoCellsOfItsOwn) {
  SetParameters(symbol_, {{"W", kIecWord}, {"REFERENCE", kIecString}});
  // The source is on the heap so that it can be deleted before the checks. Had the copies taken
  // over its handles, their REFERENCE would no longer resolve.
  auto* source = new ComponentV200(&library_, &symbol_, nullptr);
  SetValue(*source, "W", kIecWord, 99);
  SetText(*source, "REFERENCE", "K1");
  source->SetPrivateCompName("private");
  ComponentV200 copy(*source);
  ComponentV200 assigned;
  // The target has neither a symbol nor a data block yet, so the assignment has to bring both
  // along before there is a place for the values.
  assigned = *source;
  SymEngine_Context_Component_Delete(source);
  for (ComponentV200* c : {&copy, &assigned}) {
    EXPECT_EQ(99, At<uint16_t>(*c, symbol_, "W"));
    EXPECT_STREQ("K1", c->GetOwnDataReference());
    // The private component name stays with the source; neither way of copying takes it along.
    EXPECT_EQ(nullptr, c->GetPrivateCompName());
  }
  SymEngine_Context_Component_Delete(nullptr);
}

TEST_F(ComponentTest, CellsOfOneBlockAreNotReachedThroughAnother) {
  SetParameters(symbol_, {{"REFERENCE", kIecString}});
  ComponentV200 a(&library_, &symbol_, nullptr);
  ComponentV200 b(&library_, &symbol_, nullptr);
  SetText(a, "REFERENCE", "mine");
  // This overwrites b's own handle as well. The leak check in TearDown still has to pass, so b's
  // cell must be released because it belongs to the block, not by following the handle in the
  // slot.
  std::memcpy(b.GetDataPointer(), a.GetDataPointer(), 4);  // a stale copy of a's handle
  EXPECT_EQ(nullptr, SymEngine_Context_StringCell(b.GetDataPointer(), 0));
  EXPECT_STREQ("", b.GetOwnDataReference());
  // Destroying b's data must not release the cell its slot now names, since a still uses it.
  b.DestroyOwnData('P');
  EXPECT_STREQ("mine", a.GetOwnDataReference());
}

// ---- Dialog ----------------------------------------------------------------------------

struct DialogScript {
  // The runner is registered as a plain function pointer and cannot carry an object, so the
  // script's answer and its records are static. They outlive a test: SetUp resets calls, and a
  // test sets the answer it needs.
  static inline unsigned short answer = 0;
  static inline int calls = 0;
  static inline int channel = -1;
  static int Run(void*, kQC_PropertyDialog*, tagRUNMODALDIALOGDATA* data, unsigned char* values, unsigned short* result,
                 unsigned, int channelField) {
    ++calls;
    channel = channelField;
    ResourcePlugItem* w = data->parameters->SearchResourceItemByName("W");
    // The edits are made in the values block before the answer is known, as a user types before
    // choosing a button. Whether they count is left to RunModalDialog, which acts on the result.
    EncodeLittleEndian(uint16_t{321}, values + w->offset);
    const ResourcePlugItem* s = data->parameters->SearchResourceItemByName("S");
    SymEngine_Context_kQC_String_SetText(&SymEngine_Context_StringCell(values, s->offset)->GetText(), "edited");
    *result = answer;
    return 1;
  }
};

class DialogTest : public ComponentTest {
 protected:
  void SetUp() override {
    SetParameters(symbol_, {{"W", kIecWord}, {"S", kIecString}});
    // Registering answers the runner that was in place, and TearDown puts it back so that later
    // tests do not run this script.
    previous_ = SymEngine_RegisterDialogEngine(&DialogScript::Run, nullptr);
    DialogScript::calls = 0;
  }
  void TearDown() override {
    SymEngine_RegisterDialogEngine(previous_, nullptr);
    // The override hides the base version, so the check for leaked cells has to be called by name.
    ComponentTest::TearDown();
  }
  PropertyDialogRunner previous_ = nullptr;
};

TEST_F(DialogTest, OkTakesTheEditedCloneAndCancelKeepsTheOwnData) {
  ComponentV200 c(&library_, &symbol_, nullptr);
  SetText(c, "S", "before");
  library_.EnableChannelField(0);
  // Cancel comes first: its checks need the untouched values 0 and "before", which the OK run then
  // replaces in the same component.
  for (unsigned short answer : {kDialogResultCancelled, kDialogResultOk}) {
    DialogScript::answer = answer;
    unsigned short result = 1;
    // The return value is 1 for both answers, so it does not tell OK from cancel; a caller has to
    // look at result.
    EXPECT_EQ(1, c.RunModalDialog(nullptr, &result, 0));
    EXPECT_EQ(answer, result);
    // The runner worked on a clone of the data, which is gone after either answer: taken over on
    // OK, dropped on cancel.
    EXPECT_EQ(nullptr, c.GetCloneDataPointer());
    if (answer == kDialogResultCancelled) {
      EXPECT_EQ(0, At<uint16_t>(c, symbol_, "W"));
      EXPECT_STREQ("before", Text(c, "S"));
    }
  }
  EXPECT_EQ(2, DialogScript::calls);
  // The channel starts at -1, so 0 shows that the library's setting reached the runner.
  EXPECT_EQ(0, DialogScript::channel);
  EXPECT_EQ(321, At<uint16_t>(c, symbol_, "W"));
  EXPECT_STREQ("edited", Text(c, "S"));
}

TEST_F(DialogTest, WithoutRunnerOrLibraryNothingChanges) {
  ComponentV200 c(&library_, &symbol_, nullptr);
  SymEngine_RegisterDialogEngine(nullptr, nullptr);
  // Without a runner the call still answers 1, but result is set to 0, so a caller that tests for
  // OK takes nothing over.
  unsigned short result = 5;
  EXPECT_EQ(1, c.RunModalDialog(nullptr, &result, 0));
  EXPECT_EQ(0, result);
  SymEngine_RegisterDialogEngine(&DialogScript::Run, nullptr);
  // The runner is registered again first, so the unchanged call count can only come from the
  // missing library.
  c.SetLibrary(nullptr);
  EXPECT_EQ(1, c.RunModalDialog(nullptr, &result, 0));
  EXPECT_EQ(0, DialogScript::calls);
  EXPECT_EQ(0, At<uint16_t>(c, symbol_, "W"));
  EXPECT_EQ(nullptr, c.GetCloneDataPointer());
}

// ---- Shown fields ------------------------------------------------------------------------

Bytes FieldRecord(const char* name, const char* second, int16_t x, int16_t y) {
  // The fixed part is 93 bytes: kind at 9, font at 10, text attributes at 54, data type at 82,
  // flag at 84, x at 89 and y at 91. The two texts follow it.
  Bytes r(93, 0);
  r[0] = 0xAA;
  r[2] = 8;
  r[9] = 3;
  EncodeLittleEndian(uint16_t{kIecWord}, r.data() + 82);
  r[84] = 5;
  tagFONTDESCRIPTOR font;
  FONTDESCRIPTOR_Default(&font);
  font.Store(r.data() + 10);
  tagTEXTATTRIBUTES attributes;
  TEXTATTRIBUTES_Default(&attributes);
  attributes.Store(r.data() + 54);
  EncodeLittleEndian(x, r.data() + 89);
  EncodeLittleEndian(y, r.data() + 91);
  for (const char* t : {name, second}) {
    // The length byte counts the terminator too: VALUE is stored as 6, its five letters and a
    // zero. An empty text is a 1 and a zero.
    r.push_back(static_cast<unsigned char>(std::strlen(t) + 1));
    r.insert(r.end(), t, t + std::strlen(t) + 1);
  }
  return r;
}

TEST_F(ComponentTest, ShownFieldsComeFromTheFieldRecordsOfTheFirstDrawingInfo) {
  const Bytes line = {0, 0, 1, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 5, 0, 5, 0};
  const Bytes first = FieldRecord("VALUE", "second", -4, 12);
  // Without its last three bytes the record ends inside its second text, whose length byte still
  // says 7. Such a record must be passed over whole, not shown with half a text.
  const Bytes cut(first.begin(), first.end() - 3);
  const Bytes other = FieldRecord("OTHER", "", 1, 2);
  symbol_.AppendDrawingData(0, line.data(), static_cast<short>(line.size()));
  symbol_.AppendDrawingData(0, first.data(), static_cast<short>(first.size()));
  symbol_.AppendDrawingData(0, cut.data(), static_cast<short>(cut.size()));
  symbol_.AppendDrawingData(0, other.data(), static_cast<short>(other.size()));
  symbol_.AppendDrawingData(1, other.data(), static_cast<short>(other.size()));
  ComponentV200 c;
  c.SetSymbolPtr(&symbol_);
  // Of the four records of drawing info 0 the line and the cut one give no field, which leaves
  // VALUE and OTHER. The one in drawing info 1 is not looked at; otherwise there would be three.
  ASSERT_EQ(2, c.GetFieldCount());
  const ShowFieldItem* f = c.GetField(0);
  EXPECT_STREQ("VALUE", f->name.GetBuffer());
  EXPECT_STREQ("second", f->secondText.GetBuffer());
  EXPECT_EQ(-4, f->x);
  EXPECT_EQ(12, f->y);
  EXPECT_EQ(3, f->kind);
  EXPECT_EQ(5, f->flag);
  EXPECT_EQ(kIecWord, f->dataType);
  EXPECT_EQ(0, symbol_.GetDrawingInfo(0, 1)[0]);
  EXPECT_EQ(1u, c.GetFieldID("OTHER"));
  // 0 is also the index of the first field, so GetFieldID cannot tell a missing name from field 0.
  // pSearchFieldByName can, since it answers null.
  EXPECT_EQ(0u, c.GetFieldID("NONE"));
  EXPECT_EQ(nullptr, c.pSearchFieldByName("NONE"));
  EXPECT_EQ(c.GetField(1), c.pSearchFieldByName("OTHER"));
  EXPECT_EQ(1, c.SetField_String(1, "42"));
  // Two fields have the indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_EQ(0, c.SetField_String(2, "42"));
  ComponentV200 copy;
  copy = c;
  ASSERT_EQ(2, copy.GetFieldCount());
  EXPECT_EQ(-4, copy.GetField(0)->x);
  EXPECT_STREQ("42", copy.GetField(1)->text.GetBuffer());
}

TEST_F(ComponentTest, FieldsAreDrawnAtTheirOffsetsWithTheirTextOrName) {
  const Bytes first = FieldRecord("VALUE", "", -4, 12);
  const Bytes second = FieldRecord("OTHER", "", 30, 2);
  symbol_.AppendDrawingData(0, first.data(), static_cast<short>(first.size()));
  symbol_.AppendDrawingData(0, second.data(), static_cast<short>(second.size()));
  ComponentV200 c(&library_, &symbol_, nullptr);
  c.BuildFieldInfo();
  // Only the first field gets a text, so one pass covers both cases: VALUE is drawn as 17, and
  // OTHER, whose text is empty, by its name.
  c.SetField_String(0, "17");
  // A colour of the library's own drawing shows that its drawing objects are used.
  library_.SetColors(8, 0x123456);
  library_.SetEditor(1);
  platform::RecordingDC fields;
  EXPECT_EQ(1, c.DrawFields(100, 200, fields, 0));
  platform::RecordingDC expected;
  // A field's position is the component's plus its own offset: 100 - 4 and 200 + 12 give 96, 212,
  // and the second field lands at 130, 202.
  library_.DrawField(expected, {96, 212}, "17", c.GetField(0)->font, c.GetField(0)->attributes);
  library_.DrawField(expected, {130, 202}, "OTHER", c.GetField(1)->font, c.GetField(1)->attributes);
  EXPECT_EQ(expected.Calls(), fields.Calls());
  platform::RecordingDC ownColours;
  platform::RecordingDC otherColours;
  library_.DrawField(ownColours, {96, 212}, "17", c.GetField(0)->font, c.GetField(0)->attributes);
  LibraryDrawing().DrawField(otherColours, {96, 212}, "17", c.GetField(0)->font, c.GetField(0)->attributes);
  // Guards the comparison above: if a plain LibraryDrawing made the same calls, the match would
  // not show whose drawing objects the component had used.
  ASSERT_NE(ownColours.Calls(), otherColours.Calls());

  platform::RecordingDC refreshed;
  EXPECT_EQ(1, c.RefreshField(refreshed, 100, 200, 1));
  // Refreshing field 1 records the calls for both fields, not just its own. The index is still
  // checked, and 2 is refused.
  EXPECT_EQ(expected.Calls(), refreshed.Calls());
  EXPECT_EQ(0, c.RefreshField(refreshed, 100, 200, 2));

  platform::RecordingDC whole;
  EXPECT_EQ(1, c.Draw(100, 200, whole, LibraryDrawing::kDrawNormal));
  platform::RecordingDC symbolOnly;
  library_.GetDrawing().Draw(&symbol_, 100, 200, symbolOnly, LibraryDrawing::kDrawNormal, library_.GetPinLen(), true);
  // The expected order is the symbol first and then the fields, so that the texts come out on top
  // of it.
  std::vector<std::string> both = symbolOnly.Calls();
  both.insert(both.end(), expected.Calls().begin(), expected.Calls().end());
  EXPECT_EQ(both, whole.Calls());
  platform::RecordingDC symbolAlone;
  // With mode 0 the fields are left out, and the calls are those of the library drawing the bare
  // symbol.
  EXPECT_EQ(1, c.Draw(100, 200, symbolAlone, 0));
  platform::RecordingDC librarySymbol;
  library_.Draw(&symbol_, 100, 200, librarySymbol, 0);
  EXPECT_EQ(librarySymbol.Calls(), symbolAlone.Calls());
}

TEST_F(ComponentTest, AComponentWithoutLibraryOrSymbolDrawsNothing) {
  const Bytes field = FieldRecord("VALUE", "", 0, 0);
  symbol_.AppendDrawingData(0, field.data(), static_cast<short>(field.size()));
  ComponentV200 unbound(nullptr, &symbol_, nullptr);
  unbound.BuildFieldInfo();
  // The fields come from the symbol alone and exist without a library. So the zeros below, also
  // for the valid index 0, are due to the missing library and not to an empty list.
  ASSERT_EQ(1, unbound.GetFieldCount());
  platform::RecordingDC dc;
  EXPECT_EQ(0, unbound.Draw(0, 0, dc, LibraryDrawing::kDrawNormal));
  EXPECT_EQ(0, unbound.DrawFields(0, 0, dc, 0));
  EXPECT_EQ(0, unbound.RefreshField(dc, 0, 0, 0));
  ComponentV200 empty;
  EXPECT_EQ(0, empty.Draw(0, 0, dc, LibraryDrawing::kDrawNormal));
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(ComponentContext, StringsAreMadeChangedAndDeletedInTheEnginesHeap) {
  kQC_String* text = SymEngine_Context_kQC_String_New();
  ASSERT_NE(nullptr, text);
  // A new string has no buffer at all, which differs from an empty text; callers have to expect
  // null until a text is set.
  EXPECT_EQ(nullptr, text->GetBuffer());
  SymEngine_Context_kQC_String_SetText(text, "abc");
  EXPECT_STREQ("abc", text->GetBuffer());
  // Null is accepted by setting, deleting and the cell lookup alike, so callers on the other side
  // of this interface need no checks of their own.
  SymEngine_Context_kQC_String_SetText(nullptr, "abc");
  SymEngine_Context_kQC_String_Delete(text);
  SymEngine_Context_kQC_String_Delete(nullptr);
  EXPECT_EQ(nullptr, SymEngine_Context_StringCell(nullptr, 0));
}

}  // namespace
