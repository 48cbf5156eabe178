// Symbols: defaults, copies, pins, the property dialog and the drawing-data store.
#include <gtest/gtest.h>

#include <cstring>

#include "commons/text/typ1131.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/tests/SampleLibrary.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/StreamRecords.h"

using qztest::Bytes;
using qztest::LoadRecord;
using qztest::StoreRecord;

namespace {

// Writes two-byte records of tag and running number, so a test can tell from byte 0 which call a
// record came from.
void AppendRecords(SymbolV200& symbol, short info, int count, unsigned char tag) {
  for (int i = 0; i < count; ++i) {
    const unsigned char bytes[] = {tag, static_cast<unsigned char>(i)};
    EXPECT_EQ(1, symbol.AppendDrawingData(info, bytes, 2));
  }
}

}  // namespace

TEST(Symbol, DefaultsOfANewSymbol) {
  SymbolV200 symbol;
  EXPECT_EQ(nullptr, symbol.GetName());
  EXPECT_STREQ("ANY", symbol.GetEnabledFor());
  EXPECT_STREQ("U?", symbol.GetPrefix());
  EXPECT_EQ(16, int(symbol.GetHeader().typeFlags));
  EXPECT_EQ(0u, symbol.GetExtendedTypeMask());
  EXPECT_EQ(200u, symbol.GetSymbolVersion());
  EXPECT_EQ(1, symbol.GetBarVisible());
  // A new symbol is not empty: it already owns the REFERENCE parameter. Tests that count
  // parameters either include it or clear the list first.
  ASSERT_EQ(1, symbol.GetResourcePlugItemList()->GetCount());
  EXPECT_STREQ("REFERENCE", symbol.GetResourcePlugItemList()->Get(0)->name.GetBuffer());
  EXPECT_EQ(kIecString, symbol.GetResourcePlugItemList()->Get(0)->dataType);
  EXPECT_EQ(0, symbol.GetDrawingInfoCount());
  // Asking for the record count of an info that does not exist answers 0.
  EXPECT_EQ(0, symbol.GetDrawingObjectCount(0));
  SymbolV200* made = Library_Context_SymbolV200_New();
  ASSERT_NE(nullptr, made);
  EXPECT_STREQ("U?", made->GetPrefix());
  delete made;
}

TEST(Symbol, CopyTakesEveryFieldButTheLibrary) {
  LibraryV200 library;
  BuildSampleLibrary(library);
  SymbolV200& source = *library.GetSymbolPtr(kSampleGate);
  source.SetLibrary(&library);
  source.SetModifiedFlag(1);
  SymbolV200 copy;
  copy = source;
  // The source has its library set above, yet the copy belongs to none. The modified flag, in
  // contrast, is taken over.
  EXPECT_EQ(nullptr, copy.GetLibrary());
  EXPECT_STREQ("GATE", copy.GetName());
  EXPECT_STREQ("gatedlg", copy.GetDlgDLLName());
  EXPECT_EQ(1, copy.IsModified());
  EXPECT_EQ(0, std::memcmp(source.GetOptions(), copy.GetOptions(), SymbolV200::kOptionCount));
  EXPECT_EQ(5, copy.GetPlugList()->GetCount());
  // REFERENCE plus the three parameters BuildGate adds.
  EXPECT_EQ(4, copy.GetResourcePlugItemList()->GetCount());
  EXPECT_EQ(2, copy.GetDataStruct()->GetCount());
  EXPECT_EQ(1, copy.GetPropertyDialog()->GetControls().GetCount());
  EXPECT_EQ(2, copy.GetDrawingInfoCount());
  // Different addresses with equal bytes show that the copy holds records of its own.
  EXPECT_NE(source.GetDrawingInfo(1, 1), copy.GetDrawingInfo(1, 1));
  EXPECT_EQ(0, std::memcmp(source.GetDrawingInfo(1, 1), copy.GetDrawingInfo(1, 1), 4));
}

