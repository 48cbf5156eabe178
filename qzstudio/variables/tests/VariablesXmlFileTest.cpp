// The variables table files: the XML round trip, the text layouts, the import from
// older diagram files, and mutated files of each.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "qzstudio/variables/VariablesTextLine.h"
#include "qzstudio/variables/VariablesXmlFile.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fields not passed keep their defaults, so tests set only what they compare.
AliasVariable Variable(const char* tag, const char* address, uint16_t type) {
  AliasVariable v;
  v.tagName = tag;
  v.address = address;
  v.dataType = type;
  return v;
}

TEST(VariablesXml, ExportImportKeepsTheFieldsAndTheOrder) {
  AliasVariableList list;
  AliasVariable a = Variable("Pump", "%MW1000", kIecWord);
  a.resourceName = "IO1";
  a.inputAddress = "%IX0.0";
  a.outputAddress = "%QX80.0";
  // Decimal 3758096675, above the signed 32-bit range, so a signed conversion on either side would
  // show up.
  a.flags = 0xE0000123;
  // Angle brackets, ampersand and quotes must be escaped on writing and restored on reading.
  a.description = "a <quoted> & \"odd\" comment";
  a.pin.name = "P1-1";
  a.pin.id = 2;
  a.pin.bytes[0] = 5;
  a.pin.bytes[1] = 1;
  a.pin.bytes[2] = 1;
  // Too large for a byte: a field cut to 8 bits would come back as 44.
  a.pin.word = 300;
  a.lockMask = 3;
  list.AddItem(&a, 1);
  AliasVariable b = Variable("Valve", "%MX1000.3", kIecBool);
  list.AddItem(&b, 1);
  qztest::TempFile file("vars.xml");
  VariablesXmlFile xml;
  uint32_t count = 0;
  ASSERT_EQ(xml.Export(kQC_String(file.c_str()), &count, list), 1);
  EXPECT_EQ(count, 2u);
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_NE(text.find("<var_1 ordinal=\"0\""), std::string::npos);
  EXPECT_NE(text.find("<var_2 ordinal=\"1\""), std::string::npos);

  AliasVariableList back;
  AliasVariable kept = Variable("Kept", "%MW1", kIecWord);
  back.AddItem(&kept, 1);  // the import appends
  ASSERT_EQ(xml.Import(&count, kQC_String(file.c_str()), back), 1);
  EXPECT_EQ(count, 2u);
  // The kept variable stays at index 0, so Pump is at 1 and Valve at 2.
  ASSERT_EQ(back.GetCount(), 3);
  const AliasVariable& r = *back.Get(1);
  EXPECT_STREQ(r.tagName.GetSafeString(), "Pump");
  EXPECT_STREQ(r.resourceName.GetSafeString(), "IO1");
  EXPECT_STREQ(r.outputAddress.GetSafeString(), "%QX80.0");
  EXPECT_EQ(r.flags, 0xE0000123u);
  EXPECT_STREQ(r.description.GetSafeString(), a.description.GetSafeString());
  EXPECT_STREQ(r.pin.name.GetSafeString(), "P1-1");
  EXPECT_EQ(r.pin.word, 300);
  EXPECT_EQ(r.lockMask, 3);
  EXPECT_STREQ(back.Get(2)->tagName.GetSafeString(), "Valve");
  EXPECT_EQ(back.Get(2)->dataType, kIecBool);
}

struct LineCase {
  TextLayout layout;
  const char* line;
  const char* tag;  // null: the line is skipped
  const char* address;
  const char* comment;
};

