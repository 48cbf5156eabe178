// The standard library built from its description: what the compiler and the IDE read
// of each symbol after the library file is written and read back, and the runtime
// routines the checker looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "stdlib/DescriptionReader.h"
#include "stdlib/LibraryCheck.h"
#include "stdlib/SymbolBuilder.h"
#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/TempFile.h"

namespace {

// Reads the description once for the suite, builds the library from it, saves that to a temporary
// file and loads it into a second library. The tests look at the loaded one, so a value lost in
// writing or reading fails them as well as one built wrongly. Description and library are shared
// by the tests, so a test that needs a different description changes a copy.
class SymbolBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DescriptionReader reader;
    ASSERT_EQ(reader.ReadFile(QZ_STDLIB_DESCRIPTION, description), DescriptionReader::kRead);
    LibraryV200 built;
    // The width of a text is taken as 5 units a character instead of being measured in a font,
    // which keeps the pin positions the same on every machine. A block's right edge depends on it,
    // so the x values expected below hold for this factor alone.
    SymbolBuilder::BuildLibrary(description, built,
                                [](const std::string& text) { return static_cast<int32_t>(5 * text.size()); });
    // The file object has to stay in scope until the load below is done.
    qztest::TempFile file("standard.slx");
    ASSERT_EQ(built.Save(file.c_str()), LibraryV200::kLoadOk);
    library = new LibraryV200;
    ASSERT_EQ(library->Load(file.c_str(), 0, 0), LibraryV200::kLoadOk);
  }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  // The name must be one the library holds. The reference points into the shared library and is
  // good until TearDownTestSuite deletes it.
  static SymbolV200& Symbol(const char* name) {
    int index = 0;
    SymbolV200* symbol = library->GetSymbolByName(name, &index);
    EXPECT_NE(symbol, nullptr) << name;
    return *symbol;
  }
  static std::vector<std::string> Targets(const char* name) {
    const auto found = std::find_if(description.symbols.begin(), description.symbols.end(),
                                    [&](const SymbolDescription& s) { return s.name == name; });
    // Worked out from the description, not from the loaded library. The name must be in the
    // description.
    return LibraryCheck::RuntimeTargets(*found);
  }
  static inline LibraryDescription description;
  static inline LibraryV200* library = nullptr;
};

TEST_F(SymbolBuilderTest, EverySymbolIsStoredWithPinsOnTheGrid) {
  ASSERT_EQ(library->GetNumberOfSymbols(), static_cast<short>(description.symbols.size()));
  for (short s = 0; s < library->GetNumberOfSymbols(); ++s) {
    SymbolV200& symbol = *library->GetSymbolPtr(s);
    const int16_t width = symbol.GetPureXSize();
    EXPECT_EQ(width % SymbolBuilder::kGrid, 0) << symbol.GetName();
    EXPECT_GT(symbol.GetDrawingObjectCount(0), 0) << symbol.GetName();
    for (int p = 0; p < symbol.GetPlugList()->GetCount(); ++p) {
      const tagPLUGSV200& pin = symbol.GetPlugList()->Get(p)->record;
      EXPECT_EQ(pin.y % SymbolBuilder::kGrid, 0) << symbol.GetName();
      // A pin that is not an input sits on the right edge, at the symbol's full width, and so
      // moves when the width changes.
      EXPECT_EQ(pin.x, pin.direction == 'I' ? 0 : width) << symbol.GetName();
      EXPECT_EQ(pin.edge, pin.direction == 'I' ? 'L' : 'R');
      // The edge index is the pin's row in grid steps, so a pin two steps down has index 2; y has
      // to be a multiple of the grid for the two to agree.
      EXPECT_EQ(pin.edgeIndex, pin.y / SymbolBuilder::kGrid);
      EXPECT_EQ(pin.kind, kNetPlugKind);
    }
  }
}