TEST(Symbol, DrawingInfosIndexTheirConsecutiveRecords) {
  SymbolV200 symbol;
  AppendRecords(symbol, 0, 3, 0xA0);
  AppendRecords(symbol, 1, 2, 0xB0);
  EXPECT_EQ(2, symbol.GetDrawingInfoCount());
  EXPECT_EQ(5, symbol.GetDrawingData()->GetTotal());
  EXPECT_EQ(0xB0, symbol.GetDrawingInfo(1, 1)[0]);
  // The infos are ranges over one common store: three records of info 0 come first, so record 1 of
  // info 1 is record 3 + 1 = 4 of the store.
  EXPECT_EQ(symbol.GetDrawingData()->GetRecord(4)->GetData(), symbol.GetDrawingInfo(1, 1));
  // Empty data is refused, and so is info 5 while there are two infos. Neither call may change the
  // counts checked below.
  EXPECT_EQ(0, symbol.AppendDrawingData(0, nullptr, 0));
  EXPECT_EQ(0, symbol.AppendDrawingData(5, symbol.GetDrawingInfo(0, 0), 2));

  // A record added to an earlier info goes at its end; the later infos move along.
  AppendRecords(symbol, 0, 1, 0xC0);
  EXPECT_EQ(4, symbol.GetDrawingObjectCount(0));
  EXPECT_EQ(0xC0, symbol.GetDrawingInfo(0, 3)[0]);
  EXPECT_EQ(0xB0, symbol.GetDrawingInfo(1, 0)[0]);

  const Bytes stored = StoreRecord([&](LibraryV200Stream& s) { symbol.SerializeDrawingData(s); });
  SymbolV200 back;
  // The target already holds a record, so the total of 6 after loading (four of info 0 and two of
  // info 1) shows that loading replaces the store instead of adding to it.
  AppendRecords(back, 0, 1, 0xDD);
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.SerializeDrawingData(s); }));
  EXPECT_EQ(2, back.GetDrawingInfoCount());
  EXPECT_EQ(6, back.GetDrawingData()->GetTotal());
  EXPECT_EQ(0xB0, back.GetDrawingInfo(1, 1)[0]);

  // Info 0 goes together with its four records, and the former info 1 becomes info 0.
  EXPECT_EQ(1, symbol.RemoveDrawingData(0));
  EXPECT_EQ(1, symbol.GetDrawingInfoCount());
  EXPECT_EQ(2, symbol.GetDrawingData()->GetTotal());
  EXPECT_EQ(0xB0, symbol.GetDrawingInfo(0, 1)[0]);
  // Removing an info that does not exist still answers 1 and changes nothing. The same holds for
  // an empty store below.
  EXPECT_EQ(1, symbol.RemoveDrawingData(3));
  symbol.EraseDrawingData();
  EXPECT_EQ(0, symbol.GetDrawingData()->GetTotal());
  EXPECT_EQ(1, symbol.RemoveDrawingData(0));
}

TEST(Symbol, RemovingTheLastInfoKeepsTheRecordsBeforeIt) {
  SymbolV200 symbol;
  AppendRecords(symbol, 0, 3, 1);
  AppendRecords(symbol, 1, 2, 2);
  // With the last info there is no later range to move, so just its own two records may disappear.
  symbol.RemoveDrawingData(1);
  EXPECT_EQ(1, symbol.GetDrawingInfoCount());
  EXPECT_EQ(3, symbol.GetDrawingData()->GetTotal());
}

TEST(Symbol, PinSelectionAndSearchByPosition) {
  LibraryV200 library;
  BuildSampleLibrary(library);
  SymbolV200& gate = *library.GetSymbolPtr(kSampleGate);
  kQC_Plugs legacy;
  legacy.SetName("IN2");
  // A second IN2 of another kind sits at index 5. Selection by name has to pass it over and leave
  // its flags at 0.
  legacy.record.kind = 249;
  gate.AppendPlug(&legacy);

  EXPECT_EQ(2, gate.SelectPinByName("IN2"));
  // The index starts at 9 so that the value written by the search is visible. A search without a
  // result sets it to 0, which makes the returned pointer the thing to test.
  short index = 9;
  EXPECT_EQ(gate.GetPlugList()->Get(2), gate.SearchFirstSelectedPin(&index));
  EXPECT_EQ(2, index);
  EXPECT_EQ(0u, gate.GetPlugList()->Get(5)->flags);
  // A name that is not found also drops the earlier selection, as the next search shows.
  EXPECT_EQ(-1, gate.SelectPinByName("NONE"));
  EXPECT_EQ(nullptr, gate.SearchFirstSelectedPin(&index));
  EXPECT_EQ(0, index);

  const tagPIN top{'T', 2, 0, 0};
  EXPECT_STREQ("BUS", gate.SearchPlugByEdgeAndIndex(&top, &index)->GetName());
  EXPECT_EQ(3, index);
  const tagPIN nowhere{'B', 2, 0, 0};
  EXPECT_EQ(nullptr, gate.SearchPlugByEdgeAndIndex(&nowhere, &index));
  EXPECT_EQ(0, index);
}

