/*
 * Builds small parameter lists and checks the bytes, the assembler text and the object code that
 * come from them, then checks a text buffer that hands its block to the clipboard. Items go
 * through the encoder alone first, then through the text formatter, and at the end through a real
 * assembler, whose output is compared with what the encoder gives for the same items. The
 * assembler test works on the process-wide parameter list, and two others install an error handler
 * or a clipboard and put the earlier one back when done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commons/streams/ClipboardTextBuffer.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/ByteTextFormatter.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/ParmsTable.h"
#include "platform/Clipboard.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The text counts only for PARM_STRING. A string type with a null text takes the integer branch on
// purpose, which is how the tests make an item whose text is absent.
ParameterTableItem Item(const char* name, int32_t id, uint16_t type, uint32_t number, const char* text = nullptr) {
  ParameterTableItem item;
  item.name = name;
  item.id = id;
  if (type == PARM_STRING && text != nullptr) {
    item.value.SetString(text);
  } else {
    item.value.SetFromInteger(type, static_cast<int32_t>(number));  // a STRING without text is absent
  }
  return item;
}

// The encoder returns the entry's length, and a length of 0 becomes an empty vector. That is how
// the tests see an item the encoder refused.
Bytes Encode(const ParameterTableItem& item) {
  unsigned char buffer[kMaxParameterEntry];
  return Bytes(buffer, buffer + EncodeParameterEntry(buffer, item));
}

// The build's nine parameters.
void FillBuildList(ParameterTableList& list) {
  // The pwm items are added first although they sort last, so a table written in insertion order
  // would fail the comparison. Name lengths run from 7 to 15 characters, odd and even, so entries
  // with and without a fill byte occur.
  ParameterTableItem items[] = {
      Item("pwm1freq", 0x05000001, PARM_DWORD, 1000),     Item("pwm1steps", 0x05000002, PARM_DWORD, 100),
      Item("mbch1krnen", 0x09000001, PARM_DWORD, 1),      Item("mbch1adr", 0x09000002, PARM_DWORD, 1),
      Item("mbch1br", 0x09000003, PARM_DWORD, 115200),    Item("mbch1port", 0x09000004, PARM_DWORD, 2),
      Item("mbch1rs485txpin", 0x09000005, PARM_DWORD, 0), Item("mbch1btb", 0x09000006, PARM_WORD, 0x1234),
      Item("mbch1eof", 0x09000007, PARM_WORD, 0xABCD),
  };
  for (ParameterTableItem& item : items) list.AddItem(&item, 1);
}

TEST(ByteTextFormatter, Lines) {
  ByteTextFormatter formatter;
  const unsigned char ten[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::string out;
  // Ten bytes at eight per line give one full line and a line of two. The last argument is the
  // number of tabs, and the result is the number of bytes formatted.
  EXPECT_EQ(formatter.FormatBytes(out, 8, ".byte", ",", "0x%02X", ten, 10, 3), 10);
  EXPECT_EQ(out,
            "\t\t\t.byte 0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08\n"
            "\t\t\t.byte 0x09,0x0A\n");
  out.clear();
  // Exactly eight bytes must not start a second, empty line.
  EXPECT_EQ(formatter.FormatBytes(out, 8, ".byte", ",", "0x%02X", ten, 8, 1), 8);
  EXPECT_EQ(out, "\t.byte 0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08\n");
  out.clear();
  EXPECT_EQ(formatter.FormatBytes(out, 8, ".byte", ",", "0x%02X", ten, 0, 1), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(formatter.WriteIndent(out, 2), 2);
  EXPECT_EQ(out, "\t\t");
  unsigned char word[4];
  // PutU32 stores the lowest byte first, so 0x09000002 becomes 02 00 00 09.
  EXPECT_EQ(ByteTextFormatter::PutU32(word, 0x09000002u), 4);
  EXPECT_EQ(Bytes(word, word + 4), (Bytes{0x02, 0x00, 0x00, 0x09}));
}

TEST(ParmsTable, EntryBytes) {
  // The first byte counts the name with its closing zero, here 8 + 1 = 9. The id follows lowest
  // byte first, but the number after it is stored highest byte first. Count and name take 10
  // bytes, already even, so there is no fill byte.
  EXPECT_EQ(Encode(Item("mbch1adr", 0x09000002, PARM_DWORD, 1)),
            (Bytes{9, 'm', 'b', 'c', 'h', '1', 'a', 'd', 'r', 0, 0x02, 0, 0, 0x09, 0, 0, 0, 1}));
  // Seven characters make nine bytes: a fill byte keeps the id even.
  EXPECT_EQ(Encode(Item("mbch1br", 0x09000003, PARM_WORD, 0x1C200)),
            (Bytes{8, 'm', 'b', 'c', 'h', '1', 'b', 'r', 0, 0xFF, 0x03, 0, 0, 0x09, 0, 0, 0xC2, 0x00}));
  // A text is stored like a name: a count that includes the closing zero, then the characters. For
  // "ab" that is 1 + 3 = 4 bytes, an even number.
  EXPECT_EQ(Encode(Item("s", 1, PARM_STRING, 0, "ab")), (Bytes{2, 's', 0, 0xFF, 1, 0, 0, 0, 3, 'a', 'b', 0}));
  // One character more gives 1 + 4 = 5 bytes, so a fill byte of 0xFF brings the entry back to an
  // even length.
  EXPECT_EQ(Encode(Item("s", 1, PARM_STRING, 0, "abc")),
            (Bytes{2, 's', 0, 0xFF, 1, 0, 0, 0, 4, 'a', 'b', 'c', 0, 0xFF}));
  EXPECT_EQ(Encode(Item("s", 1, PARM_STRING, 0)), (Bytes{2, 's', 0, 0xFF, 1, 0, 0, 0, 0, 0}));  // absent text
  EXPECT_EQ(Encode(Item("s", 1, 13, 5)), (Bytes{2, 's', 0, 0xFF, 1, 0, 0, 0}));  // other types add nothing
  ParameterTableItem absent;
  absent.id = 2;
  EXPECT_EQ(Encode(absent), (Bytes{0, 0, 2, 0, 0, 0}));
  // The longest name and text fit the largest entry; one more character fails.
  const std::string name61(61, 'n');
  const std::string text125(125, 't');
  // The name part is 1 + 61 + 1 = 63 bytes plus a fill byte, the id 4, and the text part 1 + 125 +
  // 1 = 127 plus a fill byte. A name of 62 or a text of 126 would also come to 64 or 128 bytes,
  // but both are refused.
  EXPECT_EQ(Encode(Item(name61.c_str(), 1, PARM_STRING, 0, text125.c_str())).size(), 64u + 4u + 128u);
  EXPECT_TRUE(Encode(Item((name61 + "n").c_str(), 1, PARM_DWORD, 0)).empty());
  EXPECT_TRUE(Encode(Item("s", 1, PARM_STRING, 0, (text125 + "t").c_str())).empty());
}

TEST(ParmsTable, TextLayout) {
  ParameterTableList list;
  ParameterTableItem a = Item("a", 1, PARM_DWORD, 2);
  ParameterTableItem b = Item("B", 0x0A0B0C0D, PARM_WORD, 0xFFFF);
  list.AddItem(&a, 1);
  // "B" is added second and has the larger id, yet it becomes entry 0: entries are ordered by the
  // byte values of their names, and 0x42 comes before 0x61.
  list.AddItem(&b, 1);
  std::string text;
  std::string error;
  ASSERT_TRUE(FormatParmsTable(list, text, error));
  // The mix of "\r\n" and "\n" is part of the expected text. The index holds the number of entries
  // and then the start of each one; the second is 12 because the first entry takes 4 + 4 + 4
  // bytes.
  EXPECT_EQ(text,
            "\r\n\t\t\t.text\n\t\t\t.align 2\n\t\t\t#-----------------------------------------------\r\n"
            "\t\t\t# Parms Table\r\n\t\t\t#-----------------------------------------------\r\n"
            "\t\t\t.global __parms_table__\r\n__parms_table__:\r\n"
            "\t\t\t# Entry 0\n"
            "\t\t\t.byte 0x02,0x42,0x00,0xFF,0x0D,0x0C,0x0B,0x0A\n"
            "\t\t\t.byte 0x00,0x00,0xFF,0xFF\n"
            "\t\t\t# Entry 1\n"
            "\t\t\t.byte 0x02,0x61,0x00,0xFF,0x01,0x00,0x00,0x00\n"
            "\t\t\t.byte 0x00,0x00,0x00,0x02\n"
            "\t\t\t# Indexes\r\n\t\t\t.global __parms_table_indexes__\r\n__parms_table_indexes__:\r\n"
            "\t\t\t.2byte 2\n\t\t\t.2byte 0\n\t\t\t.2byte 12\n");
  // An empty list still yields both labels and a count of 0, so code that refers to the symbols
  // can link.
  ParameterTableList empty;
  ASSERT_TRUE(FormatParmsTable(empty, text, error));
  const std::string tail =
      "__parms_table__:\r\n\t\t\t# Indexes\r\n\t\t\t.global __parms_table_indexes__\r\n"
      "__parms_table_indexes__:\r\n\t\t\t.2byte 0\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(ParmsTable, ExampleEntryLines) {
  ParameterTableList list;
  ParameterTableItem item = Item("mbch1adr", 0x09000002, PARM_DWORD, 1);
  list.AddItem(&item, 1);
  std::string text;
  std::string error;
  ASSERT_TRUE(FormatParmsTable(list, text, error));
  // These are the 18 bytes from the EntryBytes test, broken into lines of 8, 8 and 2. The split
  // ignores the fields, so the name and the id share a line.
  EXPECT_NE(text.find("\t\t\t# Entry 0\n"
                      "\t\t\t.byte 0x09,0x6D,0x62,0x63,0x68,0x31,0x61,0x64\n"
                      "\t\t\t.byte 0x72,0x00,0x02,0x00,0x00,0x09,0x00,0x00\n"
                      "\t\t\t.byte 0x00,0x01\n"),
            std::string::npos);
}

TEST(ParmsTable, TooLongNamesFailTheStepWithAMessage) {
  ParameterTableList list;
  const std::string longName(62, 'x');
  ParameterTableItem item = Item(longName.c_str(), 1, PARM_DWORD, 1);
  list.AddItem(&item, 1);
  std::vector<std::string> reports;
  // The handler writes into a local vector by reference, so the previous one has to be back before
  // this test returns. A report may come without info, and a std::string cannot be built from a
  // null pointer.
  auto previous = SetRaiseErrorHandler([&](const RaiseErrorReport& r) { reports.push_back(r.info ? r.info : ""); });
  qztest::TempFile file("parms-long");
  kQC_Stream out;
  ASSERT_EQ(out.Open(file.c_str(), kQC_Stream::kWrite), 1);
  out.SetTextMode(1);
  EXPECT_EQ(WriteParmsTable(out, list), 0);
  out.Close();
  SetRaiseErrorHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(longName), std::string::npos);
  // The refusal must come before anything is written, so that no half table is left for the
  // assembler.
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "");
}

using qztest::RunTool;

// The bytes of a section as "objdump -s" shows them, by address.
Bytes SectionBytes(const std::string& dump) {
  Bytes bytes;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    // Data lines start with one space and a hex address. The file name, the "Contents of section"
    // heading and blank lines do not, and are passed over.
    if (line.size() < 6 || line[0] != ' ' || !std::isxdigit(static_cast<unsigned char>(line[1]))) continue;
    // Up to four groups of eight digits, each with a space after it, make 36 characters. Reading
    // further would take in the character column, where text such as "ad" would pass for hex
    // digits.
    std::istringstream fields(line.substr(line.find(' ', 1) + 1, 36));
    std::string group;
    while (fields >> group) {
      for (std::size_t i = 0; i + 1 < group.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(group.substr(i, 2), nullptr, 16)));
      }
    }
  }
  return bytes;
}

// Gives the value of the first line that ends in the name, or 0xFFFFFFFF when there is none, which
// then fails the caller's comparison. The space before the name keeps a longer symbol with the
// same ending from matching. The line must be longer than the name, or the index of that space
// would wrap around.
uint32_t SymbolValue(const std::string& table, const std::string& name) {
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
        line[line.size() - name.size() - 1] == ' ') {
      return static_cast<uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
    }
  }
  return 0xFFFFFFFFu;
}

TEST(ParmsTable, AssemblesAndTheTableHoldsTheEncodedBytes) {
  ParameterTableList& list = GetParameterTableList();
  // The list is shared by the whole process, so items left by other code would otherwise end up in
  // the table.
  list.RemoveAllItems();
  FillBuildList(list);
  qztest::TempFile source("parmstbl");
  kQC_Stream out;
  ASSERT_EQ(out.Open(source.c_str(), kQC_Stream::kWrite), 1);
  out.SetTextMode(1);
  ASSERT_EQ(WriteParmsTable(out, list), 1);
  out.Close();
  qztest::TempFile object("parmstbl-o");
  int exitCode = 0;
  const std::string assembled =
      RunTool({"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", object.path(), source.path()}, exitCode);
  // A failure without any output is taken to mean that the tool could not be started. An error in
  // the source comes with a message and fails at the next check.
  if (exitCode != 0 && assembled.empty()) GTEST_SKIP() << "arm-none-eabi-as is not available";
  ASSERT_EQ(exitCode, 0) << assembled;
  EXPECT_EQ(assembled, "");  // not even a warning
  const std::string symbols = RunTool({"arm-none-eabi-objdump", "-t", object.path()}, exitCode);
  ASSERT_EQ(exitCode, 0);
  const std::string dump = RunTool({"arm-none-eabi-objdump", "-s", "-j", ".text", object.path()}, exitCode);
  ASSERT_EQ(exitCode, 0);
  const Bytes text = SectionBytes(dump);
  const uint32_t table = SymbolValue(symbols, "__parms_table__");
  const uint32_t indexes = SymbolValue(symbols, "__parms_table_indexes__");
  // The table has to open the section. Only then does the address of the index label equal the
  // total length of the entries.
  ASSERT_EQ(table, 0u) << symbols;
  // The entries in name order, each as the encoder makes it.
  std::map<std::string, const ParameterTableItem*> byName;
  for (int i = 0; i < list.GetCount(); ++i) byName[list.Get(i)->name.GetSafeString()] = list.Get(i);
  Bytes expected;
  std::vector<int> offsets;
  for (const auto& [name, item] : byName) {
    // Taken before the entry is appended, so it is the entry's start. The first three, mbch1adr,
    // mbch1br and mbch1btb, start at 0, 18 and 36.
    offsets.push_back(static_cast<int>(expected.size()));
    const Bytes entry = Encode(*item);
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  // The index must follow the last entry without a gap, since the section is cut in two at this
  // address below.
  ASSERT_EQ(indexes, expected.size());
  EXPECT_EQ(Bytes(text.begin(), text.begin() + static_cast<long>(indexes)), expected);
  // The index consists of 16-bit values, low byte first. Nine entries fit the low byte of the
  // count, so its high byte is simply 0.
  Bytes index = {static_cast<unsigned char>(offsets.size()), 0};
  for (int offset : offsets) {
    index.push_back(static_cast<unsigned char>(offset & 0xFF));
    index.push_back(static_cast<unsigned char>(offset >> 8));
  }
  EXPECT_EQ(Bytes(text.begin() + static_cast<long>(indexes), text.end()), index);
  list.RemoveAllItems();
}

TEST(ClipboardTextBuffer, CopyingTwiceInARowWorks) {
  platform::MemoryClipboard clipboard;
  // The clipboard is a local object, so the previous one has to be set again before this test
  // ends.
  platform::Clipboard* previous = platform::SetSystemClipboard(&clipboard);
  ClipboardTextBuffer buffer;
  for (const char* text : {"first line\r\n", "second"}) {
    // A copy that succeeds takes the block away, so each round has to allocate and lock anew. The
    // extra byte is for the closing zero.
    ASSERT_EQ(buffer.Allocate(static_cast<uint32_t>(std::strlen(text) + 1)), 1);
    char* block = buffer.Lock();
    ASSERT_NE(block, nullptr);
    std::strcpy(block, text);  // rendered in place
    ASSERT_EQ(buffer.CopyToClipboard(block, static_cast<uint32_t>(std::strlen(text) + 1)), 1);
    EXPECT_EQ(buffer.GetSize(), 0u);  // the clipboard has it now
    // It must be closed again after reading, because an open clipboard makes the next copy fail.
    ASSERT_TRUE(clipboard.Open());
    EXPECT_EQ(clipboard.GetText().value_or("?"), text);
    clipboard.Close();
  }
  // Not locked, or a text larger than the block: refused, the block stays.
  ASSERT_EQ(buffer.Allocate(4), 1);
  EXPECT_EQ(buffer.CopyToClipboard("abc", 4), 0);
  buffer.Lock();
  EXPECT_EQ(buffer.CopyToClipboard("abcdef", 7), 0);
  EXPECT_EQ(buffer.GetSize(), 4u);
  // A clipboard held by someone else refuses; the block stays with the buffer.
  ASSERT_TRUE(clipboard.Open());
  EXPECT_EQ(buffer.CopyToClipboard("abc", 4), 0);
  clipboard.Close();
  EXPECT_EQ(buffer.GetSize(), 4u);
  EXPECT_EQ(buffer.Release(), 1);
  EXPECT_EQ(buffer.GetSize(), 0u);
  platform::SetSystemClipboard(previous);
}

TEST(ClipboardTextBuffer, LockCounts) {
  ClipboardTextBuffer buffer;
  EXPECT_EQ(buffer.Lock(), nullptr);
  EXPECT_EQ(buffer.Unlock(1), 1);
  EXPECT_EQ(buffer.Allocate(0), 0);
  ASSERT_EQ(buffer.Allocate(8), 1);
  char* first = buffer.Lock();
  EXPECT_EQ(buffer.Lock(), first);
  EXPECT_EQ(first[7], 0);  // zero-filled
  // Two locks need two unlocks: the first returns 0 because one lock is left, the second returns
  // 1.
  EXPECT_EQ(buffer.Unlock(0), 0);
  EXPECT_EQ(buffer.Unlock(0), 1);
  EXPECT_EQ(buffer.Free(), 1);
}

}  // namespace
