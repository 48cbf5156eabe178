/*
 * Pins the byte layout of stored dialog descriptions and controls, and what older or damaged input
 * turns into. Descriptions are built in memory, stored to bytes, compared with bytes spelled out
 * through ByteFixture, and read back under a chosen library version through a file or the
 * clipboard. A control is stored in two parts: flags, type, window data, texts and id, then flags
 * and type again, a marker and the record. The helpers that fill and assemble controls are shared,
 * so a change in one of them moves the expectations of several tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "commons/streams/clipboard.h"
#include "commons/streams/kQC_Stream.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/StreamRecords.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::CopyThroughClipboard;
using qztest::LoadRecord;
using qztest::LoadThroughClipboard;
using qztest::PasteThroughClipboard;
using qztest::StoreRecord;

namespace {

constexpr uint16_t kCurrentVersion = 242;

// Default comes first because it resets flags and id and leaves a record alone;
// CreatePropertyStruct then makes the record fit the type, and the id is set after the reset.
// Adding with 0 puts this very object in the list, so the returned pointer stays usable for
// further changes as long as the list keeps it.
kQC_DialogControl* AddControl(kQC_PropertyDialog& dialog, uint16_t type, uint16_t id) {
  auto* control = new kQC_DialogControl;
  control->Default(type);
  control->CreatePropertyStruct(type);
  control->SetUniqueId(id);
  dialog.GetControls().AddItem(control, 0);
  return control;
}

std::vector<uint16_t> IdsInListOrder(const kQC_PropertyDialog& dialog) {
  std::vector<uint16_t> ids;
  for (int i = 0; i < dialog.GetControls().GetCount(); ++i) ids.push_back(dialog.GetControls().Get(i)->GetUniqueId());
  return ids;
}

class DialogStream : public ::testing::Test {
 protected:
  Bytes Store(kQC_PropertyDialog& dialog) {
    return StoreRecord([&dialog](LibraryV200Stream& s) { EXPECT_EQ(dialog.Serialize(s), 1); });
  }
  // Reads a description; expects every byte to be consumed.
  void Load(const Bytes& bytes, uint16_t version, kQC_PropertyDialog& dialog) {
    // LoadRecord's result is the number of bytes left unread, so 0 means that reader and layout
    // agree to the last byte.
    EXPECT_EQ(LoadRecord(bytes, version, [&dialog](LibraryV200Stream& s) { EXPECT_EQ(dialog.Serialize(s), 1); }), 0u);
  }
  // Reads one control record.
  void LoadControl(const Bytes& bytes, uint16_t version, kQC_DialogControl& control) {
    EXPECT_EQ(LoadRecord(bytes, version, [&control](LibraryV200Stream& s) { EXPECT_EQ(control.Serialize(s), 1); }), 0u);
  }
};

TEST_F(DialogStream, EmptyDescriptionIsHeaderTextsAndCountZero) {
  kQC_PropertyDialog dialog;
  dialog.SetStyle(0x80C80000);
  dialog.SetSize(200, 120);
  dialog.GetClassName() = "KQPROPDLG";
  dialog.GetCaption() = "Timer";
  const Bytes expected = ByteFixture().U32(0x80C80000).U16(200).U16(120).Text("KQPROPDLG").Text("Timer").U16(0).Get();
  EXPECT_EQ(Store(dialog), expected);

  // Texts that were not set are stored like empty ones, as a single 0 byte, and the size is the
  // constructor's 100 x 100: 4 + 2 + 2 + 1 + 1 + 2 = 12 bytes.
  kQC_PropertyDialog absent;
  EXPECT_EQ(Store(absent), ByteFixture().U32(0).U16(100).U16(100).U8(0).U8(0).U16(0).Get());
}

// The control part and the properties part of one control of the current version.
ByteFixture ControlHead(uint32_t flags, uint16_t type, uint32_t style, const char* winClass, const char* text,
                        const char* plug, uint16_t id) {
  // Flags and type appear twice: once at the start of the control part and once at the start of
  // the properties part. The caller adds what follows the second type, which is the marker and the
  // record, or for type 4 first the text again.
  ByteFixture f;
  f.U32(flags).U16(type).WinData(type, 10, 20, 60, 12, style).Text(winClass).Text(text).Text(plug).U16(id);
  return f.U32(flags).U16(type);
}

TEST_F(DialogStream, SingleControlsHaveTheirExactLayout) {
  struct Case {
    uint16_t type;
    std::function<void(kQC_DialogControl&)> set;
    Bytes tail;  // after the repeated control type
  };
  // A tail holds the marker 0x434B and the record's fields, or 0x4A41 when there is no record.
  // Type 4 puts its text a second time before the marker. Negative numbers are stored in two's
  // complement, so the digit minimum -5 is 0xFFFFFFFB, and the combo box stores the resourceList
  // byte ahead of listFlags.
  const Case cases[] = {
      {5, [](kQC_DialogControl& c) { c.GetProperties<kQC_ControlDataStruct_Edit>()->maxLength = 40; },
       ByteFixture().U16(0x434B).U16(40).Get()},
      {3, [](kQC_DialogControl& c) { c.DestroyPropertyStruct(); }, ByteFixture().U16(0x4A41).Get()},
      {4, [](kQC_DialogControl&) {}, ByteFixture().Text("Caption").U16(0x4A41).Get()},
      {2, [](kQC_DialogControl& c) { c.GetProperties<kQC_ControlDataStruct_Shade>()->groupFlags = 6; },
       ByteFixture().U16(0x434B).U32(6).Get()},
      {8,
       [](kQC_DialogControl& c) {
         auto* d = c.GetProperties<kQC_ControlDataStruct_Digit>();
         d->digitCount = 3;
         d->minimum = -5;
         d->maximum = 500;
         d->further1 = 7;
         d->further2 = 8;
       },
       ByteFixture().U16(0x434B).U8(3).U32(0xFFFFFFFB).U32(500).U32(7).U32(8).Get()},
      {9,
       [](kQC_DialogControl& c) {
         auto* s = c.GetProperties<kQC_ControlDataStruct_Spin>();
         s->values[0] = 1;
         s->values[1] = 2;
         s->values[2] = 3;
         s->values[3] = 4;
         s->byte = 5;
       },
       ByteFixture().U16(0x434B).U32(1).U32(2).U32(3).U32(4).U8(5).Get()},
      {10, [](kQC_DialogControl& c) { c.GetProperties<kQC_ControlDataStruct_CheckBox>()->associatedValue = 9; },
       ByteFixture().U16(0x434B).U32(9).Get()},
      {11,
       [](kQC_DialogControl& c) {
         c.GetProperties<kQC_ControlDataStruct_ComboBox>()->listFlags = 0x11223344;
         c.GetProperties<kQC_ControlDataStruct_ComboBox>()->resourceList = 0;
       },
       ByteFixture().U16(0x434B).U8(0).U32(0x11223344).Get()},
      {12, [](kQC_DialogControl& c) { c.GetProperties<kQC_ControlDataStruct_CheckFlag>()->value = 1; },
       ByteFixture().U16(0x434B).U32(1).Get()},
  };
  for (const Case& c : cases) {
    kQC_DialogControl control;
    control.Default(c.type);
    control.CreatePropertyStruct(c.type);
    control.SetFlags(1);
    control.SetUniqueId(33);
    // Zeroing the window data also wipes the control type, which must be set again: a record is
    // stored only while the control type matches the one it was made for.
    control.GetWinData() = {};
    control.GetWinData().controlType = c.type;
    control.GetWinData().x = 10;
    control.GetWinData().y = 20;
    control.GetWinData().width = 60;
    control.GetWinData().height = 12;
    control.GetWinData().style = 0x50010000;
    control.SetWinClass("CLS");
    control.SetGenericText("Caption");
    control.SetAssociatedPlugName(c.type == 3 ? nullptr : "PARAM");
    c.set(control);
    const Bytes stored = StoreRecord([&control](LibraryV200Stream& s) { control.Serialize(s); });
    Bytes expected = ControlHead(1, c.type, 0x50010000, "CLS", "Caption", c.type == 3 ? nullptr : "PARAM", 33).Get();
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(stored, expected) << "type " << c.type;
  }
}

TEST_F(DialogStream, WindowDataBlockIsLittleEndianAtFixedOffsets) {
  kQC_DialogControl control;
  DialogControlWinData& w = control.GetWinData();
  w = {0x01020304, 0x0506, -2, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10, 0x1112, 0x13141516, 0x1718191A, 0x1B1C1D1E};
  const Bytes stored = StoreRecord([&control](LibraryV200Stream& s) { control.Serialize(s); });
  // The block follows the 4 bytes of flags and the 2 of the type, so it starts at 6, and its 32
  // bytes end at 38. The byte values are all different, so a swapped field or byte order would
  // show; -2 becomes FE FF.
  const Bytes block(stored.begin() + 6, stored.begin() + 38);
  const Bytes expected = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0xFE, 0xFF, 0x08, 0x07, 0x0A,
                          0x09, 0x0C, 0x0B, 0x0E, 0x0D, 0x10, 0x0F, 0x12, 0x11, 0x16, 0x15,
                          0x14, 0x13, 0x1A, 0x19, 0x18, 0x17, 0x1E, 0x1D, 0x1C, 0x1B};
  EXPECT_EQ(block, expected);
}

// A description with one control of every type code, with values away from the
// defaults, and run-time values in the window data.
void FillEveryType(kQC_PropertyDialog& dialog) {
  dialog.SetStyle(0x10CC0000);
  dialog.SetSize(320, 240);
  dialog.GetClassName() = "KQPROPDLG";
  dialog.GetCaption() = "Every control";
  uint16_t id = 40;
  // Ids count down from 40, so type 2 gets 40 and type 13 gets 27. Storing in id order therefore
  // reverses the list, and type 2, the group frame, comes last both by its id and by the rule for
  // frames.
  for (uint16_t type : {2, 3, 4, 5, 8, 9, 10, 11, 12, 0, 1, 6, 7, 13}) {
    kQC_DialogControl* c = AddControl(dialog, type, id--);
    c->SetFlags(type & 3);
    c->SetGenericText(type == 3 ? nullptr : "Text");
    c->SetWinClass("CLASS");
    c->SetAssociatedPlugName(type == 4 ? "" : "PLUG");
    c->GetWinData().x = static_cast<int16_t>(-type);
    c->GetWinData().parentWindow = 0xDEADBEEF;
    c->GetWinData().userId = 1000 + type;
    c->GetWinData().engineId = 2000 + type;
    c->GetWinData().commandValue = 9999;
    c->GetWinData().reserved2 = 0xAA55;
    // GetProperties gives null for the record types the control does not hold, so at most one of
    // these lines writes. The leading {} in a braced value stands for the base part of the record,
    // ahead of its own fields.
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_Shade>()) r->groupFlags = 4;
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_Edit>()) r->maxLength = 64;
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_Digit>()) *r = {{}, 5, -100, 100, 3, 4};
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_Spin>()) *r = {{}, {10, 20, 30, 40}, 2};
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_CheckBox>()) r->associatedValue = 3;
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_ComboBox>()) *r = {{}, 0x80000001, 0};
    if (auto* r = c->GetProperties<kQC_ControlDataStruct_CheckFlag>()) r->value = 0xFFFFFFFF;
  }
}

TEST_F(DialogStream, EveryControlTypeRoundTripsByteIdentically) {
  kQC_PropertyDialog dialog;
  FillEveryType(dialog);
  const Bytes first = Store(dialog);
  kQC_PropertyDialog read;
  Load(first, kCurrentVersion, read);
  EXPECT_EQ(Store(read), first);

  // Byte equality alone would also hold if both passes dropped the same field, so single values
  // are checked too.
  ASSERT_EQ(read.GetControls().GetCount(), 14);
  const kQC_DialogControl* last = read.GetControls().Get(13);
  EXPECT_EQ(last->GetControlType(), 2) << "the group frame is stored last";
  const kQC_DialogControl* first13 = read.GetControls().Get(0);
  EXPECT_EQ(first13->GetControlType(), 13) << "lowest unique id first";
  EXPECT_EQ(first13->GetWinData().parentWindow, 0xDEADBEEFu);
  EXPECT_EQ(first13->GetWinData().userId, 1013);
  EXPECT_EQ(first13->GetWinData().engineId, 2013);
  for (int i = 0; i < read.GetControls().GetCount(); ++i) {
    const kQC_DialogControl* c = read.GetControls().Get(i);
    if (c->GetControlType() == 9) {
      const auto* spin = c->GetProperties<kQC_ControlDataStruct_Spin>();
      ASSERT_NE(spin, nullptr);
      EXPECT_EQ(spin->values[3], 40u);
      EXPECT_EQ(spin->byte, 2);
    }
    if (c->GetControlType() == 8) {
      EXPECT_EQ(c->GetProperties<kQC_ControlDataStruct_Digit>()->minimum, -100);
    }
  }
}

TEST_F(DialogStream, ControlsAreOrderedByUniqueIdWithFramesLast) {
  struct Case {
    std::vector<uint16_t> ids;  // of three controls after a group frame with id 1
    std::vector<uint16_t> stored;
  };
  // Distinct ids up to 511 sort the controls, so 5, 2, 9 is stored as 2, 5, 9. A repeated id
  // leaves them in list order, even when it repeats the frame's: with 5, 1, 9 sorting would have
  // given 1, 5, 9. An id of 512 or 0xFFFF also leaves list order, where sorting would have given
  // 5, 9, 512. The frame comes last in each case.
  const Case cases[] = {
      {{5, 2, 9}, {2, 5, 9, 1}},           {{5, 5, 9}, {5, 5, 9, 1}},
      {{5, 1, 9}, {5, 1, 9, 1}},  // the frame's id repeats
      {{5, 0xFFFF, 9}, {5, 0xFFFF, 9, 1}}, {{5, 512, 9}, {5, 512, 9, 1}},
      {{5, 511, 0}, {0, 5, 511, 1}},
  };
  for (const Case& c : cases) {
    kQC_PropertyDialog dialog;
    AddControl(dialog, 2, 1);
    for (uint16_t id : c.ids) AddControl(dialog, 5, id);
    kQC_PropertyDialog read;
    Load(Store(dialog), kCurrentVersion, read);
    EXPECT_EQ(IdsInListOrder(read), c.stored);
  }
}

TEST(DialogControlOrder, TheWriteOrderNamesListPlacesFramesLast) {
  kQC_PropertyDialog dialog;
  AddControl(dialog, 2, 1);
  AddControl(dialog, 5, 5);
  AddControl(dialog, 2, 0);
  AddControl(dialog, 5, 2);
  AddControl(dialog, 5, 9);
  // WriteOrder gives list positions, not ids. Ids 2, 5 and 9 are at positions 3, 1 and 4, then the
  // frames at 0 and 2 follow in list order although their ids are 1 and 0.
  EXPECT_EQ(dialog.GetControls().WriteOrder(), (std::vector<int>{3, 1, 4, 0, 2}));
  // Position 4 now repeats the 5 of position 1, so the id order is given up and the controls
  // follow by position: 1, 3, 4, then the frames.
  dialog.GetControls().Get(4)->SetUniqueId(5);
  EXPECT_EQ(dialog.GetControls().WriteOrder(), (std::vector<int>{1, 3, 4, 0, 2}));
  EXPECT_TRUE(kQC_PropertyDialog().GetControls().WriteOrder().empty());
}

TEST_F(DialogStream, ControlWithoutRecordReadsBackTheMarkersDefaults) {
  const uint16_t types[] = {2, 3, 4, 5, 8, 9, 10, 11, 12};
  for (uint16_t type : types) {
    ByteFixture f = ControlHead(0, type, 0x50000000, "", "", "", 1);
    if (type == 4) f.Text("");
    const Bytes bytes = f.U16(0x4A41).Get();
    kQC_DialogControl control;
    LoadControl(bytes, kCurrentVersion, control);
    // Reading the no-record marker still gives types 2, 5, 10 and 12 a default record; 8, 9 and 11
    // stay without one, as do 3 and 4. The record's own type member is 0 after reading, so it
    // cannot tell what a record is; GetProperties does not rely on it.
    const bool defaults = type == 2 || type == 5 || type == 10 || type == 12;
    EXPECT_EQ(control.GetPropertyStruct() != nullptr, defaults) << type;
    EXPECT_EQ(control.GetControlType(), type);
    if (defaults) {
      EXPECT_EQ(control.GetPropertyStruct()->type, 0) << "records read from a stream hold 0";
    }
  }
}

TEST_F(DialogStream, StaticTextCarriesItsTextTwiceAndKeepsAReadTextRecord) {
  // The text after the repeated type overrides the one in the control part, so Second wins over
  // First. The 0x434B marker creates a text record with no bytes of its own, and keeping it
  // matters when storing: a static text made by CreatePropertyStruct has no record and writes
  // 0x4A41 instead.
  const Bytes bytes = ControlHead(0, 4, 0x50000000, "KQSTATICTEXT", "First", "", 3).Text("Second").U16(0x434B).Get();
  kQC_DialogControl control;
  LoadControl(bytes, kCurrentVersion, control);
  EXPECT_STREQ(control.GetGenericTextChar(), "Second");
  EXPECT_NE(control.GetProperties<kQC_ControlDataStruct_Text>(), nullptr);
  control.SetGenericText("First");
  EXPECT_EQ(StoreRecord([&control](LibraryV200Stream& s) { control.Serialize(s); }),
            ControlHead(0, 4, 0x50000000, "KQSTATICTEXT", "First", "", 3).Text("First").U16(0x434B).Get());
}

TEST_F(DialogStream, TheRepeatedControlTypeIsTheOneThatCounts) {
  ByteFixture f;
  // The first type field and the window data say 3, the repeated field says 5. The record is
  // chosen by the 5, so the marker is followed by a 16-bit maxLength of 22.
  f.U32(0).U16(3).WinData(3, 0, 0, 0, 0, 0).Text("").Text("").Text("").U16(1);
  const Bytes bytes = f.U32(0).U16(5).U16(0x434B).U16(22).Get();
  kQC_DialogControl control;
  LoadControl(bytes, kCurrentVersion, control);
  EXPECT_EQ(control.GetControlType(), 5);
  ASSERT_NE(control.GetProperties<kQC_ControlDataStruct_Edit>(), nullptr);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_Edit>()->maxLength, 22);
}

// One control record of an older library version, with the fields it has.
Bytes ControlAtVersion(uint16_t version, uint16_t type, const Bytes& record, bool uniqueId) {
  // Flags exist from version 221 on, in both places. Whether the id is present is passed
  // separately, because files have it from 208 on while the clipboard carries it at 207 as well.
  ByteFixture f;
  if (version >= 221) f.U32(3);
  f.U16(type).WinData(type, 1, 2, 3, 4, 0x50000000).Text("CLS").Text("Text").Text("PLUG");
  if (uniqueId) f.U16(77);
  if (version >= 221) f.U32(3);
  f.U16(type);
  if (type == 4) f.Text("Text");
  return f.U16(0x434B).Raw(record).Get();
}

TEST_F(DialogStream, VersionGatesGiveTheDocumentedDefaults) {
  using Check = std::function<void(const kQC_DialogControl&)>;
  struct Case {
    uint16_t version;
    uint16_t type;
    Bytes record;
    Check check;
  };
  const auto edit = [](const kQC_DialogControl& c) { return c.GetProperties<kQC_ControlDataStruct_Edit>()->maxLength; };
  const auto spin = [](const kQC_DialogControl& c) { return *c.GetProperties<kQC_ControlDataStruct_Spin>(); };
  const auto combo = [](const kQC_DialogControl& c) { return *c.GetProperties<kQC_ControlDataStruct_ComboBox>(); };
  // Many cases come in pairs around a version step: just below it a field is missing from the
  // bytes and takes its default, and at the step it is read. For the edit control, 209 has no
  // maxLength and gives 15, while 210 reads 40. The record bytes must match the version exactly,
  // as LoadControl expects nothing to be left over.
  const Case cases[] = {
      {207,
       3,
       {},
       [](const kQC_DialogControl& c) {
         EXPECT_EQ(c.GetUniqueId(), 0);
         EXPECT_EQ(c.GetFlags(), 0u);
       }},
      {208,
       3,
       {},
       [](const kQC_DialogControl& c) {
         EXPECT_EQ(c.GetUniqueId(), 77);
         EXPECT_EQ(c.GetFlags(), 0u);
       }},
      {221,
       3,
       {},
       [](const kQC_DialogControl& c) {
         EXPECT_EQ(c.GetUniqueId(), 77);
         EXPECT_EQ(c.GetFlags(), 3u);
       }},
      {209, 5, {}, [&](const kQC_DialogControl& c) { EXPECT_EQ(edit(c), 15); }},
      {210, 5, ByteFixture().U16(40).Get(), [&](const kQC_DialogControl& c) { EXPECT_EQ(edit(c), 40); }},
      {200, 8, ByteFixture().U8(2).U32(1).U32(99).U32(5).U32(6).Get(),
       [](const kQC_DialogControl& c) {
         const auto* d = c.GetProperties<kQC_ControlDataStruct_Digit>();
         EXPECT_EQ(d->digitCount, 2);
         EXPECT_EQ(d->maximum, 99);
         EXPECT_EQ(d->further2, 6u);
       }},
      {223, 9, ByteFixture().U32(1).U32(2).U32(3).Get(),
       [&](const kQC_DialogControl& c) {
         EXPECT_EQ(spin(c).values[2], 3u);
         EXPECT_EQ(spin(c).values[3], 0u);
       }},
      {224, 9, ByteFixture().U32(1).U32(2).U32(3).U32(4).Get(),
       [&](const kQC_DialogControl& c) {
         EXPECT_EQ(spin(c).values[3], 4u);
         EXPECT_EQ(spin(c).byte, 0);
       }},
      {241, 9, ByteFixture().U32(1).U32(2).U32(3).U32(4).Get(),
       [&](const kQC_DialogControl& c) { EXPECT_EQ(spin(c).byte, 0); }},
      {242, 9, ByteFixture().U32(1).U32(2).U32(3).U32(4).U8(7).Get(),
       [&](const kQC_DialogControl& c) { EXPECT_EQ(spin(c).byte, 7); }},
      {230,
       12,
       {},
       [](const kQC_DialogControl& c) { EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_CheckFlag>()->value, 0u); }},
      {231, 12, ByteFixture().U32(1).Get(),
       [](const kQC_DialogControl& c) { EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_CheckFlag>()->value, 1u); }},
      {231,
       2,
       {},
       [](const kQC_DialogControl& c) { EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_Shade>()->groupFlags, 0u); }},
      {232, 2, ByteFixture().U32(2).Get(),
       [](const kQC_DialogControl& c) { EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_Shade>()->groupFlags, 2u); }},
      {237,
       10,
       {},
       [](const kQC_DialogControl& c) {
         EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_CheckBox>()->associatedValue, 0u);
       }},
      {238, 10, ByteFixture().U32(5).Get(),
       [](const kQC_DialogControl& c) {
         EXPECT_EQ(c.GetProperties<kQC_ControlDataStruct_CheckBox>()->associatedValue, 5u);
       }},
      {239,
       11,
       {},
       [&](const kQC_DialogControl& c) {
         EXPECT_EQ(combo(c).resourceList, 1);
         EXPECT_EQ(combo(c).listFlags, 0u);
       }},
      {240, 11, ByteFixture().U8(0).U32(9).Get(),
       [&](const kQC_DialogControl& c) {
         EXPECT_EQ(combo(c).resourceList, 0);
         EXPECT_EQ(combo(c).listFlags, 9u);
       }},
      {206,
       4,
       {},
       [](const kQC_DialogControl& c) { EXPECT_NE(c.GetProperties<kQC_ControlDataStruct_Text>(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << " type " << c.type);
    kQC_DialogControl control;
    // 0xFF is put into flags and id first, so the zeros expected at version 207 prove that reading
    // sets them even when the bytes lack them.
    control.SetFlags(0xFF);
    control.SetUniqueId(0xFF);
    LoadControl(ControlAtVersion(c.version, c.type, c.record, c.version >= 208), c.version, control);
    EXPECT_EQ(control.GetControlType(), c.type);
    c.check(control);
  }
}

TEST_F(DialogStream, OldDescriptionReadsAndIsWrittenInTheCurrentLayout) {
  // Controls of version 207 have no ids and no flags, so both read id 0. Repeated ids keep list
  // order, which is why the edit control is still at index 0 after storing. The defaults 15 and 1
  // are written out in the current layout and read back under the current version.
  Bytes bytes = ByteFixture().U32(0).U16(150).U16(80).Text("KQPROPDLG").Text("Old").U16(2).Get();
  const Bytes edit = ControlAtVersion(207, 5, {}, false);
  const Bytes combo = ControlAtVersion(207, 11, {}, false);
  bytes.insert(bytes.end(), edit.begin(), edit.end());
  bytes.insert(bytes.end(), combo.begin(), combo.end());
  kQC_PropertyDialog dialog;
  Load(bytes, 207, dialog);
  ASSERT_EQ(dialog.GetControls().GetCount(), 2);
  kQC_PropertyDialog again;
  Load(Store(dialog), kCurrentVersion, again);
  EXPECT_EQ(again.GetControls().Get(0)->GetProperties<kQC_ControlDataStruct_Edit>()->maxLength, 15);
  EXPECT_EQ(again.GetControls().Get(1)->GetProperties<kQC_ControlDataStruct_ComboBox>()->resourceList, 1);
}

TEST_F(DialogStream, ReadingReplacesTheControls) {
  kQC_PropertyDialog source;
  AddControl(source, 5, 1);
  const Bytes bytes = Store(source);
  kQC_PropertyDialog dialog;
  AddControl(dialog, 8, 1);
  AddControl(dialog, 9, 2);
  Load(bytes, kCurrentVersion, dialog);
  EXPECT_EQ(dialog.GetControls().GetCount(), 1);
}

TEST_F(DialogStream, BaseStreamGivesTheSameControlRecord) {
  kQC_PropertyDialog dialog;
  FillEveryType(dialog);
  for (int i = 0; i < dialog.GetControls().GetCount(); ++i) {
    kQC_DialogControl* control = dialog.GetControls().Get(i);
    const Bytes library = StoreRecord([control](LibraryV200Stream& s) { control->Serialize(s); });
    const Bytes base = StoreRecord([control](LibraryV200Stream& s) {
      BinaryStreamBase& plain = s;
      control->SerializeUsingBinaryStreamBase(plain);
    });
    EXPECT_EQ(base, library);
  }
}

TEST_F(DialogStream, EveryTruncationThrowsAReadError) {
  kQC_PropertyDialog dialog;
  FillEveryType(dialog);
  const Bytes bytes = Store(dialog);
  // Lengths run from 0 to one byte short of the whole, so the input ends inside the description
  // each time. partial lives inside the reader, so a half-read description is destroyed while the
  // exception passes.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    const auto read = [](LibraryV200Stream& s) {
      kQC_PropertyDialog partial;
      partial.Serialize(s);
    };
    try {
      // Every length through the in-memory clipboard, some through a file.
      if (length % 64 == 0 || length + 1 == bytes.size()) {
        LoadRecord(cut, kCurrentVersion, read);
      } else {
        LoadThroughClipboard(cut, kCurrentVersion, read);
      }
      ADD_FAILURE() << "no error at length " << length;
    } catch (const BinaryStreamBaseFileError& e) {
      EXPECT_EQ(e.GetCode(), 2);
    }
  }
}

// Mutated descriptions of every version either read or fail with a stream error;
// whatever was read is written again and reads back to the same bytes.
using Loader = std::function<void(const Bytes&, uint16_t, const std::function<void(LibraryV200Stream&)>&)>;

void ReadMutatedDescriptions(const Bytes& valid, int rounds, unsigned seed, const Loader& load) {
  std::mt19937 random(seed);
  int readWhole = 0;
  for (int round = 0; round < rounds; ++round) {
    const Bytes bytes = qztest::Mutated(valid, random, 6);
    // The remainder of 43 gives 0 to 42, so the version lies between 200 and 242 and can differ
    // from the one the bytes were written for.
    const uint16_t version = static_cast<uint16_t>(200 + random() % 43);
    kQC_PropertyDialog read;
    try {
      load(bytes, version, [&read](LibraryV200Stream& s) { read.Serialize(s); });
      ++readWhole;
      CopyThroughClipboard([&read](LibraryV200Stream& s) { read.Serialize(s); });
      // What was read whole stores, reads back and stores the same.
      const Bytes stored = StoreRecord([&read](LibraryV200Stream& s) { read.Serialize(s); });
      kQC_PropertyDialog again;
      EXPECT_EQ(LoadRecord(stored, kCurrentVersion, [&again](LibraryV200Stream& s) { again.Serialize(s); }), 0u)
          << "round " << round;
      EXPECT_EQ(StoreRecord([&again](LibraryV200Stream& s) { again.Serialize(s); }), stored) << "round " << round;
    } catch (const BinaryStreamBaseFileError&) {
    } catch (const kQC_FileError&) {
    }
  }
  EXPECT_GT(readWhole, 0);
}

TEST_F(DialogStream, SurvivesMutatedInput) {
  kQC_PropertyDialog dialog;
  FillEveryType(dialog);
  const Bytes valid = Store(dialog);
  // A fixed seed gives the same random sequence on each run, so the round number in a failure
  // message leads to the same input again.
  ReadMutatedDescriptions(valid, 5000, 5102, [](const Bytes& bytes, uint16_t version, const auto& read) {
    LoadThroughClipboard(bytes, version, read);
  });
  // Fewer rounds through a file, whose text form has a 16-bit escape.
  ReadMutatedDescriptions(valid, 300, 5103, [](const Bytes& bytes, uint16_t version, const auto& read) {
    LoadRecord(bytes, version, read);
  });
}

TEST(ClipboardStream, DescriptionRoundTrips) {
  kQC_PropertyDialog dialog;
  FillEveryType(dialog);
  CopyThroughClipboard([&dialog](LibraryV200Stream& s) { dialog.Serialize(s); });
  kQC_PropertyDialog read;
  EXPECT_EQ(PasteThroughClipboard(kCurrentVersion, [&read](LibraryV200Stream& s) { read.Serialize(s); }), 0u);
  ASSERT_EQ(read.GetControls().GetCount(), dialog.GetControls().GetCount());
  EXPECT_STREQ(read.GetCaption().GetSafeString(), "Every control");
  EXPECT_EQ(read.GetControls().Get(0)->GetUniqueId(), 27);
}

// Through the clipboard the id is read at version 207, where a file of that version has none. The
// step for the edit record still applies: it has no bytes at 207, so maxLength is the default 15.
TEST(ClipboardStream, UniqueIdIsReadWhateverTheVersion) {
  const Bytes control = ControlAtVersion(207, 5, {}, true);
  kQC_DialogControl read;
  EXPECT_EQ(LoadThroughClipboard(control, 207, [&read](LibraryV200Stream& s) { read.Serialize(s); }), 0u);
  EXPECT_EQ(read.GetUniqueId(), 77);
  EXPECT_EQ(read.GetProperties<kQC_ControlDataStruct_Edit>()->maxLength, 15);
}

}  // namespace
