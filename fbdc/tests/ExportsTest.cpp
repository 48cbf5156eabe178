// The library's C exports, through the shared library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commons/streams/kQC_Stream.h"
#include "commons/xml/pinproperties.h"
#include "fbdc/fbdc.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

TEST(FbdcExports, SmallExports) {
  EXPECT_EQ(FBDC_Init("anything"), 0);
  EXPECT_EQ(FBDC_Init(nullptr), 0);
  char label[64];
  // The name is put in lower case and the number padded to four digits: "Main" and 7 become
  // main_0007 inside the decoration.
  EXPECT_EQ(FBDC_NormalizeAndDecorateLabelName(label, "Main", 7, 1), 1);
  EXPECT_STREQ(label, "__main_0007_soc__");
  const std::string longName(500, 'X');
  // The function is not told the buffer's size, so it has to shorten a 500-character name by
  // itself to stay within these 64 bytes, terminator included.
  EXPECT_EQ(FBDC_NormalizeAndDecorateLabelName(label, longName.c_str(), 65535, 2), 1);
  EXPECT_LT(std::strlen(label), sizeof label);
  FBDC_SetLibraryPointer(nullptr);
  FBDC_CopyWitConstList(nullptr);
  FBDC_SetDatastructTargetLanguage(254);
  EXPECT_EQ(FBDC_CompilerEntryPoint("-q"), 2);
}

TEST(FbdcExports, MainFileAndIOConfigTable) {
  qztest::TempFolder folder;
  const std::string line = "-r\"" + folder.path() + "\" -o\"main.asm\" -e\"entryLabel\" -s\"Main:1\" -B1";
  // Here 0 means success and 1 failure, the reverse of FBDC_CreateIOConfigTable below. The sheet
  // "Main:1" turns up in the file as a branch to __main_0001_soc__.
  EXPECT_EQ(FBDC_CreateMultisheetMainFile(line.c_str()), 0);
  EXPECT_NE(qztest::ReadWholeFile(folder.path() + "main.asm").find("\tbl __main_0001_soc__\n"), std::string::npos);
  EXPECT_EQ(FBDC_CreateMultisheetMainFile("-s\"My Sheet:1\""), 1);

  PinPropertiesList pins;
  const std::string table = folder.path() + "ioconfig.asm";
  EXPECT_EQ(FBDC_CreateIOConfigTable(table.c_str(), 3, &pins), 1);
  EXPECT_NE(qztest::ReadWholeFile(table).find("\t\t\t.byte 0x02,0x00,0x00,0x00\n"), std::string::npos);
  // The folder "none" does not exist and is not created for the caller, so the call answers 0.
  EXPECT_EQ(FBDC_CreateIOConfigTable((folder.path() + "none/io.asm").c_str(), 3, &pins), 0);
  EXPECT_EQ(FBDC_CreateIOConfigTable(nullptr, 3, &pins), 0);
}

TEST(FbdcExports, WatchTables) {
  qztest::TempFile file("wit.asm");
  kQT_ClassPtrList<WitConstEntry> list;
  WitConstEntry entry;
  entry.sheetNumber = 1;
  entry.className = "TON";
  list.AddItem(&entry, 1);
  {
    // The inner scope ends the stream's life before the file is read back below.
    kQC_Stream stream;
    ASSERT_EQ(stream.Open(file.c_str(), kQC_Stream::kWrite), 1);
    stream.SetTextMode(1);
    EXPECT_EQ(FBDC_GenerateWatchTables_Begin(&list), 0);
    // Begin and End must add no bytes; the whole text comes from the call between them.
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(FBDC_GenerateWatchTables(stream, &list), 1);
    const uint32_t size = stream.GetSize();
    EXPECT_EQ(FBDC_GenerateWatchTables_End(stream, &list), 0);
    EXPECT_EQ(stream.GetSize(), size);
  }
  // Searching backwards from position 0 can match only at the start, so this tests how the file
  // begins.
  EXPECT_EQ(qztest::ReadWholeFile(file.path()).rfind("\r\n\t\t\t.text\n", 0), 0u);

  // A device that refuses every write: 0, and nothing thrown.
  kQC_Stream full;
  // On Linux this device opens normally but fails each write for lack of space. Where it is
  // missing the rest is skipped, after the checks above have run.
  if (full.Open("/dev/full", kQC_Stream::kAppend) != 1) GTEST_SKIP() << "no /dev/full";
  full.SetTextMode(1);
  EXPECT_EQ(FBDC_GenerateWatchTables(full, &list), 0);
  EXPECT_EQ(FBDC_GenerateWatchTables(full, nullptr), 0);
}

}  // namespace
