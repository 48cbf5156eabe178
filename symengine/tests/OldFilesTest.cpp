// Hand-made library files of every older version: each field the file lacks takes
// its stated default, and the fields after it are read in step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/records/LittleEndian.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::WriteFileBytes;

namespace {

// The two header forms differ in size and in where the version stands: 100 bytes with the version
// at 64, or 344 bytes with it at 268. Both texts end well before that offset, and the zero fill
// terminates them.
void Header(ByteFixture& f, uint16_t v, bool v207) {
  const std::string text =
      v207 ? "Veltrona Tarvex Symbol Library V2.07\r\n\x1a$" : "Veltrona Tarvex Symbol Library V2.xx";
  Bytes header(v207 ? 100 : 344, 0);
  std::memcpy(header.data(), text.data(), text.size());
  EncodeLittleEndian(v, header.data() + (v207 ? 64 : 268));
  f.Raw(header);
}

// The fields add up to 20 bytes, the same number the first word states. No field depends on the
// version. The pin sits on edge 'L' at y 8, so its edge index is 8 / 8 = 1.
void PinRecord(ByteFixture& f) {
  f.U16(20).U8('I').U8(245).U8(1).U16(0).U8(0).U8(0).U32(0).U8('L').U16(1).U16(0).U16(8);
}

// Fields stand in file order, not in order of their gates: the text added in 236 comes before the
// type.
void DataStructEntry(ByteFixture& f, uint16_t v) {
  f.Text("m");
  if (v >= 236) f.Text("s2");
  // The type grew from one byte to two. A reader that took a word from an older file would swallow
  // the export flag after it and get 0x0106 instead of 6.
  if (v >= 217) {
    f.U16(0x0106);
  } else {
    f.U8(6);
  }
  f.U8(1);
  if (v >= 227) f.U8(1);
  if (v >= 228) f.U32(11);
  if (v >= 225) f.Text("t3");
  if (v >= 226) f.U8(4);
}

// Writes one parameter in the field order ResourcePlugItemList reads. Later additions sit among
// older fields, so one wrong gate shifts everything after it.
void Parameter(ByteFixture& f, uint16_t v) {
  if (v >= 234) f.U32(1);
  if (v >= 219) f.U8(3);
  f.Text("P1");
  if (v >= 218) {
    f.U16(0x0108);
  } else {
    f.U8(8);
  }
  f.Block({5}).U16(2);
  if (v >= 235) f.U16(0xFFFE);
  if (v >= 234) f.U8(1);
  // Versions 234 to 240 store the first bit above but no bit count, which must then load as 0.
  if (v >= 241) f.U16(3);
  if (v >= 209) f.U8(1);
  if (v >= 216) f.U16(0x77);
  // The count is followed by that many words, here 4 and 6.
  if (v >= 220) f.U8(2).U16(4).U16(6);
  if (v >= 219) f.Text("a3").Text("a4");
  if (v >= 226) f.U8(1);
  // This byte and the next are stored as 0 because their default is 1; a stored 1 would look the
  // same as a missing field.
  if (v >= 230) f.U8(0);
  if (v >= 233) f.U8(0);
  if (v >= 234) f.Text("C");
}

// Writes a whole symbol: header, texts, bitmap, one pin, drawing, dialog, one data structure entry
// and one parameter. Apart from the name, two symbols of the same version are identical.
void Symbol(ByteFixture& f, uint16_t v, const char* name) {
  if (v >= 237) f.U32(250);
  // This fixed part takes 20 bytes, as its first word says, and is present in every version.
  f.U16(20).U16(0).U16(0).U16(0).U16(5).U16(0x40).U8(0).U16(40).U16(32).U16(0).U8(1);
  // Filling all 32 bytes with one value lets the check on the last option byte show that the whole
  // array was read.
  if (v >= 222) f.U32(0x4).Raw(Bytes(32, 0x22));
  if (v >= 223) f.U16(9).Raw(Bytes(8, 0x33));
  f.Text(name);
  if (v >= 207) f.Text("BOARD");
  f.Text("__act");
  if (v >= 217) f.U8(0);
  // This byte from 218 lies between fields from 217. In a version 217 file the 4 follows the 0
  // directly.
  if (v >= 218) f.U8(3);
  if (v >= 217) f.U8(4).Text("dflt").U8(5).Text("dll").Text("fx");
  if (v >= 205) f.Text("descr");
  if (v >= 206) f.Text("P?");
  if (v >= 215) f.U16(7);
  if (v >= 203) f.Text("pic.bmp");
  f.Block({1, 2, 3});
  f.U16(1);
  PinRecord(f);
  f.Text("IN").Text("help").Block({});
  f.U16(1).U16(1).Block({7, 7});
  f.U32(0).U16(100).U16(50).Text(nullptr).Text("cap").U16(0);
  // 254 is the key under which ExpectSymbol looks up the entry.
  f.U16(1).U8(254).U16(1);
  DataStructEntry(f, v);
  f.U16(1);
  Parameter(f, v);
}

// Puts the header, library fields, one group and two symbols together. The second symbol can be
// read correctly only if the first was consumed to its last byte.
Bytes OldLibraryFile(uint16_t v, bool v207) {
  ByteFixture f;
  Header(f, v, v207);
  f.Text("OldLib");
  // The comparison is strict, so these texts start with 201 and a version 200 file has none of
  // them.
  if (v > 200) f.Text("desc").Text("author").Text("company").Text("9.9");
  if (v > 210) f.U32(0xABCD);
  f.U16(1).Text("G").U16(5);
  if (v > 216) f.U8(0);
  f.U16(2);
  Symbol(f, v, "S1");
  Symbol(f, v, "S2");
  return f.Get();
}

// Gives the value a test should expect: with gate 217, version 216 yields the fallback and 217 the
// stored value. Both values must deduce to the same T, hence the unsigned suffixes and the
// explicit const char* where the fallback is nullptr.
template <class T>
T Gated(uint16_t v, uint16_t gate, T stored, T fallback) {
  return v >= gate ? stored : fallback;
}

void ExpectLibrary(const LibraryV200& library, uint16_t v) {
  EXPECT_STREQ("OldLib", library.GetName());
  // The string index does not follow the file order: the author is stored before the company but
  // has index 3, the company 2.
  EXPECT_STREQ(v > 200 ? "author" : "Your name here", library.GetString(3));
  EXPECT_STREQ(v > 200 ? "company" : "Your company here", library.GetString(2));
  EXPECT_EQ(v > 210 ? 0xABCD : 0, library.GetAuthoringCode());
  ASSERT_EQ(1, library.GetNumberOfGroups());
  EXPECT_EQ(5, library.GetGroup(0)->GetCode());
  EXPECT_EQ(v > 216 ? 0 : 1, library.GetGroup(0)->GetFlag());
  ASSERT_EQ(2, library.GetNumberOfSymbols());
  EXPECT_STREQ("S2", library.GetSymbolPtr(1)->GetName());
}

// In each Gated pair the stored value differs from the fallback, so neither a skipped field nor a
// wrongly read one can pass unnoticed.
void ExpectSymbol(SymbolV200& s, uint16_t v) {
  EXPECT_EQ(Gated(v, 237, 250u, 200u), s.GetSymbolVersion());
  EXPECT_EQ(0x40, int(s.GetHeader().typeFlags));
  EXPECT_EQ(32, s.GetPureYSize());
  EXPECT_EQ(Gated(v, 222, 4u, 0u), s.GetExtendedTypeMask());
  EXPECT_EQ(Gated(v, 222, 0x22, 0), s.GetOptions()[31]);
  EXPECT_EQ(Gated(v, 223, 9, 0), s.GetGlobalDataType());
  EXPECT_EQ(Gated(v, 223, 0x33, 0), s.GetOptions2()[7]);
  // EXPECT_STREQ tells a null pointer from an empty string, so a missing text must load as null.
  EXPECT_STREQ(Gated<const char*>(v, 207, "BOARD", nullptr), s.GetEnabledFor());
  EXPECT_STREQ("__act", s.GetActionFx());
  EXPECT_EQ(Gated(v, 217, 0, 1), s.GetBarVisible());
  EXPECT_EQ(Gated(v, 218, 3, 0), s.GetDlgSrc());
  EXPECT_EQ(Gated(v, 217, 4, 0), s.GetOptionByteA());
  EXPECT_EQ(Gated(v, 217, 5, 0), s.GetOptionByteB());
  EXPECT_STREQ(Gated<const char*>(v, 217, "dflt", nullptr), s.GetDefaultDlg());
  EXPECT_STREQ(Gated<const char*>(v, 217, "fx", nullptr), s.GetDlgDLLFxName());
  EXPECT_STREQ(Gated<const char*>(v, 205, "descr", nullptr), s.GetDescp());
  EXPECT_STREQ(Gated<const char*>(v, 206, "P?", nullptr), s.GetPrefix());
  EXPECT_EQ(Gated(v, 215, 7, 0), s.GetSectionEnable());
  EXPECT_STREQ(Gated<const char*>(v, 203, "pic.bmp", nullptr), s.GetBitmap()->GetFileName());
  EXPECT_EQ(3, s.GetBitmap()->GetBitmapData().GetSize());
  ASSERT_EQ(1, s.GetPlugList()->GetCount());
  EXPECT_STREQ("help", s.GetPlugList()->Get(0)->GetHelpText());
  EXPECT_EQ(7, s.GetDrawingInfo(0, 0)[1]);
  EXPECT_STREQ("cap", s.GetPropertyDialog()->GetCaption().GetBuffer());

  const DataStructItemList* list = s.GetLanguagePertinentDataStructure(254);
  ASSERT_NE(nullptr, list);
  const DataStructItem& e = *list->Get(0);
  EXPECT_STREQ(Gated<const char*>(v, 236, "s2", nullptr), e.secondText.GetBuffer());
  EXPECT_EQ(Gated(v, 217, 0x0106, 6), e.dataType);
  EXPECT_EQ(1, e.exportFlag);
  EXPECT_EQ(Gated(v, 227, 1, 0), e.generationFlag);
  EXPECT_EQ(Gated(v, 228, 11u, 0u), e.value);
  EXPECT_STREQ(Gated<const char*>(v, 225, "t3", nullptr), e.thirdText.GetBuffer());
  EXPECT_EQ(Gated(v, 226, 4, 0), e.byte4);

  ASSERT_EQ(1, s.GetResourcePlugItemList()->GetCount());
  const ResourcePlugItem& p = *s.GetResourcePlugItemList()->Get(0);
  EXPECT_EQ(Gated(v, 234, 1u, 0u), p.flags);
  EXPECT_EQ(Gated(v, 219, 3, 0), p.identifierByte);
  EXPECT_STREQ("P1", p.name.GetBuffer());
  EXPECT_EQ(Gated(v, 218, 0x0108, 8), p.dataType);
  EXPECT_EQ(1, p.defaultValue.GetSize());
  EXPECT_EQ(2, p.offset);
  // The stored word 0xFFFE comes back as -2 because the field is signed.
  EXPECT_EQ(Gated(v, 235, -2, 0), p.spareWord2);
  EXPECT_EQ(Gated(v, 234, 1, 0), p.firstBit);
  EXPECT_EQ(Gated(v, 241, 3, 0), p.bitCount);
  EXPECT_EQ(Gated(v, 209, 1, 0), p.resourceBrowse);
  EXPECT_EQ(Gated(v, 216, 0x77, 0), p.spareWord3);
  EXPECT_EQ(Gated(v, 220, 2, 0), p.subscriptCount);
  EXPECT_EQ(Gated(v, 220, 6, 0), p.subscripts[1]);
  EXPECT_STREQ(Gated<const char*>(v, 219, "a4", nullptr), p.auxText4.GetBuffer());
  EXPECT_EQ(Gated(v, 226, 1, 0), p.inNetlist);
  EXPECT_EQ(Gated(v, 230, 0, 1), p.inDialog);
  EXPECT_EQ(Gated(v, 233, 0, 1), p.spareFlag);
  EXPECT_STREQ(Gated<const char*>(v, 234, "C", nullptr), p.containerName.GetBuffer());
}

}  // namespace

