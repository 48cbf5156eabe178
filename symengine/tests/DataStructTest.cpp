// Data structures per language, their stored records, and the text records.
#include <gtest/gtest.h>

#include <cstring>

#include "symengine/DataStructItem.h"
#include "symengine/TextRecords.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/StreamRecords.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::LoadRecord;
using qztest::StoreRecord;

namespace {

// One container with one list of language `language` holding one entry "M".
Bytes OneEntryContainer(uint8_t language, const std::function<void(ByteFixture&)>& entry) {
  // The list count, language and entry count are 16, 8 and 16 bits wide; the callback then writes
  // only the entry's own fields, which are the part that varies by version.
  ByteFixture f;
  f.U16(1).U8(language).U16(1);
  entry(f);
  return f.Get();
}

}  // namespace

TEST(DataStructRecord, RoundTripAtCurrentVersion) {
  DataStructContainer container;
  for (uint8_t language : {uint8_t{250}, uint8_t{254}}) {
    DataStructItemList list;
    list.SetLanguage(language);
    DataStructItem item;
    item.word0 = 77;
    item.byte4 = 4;
    item.name = "member";
    item.secondText = "second";
    item.dataType = 0x1234;
    item.exportFlag = 1;
    item.generationFlag = 1;
    item.value = 0xCAFEBABE;
    item.thirdText = "third";
    // Item and list are locals of the loop body, yet the container is stored after the loop, so
    // what it holds must not refer to them.
    list.AddItem(&item, 1);
    container.AddItem(&list, 1);
  }
  const Bytes stored = StoreRecord([&](LibraryV200Stream& s) { container.Serialize(s); });
  DataStructContainer back;
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(2, back.GetCount());
  const DataStructItemList* list = back.FindLanguage(254);
  ASSERT_NE(nullptr, list);
  // FindLanguage hands out the container's own list: language 254 was added second, so it is the
  // list at index 1.
  EXPECT_EQ(back.Get(1), list);
  const DataStructItem* e = list->Get(0);
  // The entry went in with 77, but word0 is not carried by the stored record, so a loaded entry
  // has 0 here.
  EXPECT_EQ(0u, e->word0);
  EXPECT_EQ(4, e->byte4);
  EXPECT_TRUE(e->name == "member");
  EXPECT_TRUE(e->secondText == "second");
  EXPECT_EQ(0x1234, e->dataType);
  EXPECT_EQ(1, e->exportFlag);
  EXPECT_EQ(1, e->generationFlag);
  EXPECT_EQ(0xCAFEBABEu, e->value);
  EXPECT_TRUE(e->thirdText == "third");
  EXPECT_EQ(nullptr, back.FindLanguage(1));
  EXPECT_EQ(1, back.GetSize());
}

TEST(DataStructRecord, TypeWidthAndSecondTextFollowTheirGates) {
  struct Case {
    uint16_t version;
    bool wideType;
    bool secondText;
  };
  // 216 and 217 lie on either side of the step where the type grows from one byte to two; 236 has
  // the longest entry of the three.
  for (const Case c : {Case{216, false, false}, Case{217, true, false}, Case{236, true, true}}) {
    const Bytes stored = OneEntryContainer(250, [&](ByteFixture& f) {
      f.Text("M");
      if (c.secondText) f.Text("S");
      if (c.wideType) {
        f.U16(0x0102);
      } else {
        f.U8(0x02);
      }
      // Field order is not version order: the 32-bit value (from 228) is stored before the text
      // that exists from 225, and the byte from 226 comes last. At 216 and 217 the entry ends with
      // this flag. A reader that consumes bytes for an absent field shifts whatever follows.
      f.U8(1);
      if (c.version >= 227) f.U8(1);
      if (c.version >= 228) f.U32(5);
      if (c.version >= 225) f.Text("T");
      if (c.version >= 226) f.U8(4);
    });
    DataStructContainer back;
    EXPECT_EQ(0u, LoadRecord(stored, c.version, [&](LibraryV200Stream& s) { back.Serialize(s); })) << c.version;
    const DataStructItem* e = back.FindLanguage(250)->Get(0);
    EXPECT_EQ(c.wideType ? 0x0102 : 0x02, e->dataType) << c.version;
    EXPECT_EQ(c.secondText, e->secondText == "S") << c.version;
    EXPECT_EQ(c.version >= 227 ? 1 : 0, e->generationFlag) << c.version;
    EXPECT_EQ(c.version >= 228 ? 5u : 0u, e->value) << c.version;
  }
}