TEST_F(SymbolBuilderTest, TheTimerCarriesTheCompilersContract) {
  SymbolV200& ton = Symbol("TON");
  EXPECT_EQ(ton.GetHeader().typeFlags, kSymbolState | kSymbolPropstr | kSymbolDatastr);
  EXPECT_STREQ(ton.GetActionFx(), "timer");
  EXPECT_EQ(ton.GetSectionEnable(), kSectionInit);
  EXPECT_EQ(ton.GetOptionByteA(), 1);
  const char* const kPins[] = {"IN", "PT", "Q", "ET"};
  const uint8_t kTypes[] = {kIecBool, kIecDuration32, kIecBool, kIecDuration32};
  ASSERT_EQ(ton.GetPlugList()->GetCount(), 4);
  for (int p = 0; p < 4; ++p) {
    EXPECT_STREQ(ton.GetPlugList()->Get(p)->GetName(), kPins[p]);
    EXPECT_EQ(ton.GetPlugList()->Get(p)->record.dataType, kTypes[p]);
  }
  // The two parameters are opposites: REFERENCE is shown in the dialog and kept out of the
  // netlist, while `empty` goes into the netlist and is not shown.
  const ResourcePlugItemList& parms = *ton.GetResourcePlugItemList();
  const ResourcePlugItem* reference = parms.Get(0);
  EXPECT_STREQ(reference->name.GetSafeString(), "REFERENCE");
  EXPECT_EQ(reference->resourceBrowse, 1);
  EXPECT_EQ(reference->inDialog, 1);
  EXPECT_EQ(reference->inNetlist, 0);
  const ResourcePlugItem* empty = parms.Get(1);
  EXPECT_STREQ(empty->name.GetSafeString(), "empty");
  EXPECT_EQ(empty->dataType, kIecWord);
  EXPECT_EQ(empty->inNetlist, 1);
  EXPECT_EQ(empty->inDialog, 0);
  const DataStructItemList* data = ton.GetLanguagePertinentDataStructure(kCompilerDataLanguage);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetCount(), 4);
  EXPECT_STREQ(data->Get(2)->name.GetSafeString(), "current");
  // `current` has its place in the data record and is not offered for watching; ET, the item after
  // it, takes no place in the record and is there to be watched, its value fetched through a hook.
  EXPECT_EQ(data->Get(2)->byte4, kLaidOutItem);
  EXPECT_EQ(data->Get(2)->exportFlag, 0);
  EXPECT_STREQ(data->Get(3)->name.GetSafeString(), "ET");
  EXPECT_EQ(data->Get(3)->byte4, kWatchOnlyItem);
  EXPECT_EQ(data->Get(3)->exportFlag, 1);
  EXPECT_EQ(data->Get(3)->generationFlag, 1);
  // Items are numbered from 0 in list order, watch-only ones included, so ET as the fourth item
  // has number 3.
  for (int i = 0; i < data->GetCount(); ++i) EXPECT_EQ(data->Get(i)->value, static_cast<uint32_t>(i)) << "item number";
}

TEST_F(SymbolBuilderTest, ElementsAndValueComponentsAreMarked) {
  EXPECT_EQ(Symbol("INPUT").GetHeader().typeFlags, kSymbolInput);
  EXPECT_EQ(Symbol("INPUT").GetOptionByteA(), 0);  // its reference is its address
  EXPECT_EQ(Symbol("OUTPUT_S").GetHeader().typeFlags, kSymbolTerminator | kSymbolOutput);
  EXPECT_EQ(Symbol("GND").GetHeader().typeFlags, kSymbolTerminator | kSymbolGround);
  // A value component carries its data type for the symbol as a whole, besides the types of its
  // pins.
  SymbolV200& assign = Symbol("FASSIGN");
  EXPECT_EQ(assign.GetExtendedTypeMask(), kSymbolExValue);
  EXPECT_EQ(assign.GetGlobalDataType(), kIecReal);
  SymbolV200& ident = Symbol("IDENT32");
  EXPECT_TRUE(ident.IsIdent());
  EXPECT_EQ(ident.GetOptionByteA(), 0);
  EXPECT_EQ(ident.GetPlugList()->Get(0)->record.dataType, kIecDword);
  SymbolV200& edge = Symbol("INP_P");
  EXPECT_EQ(edge.GetExtendedTypeMask(), kSymbolExOwnName | kSymbolExAnimated);
  // The address is a STRING parameter found by its name, with the flag that marks it as a string
  // of the netlist.
  const ResourcePlugItem* address = edge.GetResourcePlugItemList()->SearchResourceItemByName("resid32");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->dataType, kIecString);
  EXPECT_EQ(address->flags, ResourcePlugItem::kFlagNetlistString);
}