TEST(OldLibraryFiles, EveryVersionReadsWithTheDefaultsOfTheFieldsItLacks) {
  qztest::TempFile file{"library.slx"};
  // At 200 no gate is open and at 242 all are, so the loop passes both sides of each one.
  for (uint16_t v = 200; v <= 242; ++v) {
    SCOPED_TRACE(v);
    WriteFileBytes(file.path(), OldLibraryFile(v, false));
    // A new library for each version keeps values of the previous pass from standing in for
    // defaults.
    LibraryV200 library;
    ASSERT_EQ(0, library.LoadSingleV200(file.c_str()));
    ExpectLibrary(library, v);
    ExpectSymbol(*library.GetSymbolPtr(0), v);
    ExpectSymbol(*library.GetSymbolPtr(1), v);
  }
}

// Version 207 lies above the gate for the description texts but below the one for the authoring
// code, which therefore stays 0.
TEST(OldLibraryFiles, V207FileWithItsShortHeader) {
  qztest::TempFile file{"library.slx"};
  WriteFileBytes(file.path(), OldLibraryFile(207, true));
  LibraryV200 library;
  ASSERT_EQ(0, library.Load(file.c_str(), 0, 0));
  ExpectLibrary(library, 207);
  EXPECT_STREQ("desc", library.GetString(1));
  EXPECT_EQ(0, library.GetAuthoringCode());
  ExpectSymbol(*library.GetSymbolPtr(1), 207);
}

TEST(OldLibraryFiles, V207MarkerDecidesTheHeaderWhateverTheVersion) {
  qztest::TempFile file{"library.slx"};
  // The newest field set goes behind the short header. It loads only if the text at the start, and
  // not the version number, selects the header size.
  Bytes bytes = OldLibraryFile(242, true);
  WriteFileBytes(file.path(), bytes);
  LibraryV200 library;
  ASSERT_EQ(0, library.LoadSingleV200(file.c_str()));
  ExpectSymbol(*library.GetSymbolPtr(0), 242);
}
