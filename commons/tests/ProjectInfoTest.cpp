/*
 * Checks the two stored forms of ProjectInfoRecord: an XML file written by Save and read by Load,
 * and a fixed-size binary block handled by Encode and Decode. The two forms carry different
 * fields: the file leaves out the program marker, while the block leaves out the texts, build
 * number and project version. The tests compare round trips, feed in partial or damaged input, and
 * check which fields are reset when the input does not supply them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "XmlTestSupport.h"
#include "commons/xml/ProjectInfo.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The values are chosen to strain the file format: a byte above 0x7F in the author, markup
// characters in the notes, and a compile time with its top bit set, which a signed conversion
// would spoil. The program marker keeps its default.
ProjectInfoRecord Sample() {
  ProjectInfoRecord r;
  r.crc = 0xAB;
  std::strcpy(r.projectName, "Project");
  std::strcpy(r.author, "Author \xE9");
  std::strcpy(r.notes, "Notes & <more>");
  r.buildNumber = 1;
  r.projectVersion = 100;
  r.compilerVersion = 300;
  r.compileTime = 0xF0000001u;
  r.codePercent = 42;
  r.dataPercent = 7;
  return r;
}

TEST(ProjectInfoFile, RoundTrip) {
  qztest::TempFile file("pia");
  ASSERT_EQ(ProjectInfo::Save(file.c_str(), Sample()), 1);
  const std::string text = qztest::ReadWholeFile(file.path());
  // The checksum is written as eight upper-case hex digits with leading zeros, so 0xAB becomes
  // 000000AB.
  EXPECT_NE(text.find("<crc value=\"000000AB\""), std::string::npos) << text;
  EXPECT_LT(text.find("<crc"), text.find("<projectname"));
  EXPECT_LT(text.find("<author"), text.find("<notes"));
  EXPECT_LT(text.find("<codepercent"), text.find("<datapercent"));
  ProjectInfoRecord back;
  // A stale value that Load has to clear, since the file holds no program marker.
  back.programMarker = 5;
  ASSERT_EQ(ProjectInfo::Load(file.c_str(), back), 1);
  const ProjectInfoRecord s = Sample();
  EXPECT_EQ(back.crc, s.crc);
  EXPECT_STREQ(back.projectName, s.projectName);
  EXPECT_STREQ(back.author, s.author);
  EXPECT_STREQ(back.notes, s.notes);
  EXPECT_EQ(back.buildNumber, 1);
  EXPECT_EQ(back.projectVersion, 100);
  EXPECT_EQ(back.compilerVersion, 300);
  EXPECT_EQ(back.compileTime, 0xF0000001u);
  EXPECT_EQ(back.codePercent, 42);
  EXPECT_EQ(back.dataPercent, 7);
  EXPECT_EQ(back.programMarker, 0u);  // not stored
}

TEST(ProjectInfoFile, MissingPartsAndLongTexts) {
  qztest::TempFile file("pia-partial");
  ProjectInfoRecord out;
  EXPECT_EQ(ProjectInfo::Load(file.c_str(), out), 0);  // no file
  qztest::WriteWholeFile(file.path(), "<?xml version=\"1.0\"?><xml_standalone><pia><projectname text=\"" +
                                          std::string(40, 'x') +
                                          "\"/><crc value=\"ffffffff\"/></pia></xml_standalone>");
  ASSERT_EQ(ProjectInfo::Load(file.c_str(), out), 1);
  // The 40 characters are cut to 31, which leaves room for the terminating zero.
  EXPECT_EQ(std::string(out.projectName), std::string(31, 'x'));
  EXPECT_EQ(out.crc, 0xFFFFFFFFu);
  qztest::WriteWholeFile(file.path(), "<?xml version=\"1.0\"?><xml_standalone><pia/></xml_standalone>");
  ASSERT_EQ(ProjectInfo::Load(file.c_str(), out), 1);
  // The record still held 0xFFFFFFFF from the load before, so this shows that an absent element
  // resets its field rather than keeping the old value.
  EXPECT_EQ(out.crc, 0u);
  qztest::WriteWholeFile(file.path(), "<other><pia/></other>");
  // A file with another root element is refused, even though it has a pia element inside.
  EXPECT_EQ(ProjectInfo::Load(file.c_str(), out), 0);
  // A caller's text without its terminating zero is cut, not overrun.
  ProjectInfoRecord full = Sample();
  std::memset(full.notes, 'n', sizeof full.notes);
  ASSERT_EQ(ProjectInfo::Save(file.c_str(), full), 1);
  ASSERT_EQ(ProjectInfo::Load(file.c_str(), out), 1);
  EXPECT_EQ(std::string(out.notes), std::string(31, 'n'));
  EXPECT_EQ(ProjectInfo::Save("/nonexistent/folder/prjinfar.xml", full), 0);
}

TEST(ProjectInfoBlock, DecodesBothByteOrders) {
  unsigned char block[kProjectInfoBlockSize];
  // Neighbouring bytes differ by 7, so a swapped byte order or an offset wrong by one changes the
  // decoded value.
  for (int i = 0; i < kProjectInfoBlockSize; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
  ProjectInfoRecord little;
  ProjectInfoRecord big;
  ASSERT_EQ(ProjectInfo::Decode(little, block, 0, 'L'), 1);
  ASSERT_EQ(ProjectInfo::Decode(big, block, 0, 'B'), 1);
  EXPECT_EQ(little.crc, 0x160F0801u);  // bytes 0x01 0x08 0x0F 0x16
  EXPECT_EQ(big.crc, __builtin_bswap32(little.crc));
  EXPECT_EQ(big.programMarker, __builtin_bswap32(little.programMarker));
  EXPECT_EQ(big.compileTime, __builtin_bswap32(little.compileTime));
  EXPECT_EQ(big.compilerVersion, __builtin_bswap16(little.compilerVersion));
  EXPECT_EQ(big.codePercent, __builtin_bswap16(little.codePercent));
  EXPECT_EQ(big.dataPercent, __builtin_bswap16(little.dataPercent));
  // The version sits at bytes 114 and 115. They hold 0x1F and 0x26, so the little-endian value is
  // 0x261F.
  EXPECT_EQ(little.compilerVersion, block[114] | (block[115] << 8));
  EXPECT_EQ(little.codePercent, block[176] | (block[177] << 8));
  EXPECT_EQ(little.programMarker, ReadU32LE(block + 6));
  // The block does not supply these fields, and Decode leaves them empty in either byte order.
  for (const ProjectInfoRecord* r : {&little, &big}) {
    EXPECT_STREQ(r->projectName, "");
    EXPECT_EQ(r->buildNumber, 0);
    EXPECT_EQ(r->projectVersion, 0);
  }
  ProjectInfoRecord other;
  // An unknown byte order letter still answers 1 but gives a cleared record, so this 9 must be
  // gone afterwards.
  other.crc = 9;
  ASSERT_EQ(ProjectInfo::Decode(other, block, 0, 'X'), 1);
  EXPECT_EQ(other.crc, 0u);
  unsigned char empty[kProjectInfoBlockSize];
  std::memset(empty, 0xFF, sizeof empty);
  ProjectInfo::Decode(other, empty, 0, 'L');
  EXPECT_EQ(other.programMarker, 0xFFFFFFFFu);
}

TEST(ProjectInfoBlock, EncodeWritesWhatDecodeTakes) {
  unsigned char block[kProjectInfoBlockSize];
  for (int i = 0; i < kProjectInfoBlockSize; ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
  ProjectInfoRecord decoded;
  ProjectInfo::Decode(decoded, block, 0, 'L');
  // Encode must ignore the name. The check of byte 14 below would find it if it were written
  // there.
  std::strcpy(decoded.projectName, "not in the block");
  unsigned char encoded[kProjectInfoBlockSize];
  // Filling with 0xEE first proves that the zeros found at bytes 14 and 255 were written by Encode
  // and were not there by chance.
  std::memset(encoded, 0xEE, sizeof encoded);
  ProjectInfo::Encode(decoded, encoded);
  ProjectInfoRecord again;
  ProjectInfo::Decode(again, encoded, 0, 'L');
  EXPECT_EQ(again.crc, decoded.crc);
  EXPECT_EQ(again.programMarker, decoded.programMarker);
  EXPECT_EQ(again.compilerVersion, decoded.compilerVersion);
  EXPECT_EQ(again.compileTime, decoded.compileTime);
  EXPECT_EQ(encoded[176] | encoded[177] << 8, decoded.codePercent);
  EXPECT_EQ(encoded[178] | encoded[179] << 8, decoded.dataPercent);
  EXPECT_EQ(encoded[14], 0) << "names are not part of the block's decoded fields";
  EXPECT_EQ(encoded[255], 0);
}

// Damages a good file in 3000 ways. Each one must either be refused or give a record that survives
// another save and load unchanged.
TEST(ProjectInfoFile, MutatedFilesLoadSafely) {
  qztest::TempFile file("pia-fuzz");
  qztest::TempFile saved("pia-saved");
  ASSERT_EQ(ProjectInfo::Save(file.c_str(), Sample()), 1);
  const std::string seed = qztest::ReadWholeFile(file.path());
  for (unsigned i = 0; i < 3000; ++i) {
    qztest::WriteWholeFile(file.path(), MutateText(seed, i));
    ProjectInfoRecord out;
    const int32_t loaded = ProjectInfo::Load(file.c_str(), out);
    // Checked before the result is looked at, because the name must be terminated even when the
    // load is refused.
    EXPECT_NE(std::memchr(out.projectName, 0, sizeof out.projectName), nullptr);
    if (loaded == 0) continue;
    // What loaded saves and reads back the same.
    ASSERT_EQ(ProjectInfo::Save(saved.c_str(), out), 1) << i;
    ProjectInfoRecord again;
    ASSERT_EQ(ProjectInfo::Load(saved.c_str(), again), 1) << i;
    // Compares whole records, including the bytes behind the end of each text. Load must therefore
    // fill the unused part of a text field the same way each time.
    EXPECT_EQ(std::memcmp(&out, &again, sizeof out), 0) << i;
  }
}

}  // namespace