// Sheets store a component's origin and wire its pins where the library put them:
// contacts and coils on the middle line of their square; a block's pins a pin pitch
// apart from one pitch down, its outputs on its right edge, as far out as its texts
// need (here 5 units a character); a value's output at its box's corner.
TEST_F(SymbolBuilderTest, PinsLieWhereTheLayoutPutsThem) {
  // The pitch is 16 units: OUT7 of DEC1_8 lies in the eighth row, 8 x 16 = 128, and PV of CTU in
  // the third, at 48. The width follows the texts: DURATION32_TO_DINT has 18 characters, 90 units
  // at 5 each, and its right edge lies at 104, while the short names of TON leave it at 40. A
  // change to the layout that moves one of these pins would part it from the wires of sheets
  // already drawn.
  const struct {
    const char* symbol;
    const char* pin;
    int16_t x, y;
  } kPins[] = {
      {"INPUT", "OUT", 32, 16},
      {"OUTPUT", "IN", 0, 16},
      {"TON", "Q", 40, 16},
      {"TON", "ET", 40, 32},
      {"CTU", "PV", 0, 48},
      {"CTUD", "CV", 40, 48},
      {"IDENT32", "OUT", 32, 8},
      {"READVAR", "OUT", 40, 8},
      {"DEC1_8", "OUT7", 48, 128},
      {"SCALE_W", "OUT", 48, 16},
      {"DURATION32_TO_DINT", "OUT", 104, 16},
  };
  for (const auto& p : kPins) {
    const kQC_Plugs* pin = library->GetNetPlugBySymbolNameAndPlugName(p.symbol, p.pin);
    ASSERT_NE(pin, nullptr) << p.symbol << " " << p.pin;
    EXPECT_EQ(pin->record.x, p.x) << p.symbol << " " << p.pin;
    EXPECT_EQ(pin->record.y, p.y) << p.symbol << " " << p.pin;
  }
}

// The sheet's pin help tells each pin's type and direction, and how a marked pin acts.
TEST_F(SymbolBuilderTest, EveryPinHasItsHelp) {
  // The help is the type, then the direction, then a clause after a comma if the pin has a mark.
  // PT and the output of SCRIPT have no mark and end at the direction.
  const struct {
    const char* symbol;
    const char* pin;
    const char* help;
  } kHelp[] = {{"TON", "PT", "DURATION32 input"},
               {"CTU", "CU", "BOOL input, on its rising edge"},
               {"F_TRIG", "CLK", "BOOL input, on its falling edge"},
               {"FFD", "NOUT", "BOOL output, inverted"},
               {"SCRIPT", "OUT", "WORD output"}};
  for (const auto& h : kHelp) {
    const kQC_Plugs* pin = library->GetNetPlugBySymbolNameAndPlugName(h.symbol, h.pin);
    ASSERT_NE(pin, nullptr) << h.symbol << " " << h.pin;
    EXPECT_STREQ(pin->GetHelpText(), h.help) << h.symbol << " " << h.pin;
  }
}

// A debug diagram lights contacts and coils as lamps on their address's bit (a normally
// closed contact's lamp lit while the bit is clear) and shows a block's watched items
// in the fields named like them.
TEST_F(SymbolBuilderTest, ContactsAndCoilsAreLampsAndBlocksShowTheirWatchedItems) {
  const uint32_t kLamp = kSymbolExAnimated | kSymbolExLampOnly | kSymbolExValue;
  for (const char* name : {"INPUT", "NCINPUT", "OUTPUT", "OUTPUT_R", "RELAY"}) {
    SymbolV200& symbol = Symbol(name);
    const bool closed = std::string(name) == "NCINPUT";
    // The whole mask is compared, so a flag too many fails as well as a missing one. NCINPUT alone
    // of these five has its lamp inverted.
    EXPECT_EQ(symbol.GetExtendedTypeMask(), kLamp | (closed ? kSymbolExInvertedLamp : 0)) << name;
    const DataStructItemList* items = symbol.GetLanguagePertinentDataStructure(kCompilerDataLanguage);
    ASSERT_NE(items, nullptr) << name;
    ASSERT_EQ(items->GetCount(), 1) << name;
    EXPECT_EQ(items->Get(0)->dataType, kIecBool);
    EXPECT_EQ(items->Get(0)->exportFlag, 1) << "watched";
    EXPECT_EQ(items->Get(0)->generationFlag, 0) << "at its address, without a hook";
  }
  // The fields are compared in order, so QEIA has to show pos before rpm. LIMIT and RS have
  // nothing to watch and must therefore not be marked as animated.
  const struct {
    const char* symbol;
    std::vector<std::string> fields;
  } kBlocks[] = {{"TON", {"ET"}}, {"CTU", {"Current"}}, {"QEIA", {"pos", "rpm"}}, {"LIMIT", {}}, {"RS", {}}};
  for (const auto& b : kBlocks) {
    SymbolV200& symbol = Symbol(b.symbol);
    EXPECT_EQ(symbol.IsCompTypeEx(kSymbolExAnimated), b.fields.empty() ? 0 : 1) << b.symbol;
    EXPECT_EQ(symbol.IsCompTypeEx(kSymbolExLampOnly), 0) << b.symbol;
    ComponentV200 component(library, &symbol, nullptr);
    // The fields are made here from the symbol's items, so this call has to come before they are
    // counted.
    component.BuildFieldInfo();
    std::vector<std::string> fields;
    for (int f = 0; f < component.GetFieldCount(); ++f) {
      const ShowFieldItem* field = component.GetField(f);
      fields.emplace_back(field->name.GetSafeString());
      // A field's y is compared with the symbol's own height: one equal to it starts just under
      // the block, a smaller one would cover the drawing.
      EXPECT_GE(field->y, symbol.GetPureYSize()) << b.symbol << ": under the block";
    }
    EXPECT_EQ(fields, b.fields) << b.symbol;
  }
}

