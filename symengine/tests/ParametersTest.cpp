// Instance parameters: bit fields, subscripts, identifiers and the stored record at
// every version gate.
#include <gtest/gtest.h>

#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "symengine/ResourcePlugItem.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/ParamName.h"
#include "testsupport/StreamRecords.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::LoadRecord;
using qztest::StoreRecord;

namespace {

// The returned pointer refers to the list's own entry, so tests can set further fields through it
// after the local item is gone.
ResourcePlugItem* AddParameter(ResourcePlugItemList& list, const char* name, uint16_t type, int16_t offset) {
  ResourcePlugItem item;
  item.name = name;
  item.dataType = type;
  item.offset = offset;
  return list.AddItemRetPtr(&item, nullptr);
}

// The field's own offset stays 0. Its place in the data comes from the parameter named by
// containerName, and the flag is what marks it as a bit field.
ResourcePlugItem* AddBitField(ResourcePlugItemList& list, const char* name, const char* container, uint8_t firstBit,
                              uint16_t bitCount) {
  ResourcePlugItem* field = AddParameter(list, name, kIecBitfield, 0);
  field->flags = ResourcePlugItem::kFlagBitField;
  field->containerName = container;
  field->firstBit = firstBit;
  field->bitCount = bitCount;
  return field;
}

}  // namespace

// One case runs in this order: read the field from the bytes in before, write value, then compare
// with after.
struct BitFieldCase {
  uint16_t containerType;
  uint8_t firstBit;
  uint16_t bitCount;
  unsigned char before[4];  // the container at offset 1
  uint32_t read;
  unsigned value;
  unsigned char after[4];
};

class BitFieldInContainer : public testing::TestWithParam<BitFieldCase> {};

// The container starts at offset 1 while the field's own offset is 0, so using the wrong offset
// would hit the leading guard byte. The final comparison covers all six bytes, including those
// behind a container shorter than four.
TEST_P(BitFieldInContainer, ReadsAndWritesOnlyItsBits) {
  const BitFieldCase& c = GetParam();
  ResourcePlugItemList list;
  AddParameter(list, "BOX", c.containerType, 1);
  const ResourcePlugItem* field = AddBitField(list, "FIELD", "BOX", c.firstBit, c.bitCount);
  unsigned char data[6] = {0x55, c.before[0], c.before[1], c.before[2], c.before[3], 0x55};
  EXPECT_EQ(c.read, field->GetResourceBitFieldValue(&list, data));
  EXPECT_EQ(0, field->SetResourceBitFieldValue(&list, data, c.value));
  const unsigned char expected[6] = {0x55, c.after[0], c.after[1], c.after[2], c.after[3], 0x55};
  EXPECT_EQ(0, std::memcmp(expected, data, sizeof data));
}

// In the first case bits 3 and 4 of 0xFF read as 3; writing 1 clears both and sets bit 3, giving
// 0xEF. In the second, the bytes 00 A0 form 0xA000, whose bits 12 to 15 are 10, and writing 5
// leaves 0x5000. The last case reaches the top bit of a double word.
INSTANTIATE_TEST_SUITE_P(
    Containers, BitFieldInContainer,
    testing::Values(BitFieldCase{kIecByte, 3, 2, {0xFF, 0x55, 0x55, 0x55}, 3, 1, {0xEF, 0x55, 0x55, 0x55}},
                    BitFieldCase{kIecWord, 12, 4, {0x00, 0xA0, 0x55, 0x55}, 10, 5, {0x00, 0x50, 0x55, 0x55}},
                    BitFieldCase{kIecBool, 0, 1, {0x01, 0x55, 0x55, 0x55}, 1, 0, {0x00, 0x55, 0x55, 0x55}},
                    BitFieldCase{kIecDword, 28, 4, {0, 0, 0, 0x70}, 7, 0xF, {0, 0, 0, 0xF0}}),
    [](const testing::TestParamInfo<BitFieldCase>& info) {
      // Test names may hold only letters, digits and underscores. The last bit is included, so
      // first bit 3 with count 2 gives Bits3To4.
      return "Type" + std::to_string(info.param.containerType) + "Bits" + std::to_string(info.param.firstBit) + "To" +
             std::to_string(info.param.firstBit + info.param.bitCount - 1);
    });

// One field names a container that is not in the list, the other a string. With all data bits set,
// a read that went ahead would not return 0 and a write of 0 would leave a trace.
TEST(BitField, MissingOrUnsuitableContainerReadsZeroAndWritesNothing) {
  ResourcePlugItemList list;
  AddParameter(list, "TEXT", kIecString, 0);
  const ResourcePlugItem* orphan = AddBitField(list, "A", "NONE", 0, 1);
  const ResourcePlugItem* inText = AddBitField(list, "B", "TEXT", 0, 1);
  unsigned char data[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0u, orphan->GetResourceBitFieldValue(&list, data));
  EXPECT_EQ(0u, inText->GetResourceBitFieldValue(&list, data));
  orphan->SetResourceBitFieldValue(&list, data, 0);
  inText->SetResourceBitFieldValue(&list, data, 0);
  EXPECT_EQ(0xFFFFFFFFu, DecodeLittleEndian<uint32_t>(data));
}