TEST(DataStructContainer, RemovingAListDestroysItsEntries) {
  DataStructContainer container;
  DataStructItemList list;
  DataStructItem item;
  item.name = "x";
  list.AddItem(&item, 1);
  container.AddItem(&list, 1);
  // The local list and item are destroyed when the test ends, so Remove must release just what the
  // container holds itself.
  container.Remove(0);
  EXPECT_EQ(0, container.GetCount());
}

TEST(TextRecords, DefaultsAndCopies) {
  tagFONTDESCRIPTOR font;
  // The filler makes a field that Default forgets show up as 0x5A bytes instead of a chance zero.
  std::memset(&font, 0x5A, sizeof font);
  FONTDESCRIPTOR_Default(&font);
  EXPECT_EQ(44, font.size);
  EXPECT_STREQ("Arial", font.face);
  EXPECT_EQ(0u, font.style);
  EXPECT_EQ(12, font.height);

  tagFONTDESCRIPTOR wild;
  std::memset(&wild, 'A', sizeof wild);  // a face name without its terminator
  wild.style = tagFONTDESCRIPTOR::kBold;
  wild.height = -20;
  FONTDESCRIPTOR_Copy(&font, &wild);
  // The source's size is filler, so 44 shows that Copy does not take the size over. The face is
  // cut to 33 characters because the last of its 34 bytes must be the terminator.
  EXPECT_EQ(44, font.size);
  EXPECT_EQ(33u, std::strlen(font.face));
  EXPECT_EQ(tagFONTDESCRIPTOR::kBold, font.style);
  EXPECT_EQ(-20, font.height);

  tagTEXTATTRIBUTES attributes;
  std::memset(&attributes, 0x77, sizeof attributes);
  TEXTATTRIBUTES_Default(&attributes);
  EXPECT_EQ(24, attributes.size);
  EXPECT_EQ(1, attributes.anchor);
  EXPECT_EQ(0u, attributes.colour);
  EXPECT_EQ(0, attributes.alignment);
  // Default leaves these reserved bytes as they were. Copy does the same below: reserved20 keeps
  // 0x77 although the source holds 0x11.
  EXPECT_EQ(0x77, attributes.reserved13[0]);

  tagTEXTATTRIBUTES source;
  std::memset(&source, 0x11, sizeof source);
  source.alignment = 2;
  TEXTATTRIBUTES_Copy(&attributes, &source);
  EXPECT_EQ(24, attributes.size);
  EXPECT_EQ(2, attributes.alignment);
  EXPECT_EQ(0x11111111u, attributes.word16);
  EXPECT_EQ(0x77, attributes.reserved20[1]);
}

TEST(TextRecords, StoredLayoutIsLittleEndianAtFixedOffsets) {
  tagFONTDESCRIPTOR font;
  FONTDESCRIPTOR_Default(&font);
  font.height = 0x01020304;
  unsigned char bytes[tagFONTDESCRIPTOR::kSize];
  font.Store(bytes);
  EXPECT_EQ(44, bytes[0]);
  EXPECT_EQ('A', bytes[2]);
  EXPECT_EQ(0x04, bytes[40]);
  EXPECT_EQ(0x01, bytes[43]);
  bytes[35] = 'x';  // no terminator within the field
  tagFONTDESCRIPTOR back;
  back.Load(bytes);
  EXPECT_EQ(0x01020304, back.height);
  // The stored face takes offsets 2 to 35, so the 'x' lands on index 33, where Load must put the
  // terminator.
  EXPECT_EQ('\0', back.face[33]);

  tagTEXTATTRIBUTES attributes;
  TEXTATTRIBUTES_Default(&attributes);
  attributes.colour = 0x00112233;
  attributes.alignment = 1;
  unsigned char abytes[tagTEXTATTRIBUTES::kSize] = {};
  attributes.Store(abytes);
  EXPECT_EQ(0x33, abytes[4]);
  EXPECT_EQ(1, abytes[22]);
  tagTEXTATTRIBUTES aback;
  aback.Load(abytes);
  EXPECT_EQ(0x00112233u, aback.colour);
}