TEST_F(SymbolBuilderTest, TheDialogEditsEveryShownParameter) {
  const kQC_PropertyDialog& dialog = *Symbol("COUNTER").GetPropertyDialog();
  std::vector<std::string> bound;
  for (int c = 0; c < dialog.GetControls().GetCount(); ++c) {
    const char* name = dialog.GetControls().Get(c)->GetAssociatedPlugName();
    // Controls bound to no parameter give an empty name and are passed over. The rest are kept in
    // the dialog's order, which the comparison below also checks.
    if (*name) bound.push_back(name);
  }
  EXPECT_EQ(bound, (std::vector<std::string>{"REFERENCE", "UpDown", "Base", "Threshold"}));
  EXPECT_STREQ(dialog.GetCaption().GetSafeString(), "COUNTER");
}

TEST_F(SymbolBuilderTest, RuntimeTargetsFollowTheCallForms) {
  // The table of operators the compiler expands in line is built before the targets are asked for;
  // ADD below is such an operator and has no routine to call.
  ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);
  using V = std::vector<std::string>;
  // A routine's name is two underscores, the symbol's name in small letters and a suffix: the
  // body's word, `init`, then one for each output. ET of TON is both an output and a watched item
  // and is listed once.
  EXPECT_EQ(Targets("TON"), (V{"__ton_timer", "__ton_init", "__ton_q", "__ton_et"}));
  EXPECT_EQ(Targets("DEBOUNCE"), (V{"__debounce", "__debounce_init", "__debounce_out"}));
  // `current` is no output of the block but a watched item of its data, and gets an accessor after
  // those of the outputs.
  EXPECT_EQ(Targets("CTU"), (V{"__ctu_count", "__ctu_init", "__ctu_q", "__ctu_cv", "__ctu_current"}));
  // With an init routine but no output accessors: the result is what the call itself leaves.
  EXPECT_EQ(Targets("SCALE_W"), (V{"__scale_w", "__scale_w_init"}));
  EXPECT_EQ(Targets("INPUT"), (V{"__input_no"}));
  EXPECT_EQ(Targets("MOD"), (V{"__mod"}));
  EXPECT_EQ(Targets("WORD_TO_REAL"), (V{"__word_to_real"}));
  EXPECT_EQ(Targets("ADD"), V{});
  EXPECT_EQ(Targets("IDENT"), V{});
  EXPECT_EQ(Targets("PAGSUMRY"), V{});
}