// A count of 200 at first bit 4 covers bits 4 to 11, so writing 0 clears the mask 0xFF0 and leaves
// 0xFFFFF00F.
TEST(BitField, BitCountAboveEightActsAsEightAndZeroAsOne) {
  ResourcePlugItemList list;
  AddParameter(list, "D", kIecDword, 0);
  const ResourcePlugItem* wide = AddBitField(list, "W", "D", 4, 200);
  const ResourcePlugItem* none = AddBitField(list, "Z", "D", 0, 0);
  unsigned char data[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0xFFu, wide->GetResourceBitFieldValue(&list, data));
  EXPECT_EQ(1u, none->GetResourceBitFieldValue(&list, data));
  wide->SetResourceBitFieldValue(&list, data, 0);
  EXPECT_EQ(0xFFFFF00Fu, DecodeLittleEndian<uint32_t>(data));
}

// The count is cut to its low byte before the limits of one and eight apply. 0x0102 therefore
// means two bits, where limiting first would give eight; 0x0100 becomes 0 and then acts as one.
// Clearing bits 4 and 5 leaves 0xFFFFFFCF.
TEST(BitField, OnlyTheLowByteOfTheBitCountCounts) {
  ResourcePlugItemList list;
  AddParameter(list, "D", kIecDword, 0);
  const ResourcePlugItem* two = AddBitField(list, "T", "D", 4, 0x0102);
  const ResourcePlugItem* one = AddBitField(list, "O", "D", 0, 0x0100);
  unsigned char data[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(3u, two->GetResourceBitFieldValue(&list, data));
  EXPECT_EQ(1u, one->GetResourceBitFieldValue(&list, data));
  two->SetResourceBitFieldValue(&list, data, 0);
  EXPECT_EQ(0xFFFFFFCFu, DecodeLittleEndian<uint32_t>(data));
}

// A first bit from a damaged file may lie past the container: no bits, no shift
// beyond the value's width.
TEST(BitField, FirstBitPastTheContainerReadsZeroAndWritesNothing) {
  ResourcePlugItemList list;
  AddParameter(list, "D", kIecDword, 0);
  AddParameter(list, "B", kIecByte, 4);
  const ResourcePlugItem* farOut = AddBitField(list, "F", "D", 200, 8);
  // A double word has bits 0 to 31, so 32 is the first one outside it, as 8 is for the byte below.
  const ResourcePlugItem* atEnd = AddBitField(list, "E", "D", 32, 1);
  const ResourcePlugItem* pastByte = AddBitField(list, "P", "B", 8, 1);
  // Bit 32 counted from the start would be the lowest bit of 0xA5, which is 1. Reading on into the
  // neighbouring byte would thus not give 0.
  unsigned char data[5] = {0x5A, 0x5A, 0x5A, 0x5A, 0xA5};
  for (const ResourcePlugItem* field : {farOut, atEnd, pastByte}) {
    EXPECT_EQ(0u, field->GetResourceBitFieldValue(&list, data));
    // The setter returns 0 here just as after a real write, so its result does not tell whether
    // bits changed.
    EXPECT_EQ(0, field->SetResourceBitFieldValue(&list, data, 0xFF));
  }
  EXPECT_EQ(0x5A5A5A5Au, DecodeLittleEndian<uint32_t>(data));
  EXPECT_EQ(0xA5, data[4]);
}

// Without the bit field flag, offset and type decide the access: one byte at 1 for the BOOL, two
// bytes at 2 for the INT, where 34 12 reads as 0x1234. Clearing the flag must leave both
// neighbours alone.
TEST(BitField, PlainParameterUsesItsOwnWidth) {
  ResourcePlugItemList list;
  const ResourcePlugItem* flag = AddParameter(list, "EN", kIecBool, 1);
  const ResourcePlugItem* count = AddParameter(list, "N", kIecInt, 2);
  unsigned char data[4] = {0xAA, 0x01, 0x34, 0x12};
  EXPECT_EQ(1u, flag->GetResourceBitFieldValue(&list, data));
  EXPECT_EQ(0x1234u, count->GetResourceBitFieldValue(&list, data));
  flag->SetResourceBitFieldValue(&list, data, 0);
  EXPECT_EQ(0xAA, data[0]);
  EXPECT_EQ(0x00, data[1]);
  EXPECT_EQ(0x1234u, DecodeLittleEndian<uint16_t>(data + 2));
}

TEST(BitField, RealFormsUseTheOwnOffset) {
  ResourcePlugItemList list;
  const ResourcePlugItem* gain = AddParameter(list, "G", kIecReal, 4);
  unsigned char data[8] = {};
  gain->SetResourceBitFieldValueReal32(&list, data, 1.5f);
  // 0x3FC00000 is the IEEE single precision pattern of 1.5, so the value is stored as a float and
  // not converted to an integer.
  EXPECT_EQ(0x3FC00000u, DecodeLittleEndian<uint32_t>(data + 4));
  EXPECT_FLOAT_EQ(1.5f, gain->GetResourceBitFieldValueReal32(&list, data));
}

TEST(Subscripts, ParseAndFormat) {
  ResourcePlugItem item;
  char text[32];
  EXPECT_EQ(1, item.SubscriptsFromString("[10][4]"));
  EXPECT_EQ(2, item.subscriptCount);
  EXPECT_EQ(10, item.subscripts[0]);
  EXPECT_EQ(4, item.subscripts[1]);
  EXPECT_STREQ("[10][4]", item.StringFromSubscripts(text));
  // Empty brackets count as a subscript of 0, and a number too large for 16 bits wraps instead of
  // being refused: 70000 - 65536 = 4464.
  EXPECT_EQ(1, item.SubscriptsFromString("[][70000]"));
  EXPECT_EQ(0, item.subscripts[0]);
  EXPECT_EQ(70000 % 65536, item.subscripts[1]);

  // These fail in turn on text after the bracket, a missing closing bracket, a missing opening
  // one, more than four subscripts and a character that is not a digit.
  const char* refused[] = {"[3]x", "[3", "3]", "[1][2][3][4][5]", "[12a]"};
  for (const char* bad : refused) {
    // Starting from 3 shows that a refusal resets the count and does not merely leave it
    // untouched.
    item.subscriptCount = 3;
    EXPECT_EQ(0, item.SubscriptsFromString(bad)) << bad;
    EXPECT_EQ(0, item.subscriptCount) << bad;
  }
  EXPECT_EQ(1, item.SubscriptsFromString(""));
  EXPECT_EQ(0, item.subscriptCount);
  EXPECT_STREQ("", item.StringFromSubscripts(text));
}

// Covers handing out identifiers, searching by name and identifier, and what an assigned copy
// takes over.
TEST(ParameterList, IdentifiersAndLookups) {
  ResourcePlugItemList list;
  EXPECT_EQ(0, list.PrenotateUniqueID());
  EXPECT_EQ(1, list.PrenotateUniqueID());
  EXPECT_EQ(2, list.PrenotateUniqueID());
  ResourcePlugItem* a = AddParameter(list, "A", kIecInt, 0);
  AddParameter(list, "a", kIecInt, 2);
  // Setting the byte does not make the item findable by that identifier in this list, as the
  // lookup below shows. Assigning the list to another one does, for the copy's entry.
  a->identifierByte = 9;
  EXPECT_EQ(a, list.SearchResourceItemByName("A"));
  EXPECT_EQ(nullptr, list.SearchResourceItemByName(nullptr));
  EXPECT_EQ(nullptr, list.pSearchItemByID(9));

  ResourcePlugItemList copy;
  copy = list;
  ASSERT_EQ(2, copy.GetCount());
  EXPECT_EQ(copy.Get(0), copy.pSearchItemByID(9));
  // The copy starts numbering at 0 although the source has already handed out three identifiers,
  // so the counter is not carried over.
  EXPECT_EQ(0, copy.PrenotateUniqueID());
}

// The fields set here get values other than their defaults, which is why inDialog and spareFlag
// are 0. A field dropped on either the storing or the loading side then shows up in the checks.
TEST(ParameterRecord, CurrentVersionRoundTripsEveryStoredField) {
  ResourcePlugItemList list;
  ResourcePlugItem* p = AddParameter(list, "ARR", kIecInt, 12);
  p->flags = 0x3;
  p->identifierByte = 5;
  const unsigned char value[] = {1, 2, 3};
  p->defaultValue.Set(value, 3);
  p->spareWord2 = -3;
  p->firstBit = 2;
  p->bitCount = 3;
  p->resourceBrowse = 1;
  p->spareWord3 = 0xBEEF;
  p->SubscriptsFromString("[2][3][4]");
  p->auxText3 = "three";
  p->auxText4 = "four";
  p->inNetlist = 1;
  p->inDialog = 0;
  p->spareFlag = 0;
  p->containerName = "BOX";
  const Bytes stored = StoreRecord([&](LibraryV200Stream& s) { list.Serialize(s); });

  ResourcePlugItemList back;
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(1, back.GetCount());
  const ResourcePlugItem* q = back.Get(0);
  EXPECT_EQ(0x3u, q->flags);
  EXPECT_EQ(5, q->identifierByte);
  // The test sets only identifierByte; identifier is filled from it on loading.
  EXPECT_EQ(5, q->identifier);
  EXPECT_TRUE(q->name == "ARR");
  EXPECT_EQ(kIecInt, q->dataType);
  EXPECT_EQ(3, q->defaultValue.GetSize());
  EXPECT_EQ(12, q->offset);
  EXPECT_EQ(-3, q->spareWord2);
  EXPECT_EQ(2, q->firstBit);
  EXPECT_EQ(3, q->bitCount);
  EXPECT_EQ(1, q->resourceBrowse);
  EXPECT_EQ(0xBEEF, q->spareWord3);
  EXPECT_EQ(3, q->subscriptCount);
  EXPECT_EQ(4, q->subscripts[2]);
  EXPECT_TRUE(q->auxText3 == "three");
  EXPECT_TRUE(q->auxText4 == "four");
  EXPECT_EQ(1, q->inNetlist);
  EXPECT_EQ(0, q->inDialog);
  EXPECT_EQ(0, q->spareFlag);
  EXPECT_TRUE(q->containerName == "BOX");
}

// A version-216 record: no flags, no identifier, a one-byte type, the resource
// browse flag and the third spare word, nothing later.
TEST(ParameterRecord, Version216TakesTheDefaultsOfLaterFields) {
  // The bytes are the count of one, name, one-byte type, default value, offset, browse flag and
  // spare word. The type becomes a word only from 218 on.
  const Bytes stored = ByteFixture().U16(1).Text("OLD").U8(kIecWord).Block({9, 9}).U16(6).U8(1).U16(0x4242).Get();
  ResourcePlugItemList back;
  EXPECT_EQ(0u, LoadRecord(stored, 216, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(1, back.GetCount());
  const ResourcePlugItem* q = back.Get(0);
  EXPECT_EQ(0u, q->flags);
  EXPECT_EQ(0, q->identifierByte);
  EXPECT_EQ(kIecWord, q->dataType);
  EXPECT_EQ(6, q->offset);
  EXPECT_EQ(1, q->resourceBrowse);
  EXPECT_EQ(0x4242, q->spareWord3);
  EXPECT_EQ(0, q->subscriptCount);
  // A text the record lacks stays null and does not become an empty string.
  EXPECT_EQ(nullptr, q->auxText3.GetBuffer());
  EXPECT_EQ(0, q->inNetlist);
  // These two default to 1, unlike the other numeric fields checked here.
  EXPECT_EQ(1, q->inDialog);
  EXPECT_EQ(1, q->spareFlag);
  EXPECT_EQ(nullptr, q->containerName.GetBuffer());
  EXPECT_EQ(0, q->spareWord2);
  EXPECT_EQ(0, q->firstBit);
  EXPECT_EQ(0, q->bitCount);
}

// A version-208 record lacks even the resource browse flag and the third spare word.
TEST(ParameterRecord, Version208HasNeitherBrowseFlagNorSpareWord) {
  // 208 is the last version before the browse flag arrives with 209, so the record ends with the
  // offset.
  const Bytes stored = ByteFixture().U16(1).Text("P").U8(kIecInt).Block({}).U16(2).Get();
  ResourcePlugItemList back;
  EXPECT_EQ(0u, LoadRecord(stored, 208, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(1, back.GetCount());
  EXPECT_EQ(0, back.Get(0)->resourceBrowse);
  EXPECT_EQ(0, back.Get(0)->spareWord3);
}

// A stored subscript count above four keeps four and consumes every stored word, so
// the next parameter is read in step.
TEST(ParameterRecord, StoredSubscriptCountAboveFourStaysInStep) {
  // Both records follow the full layout of version 242 and differ only in name and subscripts.
  ByteFixture f;
  f.U16(2);
  for (const char* name : {"WIDE", "NEXT"}) {
    f.U32(0).U8(0).Text(name).U16(kIecInt).Block({}).U16(0).U16(0).U8(0).U16(0).U8(0).U16(0);
    if (std::strcmp(name, "WIDE") == 0) {
      // Six words follow, of which 1 to 4 are kept. Words 5 and 6 must still be read, or their
      // four bytes would be taken for the start of the texts behind them.
      f.U8(6);
      for (uint16_t d = 1; d <= 6; ++d) f.U16(d);
    } else {
      f.U8(0);
    }
    f.Text(nullptr).Text(nullptr).U8(1).U8(1).U8(1).Text(nullptr);
  }
  ResourcePlugItemList back;
  EXPECT_EQ(0u, LoadRecord(f.Get(), 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(2, back.GetCount());
  EXPECT_EQ(4, back.Get(0)->subscriptCount);
  EXPECT_EQ(4, back.Get(0)->subscripts[3]);
  EXPECT_TRUE(back.Get(1)->name == "NEXT");
}