TEST(VariablesText, LinesOfBothLayouts) {
  // 33 characters with the %MW prefix, well over the limit of 20.
  const std::string longAddress = "%MW" + std::string(30, '1');
  // Layout A is tag, address, comment, with comma, semicolon or colon between them and optional
  // quotes. Its refused rows have an open quote, a leading digit, a double underscore, no digits
  // after %MW, an unknown area letter and the long address. Layout B puts a number first, the tag
  // second, the address fourth and the comment sixth; a blank before the comma after the address,
  // or inside the fifth field, loses the comment but keeps the variable.
  const LineCase cases[] = {
      {TextLayout::A, "\"Pump\",\"%MW1000\",\"the pump\"", "Pump", "%MW1000", "the pump"},
      {TextLayout::A, "  Pump ; %MX1000.3:note", "Pump", "%MX1000.3", "note"},
      {TextLayout::A, "Pump,%MW1000 ,kept", "Pump", "%MW1000", "kept"},
      {TextLayout::A, "\"Pump,%MW1000", nullptr, nullptr, nullptr},
      {TextLayout::A, "1Pump,%MW1000", nullptr, nullptr, nullptr},
      {TextLayout::A, "Pu__mp,%MW1000", nullptr, nullptr, nullptr},
      {TextLayout::A, "Pump,%MW", nullptr, nullptr, nullptr},
      {TextLayout::A, "Pump,%ZW1000", nullptr, nullptr, nullptr},
      {TextLayout::A, nullptr, nullptr, nullptr, nullptr},  // an address over 20 characters
      {TextLayout::B, "12,Pump,Motor,%MD1002", "Pump", "%MD1002", ""},
      {TextLayout::B, "\"12\",\"Pump\",\"Motor\",\"%MW1000\",\"Third\",\"c\"", "Pump", "%MW1000", "c"},
      {TextLayout::B, "12,Pump,Motor,%MW1000,,a comment", "Pump", "%MW1000", "a comment"},
      {TextLayout::B, "12,Pump,Motor,%MW1000   ", "Pump", "%MW1000", ""},
      {TextLayout::B, "12,Pump,Motor,%MW1000 ,x", "Pump", "%MW1000", ""},
      {TextLayout::B, "12,Pump,Motor,%MW1000,Output Pin,lost", "Pump", "%MW1000", ""},
      {TextLayout::B, "Pump,Motor,%MW1000", nullptr, nullptr, nullptr},
      {TextLayout::B, "1234567890,Pump,Motor,%MW1000", nullptr, nullptr, nullptr},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const LineCase& c = cases[i];
    // A null line stands for the row whose text is built at run time from longAddress.
    const std::string line = c.line ? c.line : "Pump," + longAddress;
    AliasVariable v;
    const bool ok = ParseVariableLine(line, c.layout, v);
    EXPECT_EQ(ok, c.tag != nullptr) << line.substr(0, 60);
    // Refused rows hold null expectations, so there is nothing to compare field by field.
    if (!ok || !c.tag) continue;
    EXPECT_STREQ(v.tagName.GetSafeString(), c.tag) << line;
    EXPECT_STREQ(v.address.GetSafeString(), c.address) << line;
    EXPECT_STREQ(v.description.GetSafeString(), c.comment) << line;
  }
}

TEST(VariablesText, LongLinesAreReadInPiecesOf510) {
  // The text before the comment has 13 characters, so the first line has 613: a piece of 510 and a
  // rest of 103.
  const std::string text = "Pump,%MW1000," + std::string(600, 'c') + "\r\nValve,%MW2";
  const std::vector<std::string_view> lines = SplitTextLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 510u);
  EXPECT_EQ(lines[1], std::string(103, 'c'));
  EXPECT_EQ(lines[2], "Valve,%MW2") << "a last line without a line end";
  AliasVariable v;
  ASSERT_TRUE(ParseVariableLine(lines[0], TextLayout::A, v));
  // 510 - 13 = 497 characters of the comment fit in the first piece.
  EXPECT_EQ(v.description.GetStrLength(), 497);
  // The rest has no separator or address, so it is refused as a line and the tail of a long
  // comment is dropped.
  EXPECT_FALSE(ParseVariableLine(lines[1], TextLayout::A, v));
}

