// The constant watch table: its exact bytes, the labels of each entry, the type
// names and the file's assembly.
#include <gtest/gtest.h>

#include <string>

#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "fbdc/targets/WatchTable.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using WitList = kQT_ClassPtrList<WitConstEntry>;

// Adds one entry with wuc 3 and reference U7 fixed; the expected texts show both, and wuc also
// closes each .byte row as 0x03,0x00.
void AddEntry(WitList& list, uint16_t sheet, uint16_t instance, const char* className, const char* tag, uint16_t type) {
  WitConstEntry entry;
  entry.sheetNumber = sheet;
  entry.instanceNumber = instance;
  entry.wuc = 3;
  entry.className = className;
  entry.reference = "U7";
  entry.tag = tag;
  entry.dataType = type;
  list.AddItem(&entry, 1);
}

// What the table writer puts into a text-mode file.
std::string Generate(WitList* list) {
  qztest::TempFile file("wit.asm");
  kQC_Stream stream;
  // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
  EXPECT_EQ(stream.Open(file.c_str(), kQC_Stream::kWrite), 1);
  stream.SetTextMode(1);
  WriteWatchTable(stream, list);
  // Closed before the read, so that no text is still held back in the stream.
  stream.Close();
  return qztest::ReadWholeFile(file.path());
}

TEST(WatchTable, EmptyListBytes) {
  WitList list;
  // The comparison is exact, so the mix of \r\n and \n endings is fixed here too. An entry starts
  // with sheet and instance, low byte first, so the sentinel's four 0xFF bytes stand where sheet
  // 0xFFFF, instance 0xFFFF would.
  EXPECT_EQ(Generate(&list),
            "\r\n"
            "\t\t\t.text\n\t\t\t.align 2\n"
            "\t\t\t#-----------------------------------------------\r\n"
            "\t\t\t# Const Watch Info Table (WIT)\r\n"
            "\t\t\t#-----------------------------------------------\r\n"
            "\t\t\t.global __wit_const__\r\n"
            "__wit_const__:\r\n"
            "\t\t\t# Last Entry Sentinel\n"
            "\t\t\t.byte 0xFF,0xFF,0xFF,0xFF\n\r\n\r\n"
            "\t\t\t.end\n\r\n\r\n\r\n");
  // A null list gives the same frame and sentinel as an empty one.
  EXPECT_EQ(Generate(nullptr), Generate(&list));
}

TEST(WatchTable, EntryLabelsAndTypes) {
  WitList list;
  // Sheet 0 leaves the sheet part out of the labels. Instance 7 becomes 0007 in the __prptr_ and
  // __dtptr_ labels but stays 7 in the __hk_ label, where the class is in lower case and its
  // hyphen turns into _2D_, the character's hex code.
  AddEntry(list, 0, 7, "AN-IN", "Value", 4);
  AddEntry(list, 0, 12, "TON", "ET", 12);
  // Same class and instance as the entry before, so only sheet_0003 keeps their __prptr_ and
  // __dtptr_ labels apart.
  AddEntry(list, 3, 12, "TON", "Q", 17);
  const std::string text = Generate(&list);
  EXPECT_NE(text.find("\t\t\t# sheet=0 inst=7 wuc=3 class=AN-IN ref=U7 tag=Value dt=INT\n"
                      "\t\t\t.extern __prptr_inst_0007__\n"
                      "\t\t\t.extern __dtptr_inst_0007__\n"
                      "\t\t\t.extern __hk_an_2D_in_value_7\n"
                      "\t\t\t.byte 0x00,0x00,0x07,0x00,0x03,0x00\n"
                      "\t\t\t.word __prptr_inst_0007__\n"
                      "\t\t\t.word __dtptr_inst_0007__\n"
                      "\t\t\t.word __hk_an_2D_in_value_7\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("dt=UNKNOW_1131_TYPE\n\t\t\t.extern __prptr_inst_0012__\n"), std::string::npos);
  EXPECT_NE(text.find("dt=DURATION32\n\t\t\t.extern __prptr_sheet_0003_inst_0012__\n"
                      "\t\t\t.extern __dtptr_sheet_0003_inst_0012__\n\t\t\t.extern __hk_ton_q_sheet_0003_12\n"
                      "\t\t\t.byte 0x03,0x00,0x0C,0x00,0x03,0x00\n"),
            std::string::npos);
  // Assembled after the text checks, so those still count on a machine where the test ends as
  // skipped.
  const qztest::AssemblyResult assembled = qztest::AssembleThumb(text);
  if (!assembled.available) GTEST_SKIP() << "no ARM assembler";
  EXPECT_EQ(assembled.exitCode, 0) << assembled.messages;
  // nm prints a capital T for a global symbol in the text section, so this fails if the label
  // loses its .global.
  EXPECT_NE(assembled.symbols.find("T __wit_const__"), std::string::npos) << assembled.symbols;
}

TEST(WatchTable, TypeNames) {
  // The numbers 0, 12, 15 and 97 have no name and must give the placeholder text, not a null
  // pointer.
  const struct {
    uint16_t type;
    const char* name;
  } cases[] = {{1, "BOOL"},
               {3, "USINT"},
               {10, "DWORD"},
               {11, "TIME"},
               {13, "REAL"},
               {14, "LREAL"},
               {16, "STRING"},
               {0, "UNKNOW_1131_TYPE"},
               {12, "UNKNOW_1131_TYPE"},
               {15, "UNKNOW_1131_TYPE"},
               {97, "UNKNOW_1131_TYPE"}};
  for (const auto& c : cases) EXPECT_STREQ(Typ1131::GetWatchTypeName(c.type), c.name) << c.type;
}

}  // namespace