TEST(Symbol, SizesAndTypeHelpers) {
  LibraryV200 library;
  library.SetPinLen(8);
  BuildSampleLibrary(library);
  SymbolV200& block = *library.GetSymbolPtr(kSampleBlock);
  EXPECT_EQ(kSymBlockKindOutsidePins, block.GetBlockKind());
  // The pin length comes from the library, so without one the full width equals the pure width.
  EXPECT_EQ(40, block.GetFullXSize());
  block.SetLibrary(&library);
  // 40 plus a pin length of 8 on both sides is 56. The height becomes 32 + 16 = 48, although the
  // block has a pin on top and none at the bottom.
  EXPECT_EQ(56, block.GetFullXSize());
  EXPECT_EQ(48, block.GetFullYSize());
  SymbolV200& gate = *library.GetSymbolPtr(kSampleGate);
  gate.SetLibrary(&library);
  // The gate's type mask names no block kind, so its size stays the same even with a library.
  EXPECT_EQ(40, gate.GetFullXSize());
  EXPECT_EQ(1, gate.IsInputOutputOrMemoryObject());
  EXPECT_EQ(0, gate.IsMemoryWriteObject());
  EXPECT_EQ(1, library.GetSymbolPtr(kSampleTimer)->IsMemoryWriteObject());
  EXPECT_EQ(1, library.GetSymbolPtr(kSampleTimer)->IsIdent());
  EXPECT_EQ(0, block.IsInputOutputOrMemoryObject());
}

TEST(Symbol, ReferenceComboMarksTheReferenceParameterWhenWritten) {
  LibraryV200 library;
  BuildSampleLibrary(library);
  SymbolV200& gate = *library.GetSymbolPtr(kSampleGate);
  ResourcePlugItem* reference = gate.GetResourcePlugItemList()->SearchResourceItemByName("REFERENCE");
  // Building the dialog does not mark the parameter. The mark is set on the source symbol itself
  // as a side effect of Serialize.
  EXPECT_EQ(0, reference->resourceBrowse);
  ASSERT_NE(nullptr, gate.SearchControlByName("REFERENCE"));
  EXPECT_EQ(nullptr, gate.SearchControlByName("OTHER"));
  StoreRecord([&](LibraryV200Stream& s) { gate.Serialize(s); });
  EXPECT_EQ(1, reference->resourceBrowse);

  // A combo box that does not list the resources marks nothing.
  SymbolV200& twin = *library.GetSymbolPtr(kSampleGateTwin);
  twin.SearchControlByName("REFERENCE")->GetProperties<kQC_ControlDataStruct_ComboBox>()->resourceList = 0;
  // Calls the marking step directly, without writing, to show that the control's own resource list
  // setting decides.
  twin.ResolveResourceBrowse();
  EXPECT_EQ(0, twin.GetResourcePlugItemList()->SearchResourceItemByName("REFERENCE")->resourceBrowse);
}

TEST(Symbol, RecordRoundTripComparesFieldByField) {
  LibraryV200 library;
  BuildSampleLibrary(library);
  SymbolV200& gate = *library.GetSymbolPtr(kSampleGate);
  const Bytes stored = StoreRecord([&](LibraryV200Stream& s) { gate.Serialize(s); });
  SymbolV200 back;
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  EXPECT_EQ(stored, StoreRecord([&](LibraryV200Stream& s) { back.Serialize(s); }));
  // Equal bytes alone would not reveal a field that Serialize leaves out in both directions, so
  // some fields are compared in memory too.
  EXPECT_EQ(0, std::memcmp(gate.GetOptions2(), back.GetOptions2(), SymbolV200::kOption2Count));
  EXPECT_EQ(gate.GetOptionByteB(), back.GetOptionByteB());
}