TEST(VariablesText, TheFirstLineChoosesTheLayout) {
  EXPECT_EQ(TextLayoutOf("\"Pump\",%MW1000"), TextLayout::A);
  // Leading blanks are passed over, and a digit does not make the field a number: 12Pump gives A,
  // 12 alone gives B.
  EXPECT_EQ(TextLayoutOf("  \"12Pump\",%MW1000"), TextLayout::A);
  EXPECT_EQ(TextLayoutOf("\"12\",Pump,Motor,%MW1000"), TextLayout::B);
  EXPECT_EQ(TextLayoutOf("12,Pump,Motor,%MW1000"), TextLayout::B);
  // An unquoted first field gives B even when it is a tag, although B lines must start with a
  // number.
  EXPECT_EQ(TextLayoutOf("Pump,%MW1000"), TextLayout::B);

  qztest::TempFile file("vars.txt");
  // The first line selects B for the whole file, so the blank line and the A-style third line are
  // skipped and two of four lines count.
  qztest::WriteWholeFile(file.path(), "1,A,M,%MW1000\r\n\r\nB,%MW1001\n2,C,M,%MX1002.1\n");
  AliasVariableList list;
  uint32_t count = 0;
  ASSERT_EQ(VariablesXmlFile().ImportText(&count, kQC_String(file.c_str()), list), 1);
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(list.GetCount(), 2);
  // The text has no type column; a bit address such as %MX1002.1 makes the variable a bool.
  EXPECT_EQ(list.Get(1)->dataType, kIecBool);
  EXPECT_EQ(VariablesXmlFile().ImportText(&count, kQC_String("/nonexistent/vars.txt"), list), 0);
}

// An older single-sheet diagram file: a 66-byte header with the version at 64, then
// somewhere the variables chunk marker and its body.
Bytes SheetFile(const std::string& path, uint16_t version, bool withChunk) {
  kQC_Stream s;
  s.Open(path.c_str(), kQC_Stream::kWrite);
  uint8_t header[66] = {};
  // Low byte first, the order in which the import puts the version together.
  header[64] = static_cast<uint8_t>(version);
  header[65] = static_cast<uint8_t>(version >> 8);
  s.WriteExact(header, sizeof header);
  // Another chunk comes first, so the variables marker has to be searched for and is not at a
  // fixed offset.
  s.PutString(kQC_String("@@CHUNK@@FBD_OBJECTS_START@@"));
  if (withChunk) {
    s.PutString(kQC_String("@@CHUNK@@VARIABLES@@"));
    s.WriteWord(0x564C);
    s.WriteWord(5);
    s.Put32(2u);
    // The second record has no tag: it counts among the two stated above, but the reader drops it.
    for (const char* tag : {"Start", ""}) {
      s.PutString(kQC_String(tag)).PutString(kQC_String("IO")).PutString(kQC_String("%MW1000"));
      // Input and output addresses exist from version 318 on; a reader that expected them earlier
      // would lose its place in the record.
      if (version >= 318) s.PutString(kQC_String("%IX0.0")).PutString(kQC_String("%QX80.0"));
      // Only the first of the four bytes is the type. The nines would show up in dataType if the
      // reader took more.
      const uint8_t type[4] = {kIecWord, 9, 9, 9};
      s.WriteExact(type, 4);
      // One extra byte in version 320 exactly, hence the equality and not a lower bound.
      if (version == 320) s.WriteByte(9);
      s.PutString(kQC_String("note"));
      // From version 307 on, a pin name and seven more bytes follow the comment.
      if (version >= 307) {
        s.PutString(kQC_String("P1"));
        const uint8_t skip[7] = {};
        s.WriteExact(skip, 7);
      }
      s.WriteByte(0);
    }
  }
  s.Close();
  return qztest::ReadFileBytes(path);
}