// The checker reports a routine the runtime lacks, a family without its symbol or
// with other records, a source the compiler's walk cannot start from, and a data
// record the compiler sizes otherwise.
TEST_F(SymbolBuilderTest, TheCheckerReportsEachDisagreement) {
  // Each change to the copy provokes its own kind of fault. Renaming TMI provokes two: its new
  // name asks for four routines that are not defined, and the runtime's family TMI is left without
  // a symbol.
  LibraryDescription changed = description;
  for (SymbolDescription& symbol : changed.symbols) {
    if (symbol.name == "CTU") symbol.body = "counts";
    if (symbol.name == "TMI") symbol.name = "TMX";
    if (symbol.name == "RS") symbol.typeFlags |= kSymbolPropstr;
    // One BYTE more makes the described record 4 + 1 = 5 bytes, while the library, built from the
    // unchanged description, still gives 4.
    if (symbol.name == "CTUD") symbol.data.push_back({.name = "extra", .type = kIecByte});
    if (symbol.name == "IDENT32") symbol.typeFlags |= kSymbolSource;
  }
  // Stands for the routines the runtime defines. It is gathered from the unchanged description, so
  // that the names changed in the copy are missing from it.
  std::set<std::string> defined;
  for (const SymbolDescription& symbol : description.symbols) {
    for (const std::string& target : LibraryCheck::RuntimeTargets(symbol)) defined.insert(target);
  }
  LibraryCheck check(changed);
  // The faults gather in the one checker in the order of these calls, and within a call in the
  // order of the symbols, so the expected list depends on both. That is why the two TMX and CTU
  // groups come first and the record size last.
  check.CheckRuntime(defined);
  check.CheckFamilies();
  check.CheckSources();
  check.CheckDataSizes(*library);
  const std::vector<std::string> expected = {"TMX: the runtime has no __tmx_timer",
                                             "TMX: the runtime has no __tmx_init",
                                             "TMX: the runtime has no __tmx_q",
                                             "TMX: the runtime has no __tmx_et",
                                             "CTU: the runtime has no __ctu_counts",
                                             "the runtime family TMI has no symbol",
                                             "RS: records differ from the runtime's",
                                             "IDENT32: the compiler starts no tree at a source of this kind",
                                             "CTUD: the compiler sizes the data record 4, the description 5"};
  EXPECT_EQ(check.Faults(), expected);
  // The same checks on the unchanged description must find nothing; without this a checker that
  // reports too much would go unnoticed.
  LibraryCheck clean(description);
  clean.CheckRuntime(defined);
  clean.CheckFamilies();
  clean.CheckSources();
  clean.CheckLibrary(*library);
  clean.CheckDataSizes(*library);
  EXPECT_TRUE(clean.Faults().empty());
}

// The library file of a description, written and read back.
std::unique_ptr<LibraryV200> BuildLibrary(const LibraryDescription& from) {
  LibraryV200 built;
  SymbolBuilder::BuildLibrary(from, built,
                              [](const std::string& text) { return static_cast<int32_t>(5 * text.size()); });
  qztest::TempFile file("changed.slx");
  auto read = std::make_unique<LibraryV200>();
  // The load is tried only if the save succeeded. On a failure the test is marked as failed but a
  // library is still returned, so the caller can dereference the result.
  if (built.Save(file.c_str()) != LibraryV200::kLoadOk || read->Load(file.c_str(), 0, 0) != LibraryV200::kLoadOk)
    ADD_FAILURE() << "the library file cannot be written and read back";
  return read;
}

// A block the runtime gives output accessors but the description no state: the compiler
// calls its body and takes what the call leaves for the output, which the checker
// reports, output by output; the description as it is passes.
TEST_F(SymbolBuilderTest, TheCheckerReportsAnOutputTheCompilerReadsWithoutItsAccessor) {
  // Gathered while the blocks still have their state, so it holds the output accessors that the
  // changed blocks no longer lead the compiler to call.
  std::set<std::string> defined;
  for (const SymbolDescription& symbol : description.symbols) {
    for (const std::string& target : LibraryCheck::RuntimeTargets(symbol)) defined.insert(target);
  }
  LibraryDescription changed = description;
  for (SymbolDescription& symbol : changed.symbols) {
    // Clearing this one flag leaves the pins, the body and the records of the two blocks as they
    // were.
    if (symbol.name == "CYCLK" || symbol.name == "PCTIMER") symbol.typeFlags &= ~kSymbolState;
  }
  // This check reads the library as well as the description, so the change has to go through a
  // library file of its own; in the shared one both blocks still have their state.
  const std::unique_ptr<LibraryV200> stateless = BuildLibrary(changed);
  LibraryCheck check(changed);
  check.CheckOutputAccessors(*stateless, defined);
  // One fault for each output, not for each block: PCTIMER has two outputs and is named twice.
  const std::vector<std::string> expected = {"CYCLK: the compiler reads OUT without __cyclk_out",
                                             "PCTIMER: the compiler reads OUT1 without __pctimer_out1",
                                             "PCTIMER: the compiler reads OUT2 without __pctimer_out2"};
  EXPECT_EQ(check.Faults(), expected);
  LibraryCheck clean(description);
  clean.CheckOutputAccessors(*library, defined);
  EXPECT_EQ(clean.Faults(), std::vector<std::string>{});
}

}  // namespace