TEST(VariablesSheetImport, RecordLayoutsByFileVersion) {
  qztest::TempFile file("old.fbd");
  // 300 has none of the optional parts, 307 and 318 are the first versions with theirs, and 320
  // adds the single byte.
  for (uint16_t version : {300, 307, 318, 320}) {
    SheetFile(file.path(), version, true);
    AliasVariableList list;
    uint32_t count = 0;
    ASSERT_EQ(VariablesXmlFile().ImportFromSheetFile(&count, kQC_String(file.c_str()), list), 1) << version;
    // The count is that of the records in the chunk, 2, while the list gets only the one with a
    // tag.
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(list.GetCount(), 1) << version;  // the unnamed one is dropped
    EXPECT_STREQ(list.Get(0)->tagName.GetSafeString(), "Start");
    EXPECT_EQ(list.Get(0)->dataType, kIecWord);
    EXPECT_STREQ(list.Get(0)->description.GetSafeString(), "note");
    EXPECT_STREQ(list.Get(0)->outputAddress.GetSafeString(), version >= 318 ? "%QX80.0" : "");
  }
  // The same header without the variables chunk: the import must return 0 and leave the list below
  // as it was.
  SheetFile(file.path(), 320, false);
  AliasVariableList kept;
  AliasVariable k = Variable("Kept", "%MW1", kIecWord);
  kept.AddItem(&k, 1);
  uint32_t count = 0;
  EXPECT_EQ(VariablesXmlFile().ImportFromSheetFile(&count, kQC_String(file.c_str()), kept), 0);
  EXPECT_EQ(kept.GetCount(), 1);
}

// Every reader of the three forms takes mutated files: a result, never a fault; a
// diagram file that fails leaves the list as it was.
TEST(VariablesFiles, MutatedFilesOfEveryForm) {
  qztest::TempFile sheet("old.fbd"), xmlFile("vars.xml"), text("vars.txt");
  const Bytes goodSheet = SheetFile(sheet.path(), 320, true);
  AliasVariableList list;
  AliasVariable a = Variable("Pump", "%MW1000", kIecWord);
  a.description = "c";
  list.AddItem(&a, 1);
  // The same variable twice gives the XML two elements, so mutations can also hit the numbering.
  list.AddItem(&a, 1);
  uint32_t count = 0;
  VariablesXmlFile files;
  ASSERT_EQ(files.Export(kQC_String(xmlFile.c_str()), &count, list), 1);
  const Bytes goodXml = qztest::ReadFileBytes(xmlFile.path());
  // The quoted first field selects layout A; the second line uses the other separators.
  const std::string goodTextString = "\"Pump\",\"%MW1000\",\"c\"\n\"Valve\";%MX1000.1:x\n";
  const Bytes goodText(goodTextString.begin(), goodTextString.end());
  // A fixed seed gives the same sequence of mutations in each run, so a failure can be repeated.
  std::mt19937 rng(3412);
  for (int round = 0; round < 300; ++round) {
    // Each round starts from the good bytes, so damage does not build up from round to round.
    qztest::WriteFileBytes(sheet.path(), qztest::Mutated(goodSheet, rng));
    AliasVariableList fromSheet;
    AliasVariable k = Variable("Kept", "%MW1", kIecWord);
    fromSheet.AddItem(&k, 1);
    // Only failure is checked, because a mutated file that still reads replaces the list with
    // whatever it holds.
    if (files.ImportFromSheetFile(&count, kQC_String(sheet.c_str()), fromSheet) == 0) {
      EXPECT_EQ(fromSheet.GetCount(), 1);
    }
    qztest::WriteFileBytes(xmlFile.path(), qztest::Mutated(goodXml, rng));
    AliasVariableList fromXml;
    if (files.Import(&count, kQC_String(xmlFile.c_str()), fromXml) == 1) {
      // Import may refuse the file, but when it returns 1 the count must match what went into the
      // fresh list.
      EXPECT_EQ(static_cast<uint32_t>(fromXml.GetCount()), count);
    }
    qztest::WriteFileBytes(text.path(), qztest::Mutated(goodText, rng));
    AliasVariableList fromText;
    // Damaged lines are skipped and only an unreadable file gives 0, so the result is 1 in each
    // round.
    EXPECT_EQ(files.ImportText(&count, kQC_String(text.c_str()), fromText), 1);
    EXPECT_LE(count, 2u);
  }
}

}  // namespace
