// The address allocation over the word tables: slot search and order, reserved
// declared addresses, retention classes, full tables, translation, the copy back
// and the map file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "qzstudio/plctables/PLCWordTableManager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Gives each test a new manager with one non-retentive %M table of words 1000 to 7999, and records
// the codes passed to RaiseError. Tests declare variables with Add, run Allocate and read the
// result back by tag name.
class PLCWordTableManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
    // The compiler messages are kept outside the fixture, so leftovers of an earlier test would
    // spoil the error counts.
    CompilerMessageClear();
    Table(1000, 7999);
  }
  // The handler holds a pointer to this fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override { SetRaiseErrorHandler(previous); }

  // Existing tables are dropped first, so a test can call this again to replace the range that
  // SetUp made.
  void Table(int16_t first, int16_t last) {
    manager.DeleteAllTables();
    ASSERT_EQ(manager.AddTable(10, 'M', 2, "data-no-retentive", first, last, 0, 0, kWordTableNonRetentive), 1);
  }
  // The index is preset to 1 so that the check for 0 proves the call wrote it. Ordinals count from
  // 1 in the order of the Add calls, which ResultsGoBackByOrdinal relies on.
  void Add(const char* tag, uint16_t type, const char* address = "", uint32_t attributes = 0) {
    uint16_t index = 1;
    ASSERT_EQ(manager.AddVariable(&index, tag, address, type, ++ordinal, 'v', attributes, 0), 1);
    EXPECT_EQ(index, 0);
  }
  std::string Assigned(const char* tag) {
    for (int i = 0; i < manager.Variables().GetCount(); ++i) {
      const AliasVariable* v = manager.Variables().Get(i);
      if (v->tagName == tag) return v->assignedAddress.GetSafeString();
    }
    // Tells an unknown tag from a variable that is present but has no address, which gives an
    // empty text.
    return "?";
  }
  // The callback type is a plain function pointer and cannot carry the fixture, so the log is
  // static. It outlives a single test; a test that reads it must clear it first.
  static void Assign(AliasVariable* v, const char* address) {
    assignments.push_back(v->tagName.GetSafeString() + std::string("=") + address);
  }
  void Allocate() { EXPECT_EQ(manager.Allocate(nullptr, nullptr, Assign), 1); }

  PLCWordTableManager manager;
  uint32_t ordinal = 0;
  std::vector<int> raised;
  RaiseErrorHandler previous;
  static inline std::vector<std::string> assignments;
};

// Slots are handed out from the last variable added to the first. B17 takes bit 0 of word 1000,
// B16 bit 1, and so on to B2 at bit 15; the sixteen bits are then used up and B1 opens word 1001.
TEST_F(PLCWordTableManagerTest, SeventeenBoolsFillTheFirstWordThenTheNext) {
  assignments.clear();
  for (int i = 1; i <= 17; ++i) Add(("B" + std::to_string(i)).c_str(), kIecBool);
  Allocate();
  EXPECT_EQ(Assigned("B17"), "%MX1000.0") << "the variable added last is placed first";
  EXPECT_EQ(Assigned("B2"), "%MX1000.15");
  EXPECT_EQ(Assigned("B1"), "%MX1001.0");
  ASSERT_EQ(assignments.size(), 17u);
  EXPECT_EQ(assignments.front(), "B17=%MX1000.0");
}

// The DWORD is placed before the WORD. Offset 0 is blocked by the declared word, so it takes the
// next even offset, 1002 and 1003; the WORD then fills the gap at 1001.
TEST_F(PLCWordTableManagerTest, DeclaredWordIsReserved) {
  Add("Declared", kIecWord, "%MW1000");
  Add("Word", kIecWord);
  Add("Double", kIecDword);
  Allocate();
  EXPECT_EQ(Assigned("Declared"), "%MW1000");
  EXPECT_EQ(Assigned("Word"), "%MW1001");
  EXPECT_EQ(Assigned("Double"), "%MD1002") << "DWORD slots lie at even offsets";
}

// F4, F3 and F2 take bits 0, 1 and 2; F1 has to step over the declared bit 3 and lands on bit 4.
TEST_F(PLCWordTableManagerTest, DeclaredBitIsReserved) {
  Add("Flag", kIecBool, "%MX1000.3");
  for (const char* b : {"F1", "F2", "F3", "F4"}) Add(b, kIecBool);
  Allocate();
  EXPECT_EQ(Assigned("F4"), "%MX1000.0");
  EXPECT_EQ(Assigned("F1"), "%MX1000.4") << "bit 3 is the declared BOOL's";
}

// The cases are listed in the order of adding, so addresses fall from row to row. The four 32-bit
// variables take 1000 to 1007 in steps of two, the 16-bit ones 1008 and 1009, and the BOOL starts
// word 1010. The LREAL gets no address and adds no compiler error.
TEST_F(PLCWordTableManagerTest, WidestFirstAndTypesTakeTheirAddressForm) {
  struct Case {
    const char* tag;
    uint16_t type;
    const char* address;
  };
  const Case cases[] = {
      {"Flag", kIecBool, "%MX1010.0"},     {"Count", kIecInt, "%MW1009"},
      {"Word", kIecWord, "%MW1008"},       {"Long", kIecDint, "%MD1006"},
      {"Span", kIecDuration32, "%MD1004"}, {"Real", kIecReal, "%MD1002"},
      {"Mask", kIecDword, "%MD1000"},      {"Wide", kIecLreal, ""},
  };
  for (const Case& c : cases) Add(c.tag, c.type);
  Allocate();
  for (const Case& c : cases) EXPECT_EQ(Assigned(c.tag), c.address) << c.tag;
  EXPECT_EQ(CompilerGetErrorCount(), 0);
}

// Three ways to end without an address are kept apart: the retentive variable raises -5, while the
// BYTE and the WORD that finds the two-word table full each add a compiler message.
TEST_F(PLCWordTableManagerTest, ByteRetentionAndFullTableGiveNoAddress) {
  Table(1000, 1001);
  Add("Octet", kIecByte);
  Add("Kept", kIecWord, "", 0x300);
  Add("W1", kIecWord);
  Add("W2", kIecWord);
  Add("W3", kIecWord);
  Allocate();
  EXPECT_EQ(Assigned("Octet"), "") << "no address form names a BYTE";
  EXPECT_EQ(Assigned("Kept"), "") << "no retentive table";
  EXPECT_EQ(raised, std::vector<int>{-5});
  EXPECT_EQ(Assigned("W3"), "%MW1000");
  EXPECT_EQ(Assigned("W2"), "%MW1001");
  EXPECT_EQ(Assigned("W1"), "") << "the table is full";
  EXPECT_EQ(CompilerGetErrorCount(), 2);
  std::vector<std::string> texts;
  // The removal runs after the loop body, so the message is read and its text stored before it
  // leaves the queue.
  for (CompilerMessageItem* m; (m = CompilerMessageGetFirst()) != nullptr; CompilerMessageRemove()) {
    texts.push_back(m->text.GetSafeString());
    EXPECT_STREQ(m->tag, "CNF");
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("<W1>"), std::string::npos) << "the 16-bit group goes before the 8-bit one";
  EXPECT_NE(texts[0].find("<data-no-retentive>"), std::string::npos);
  EXPECT_NE(texts[1].find("<Octet>"), std::string::npos);
}

// Translation keeps the distance from the table's first word and any bit number: 2005 - 2000 + 0
// gives %QW5, and %MX2001.4 becomes %QX1.4. An address outside a translated table comes back
// unchanged with result 0.
TEST_F(PLCWordTableManagerTest, TranslatedTablesAndAttributes) {
  Table(1000, 1999);
  ASSERT_EQ(
      manager.AddTable(11, 'M', 2, "mirror", 2000, 2099, 'Q', 0, kWordTableTranslated | kWordTableRetentiveWords | 1),
      1);
  manager.Tables().Get(1)->options = 1;
  Add("Out", kIecWord, "%MW2005");
  Allocate();
  manager.AddressTranslation();
  const AliasVariable* v = manager.Variables().Get(0);
  EXPECT_STREQ(v->assignedOutputAddress.GetSafeString(), "%QW5");
  EXPECT_EQ(v->allocState, kAllocUser | kAllocTranslated | kAllocAssigned);
  kQC_String out;
  EXPECT_EQ(manager.CheckTranslatedVar(out, "%MX2001.4"), 1);
  EXPECT_STREQ(out.GetSafeString(), "%QX1.4");
  EXPECT_EQ(manager.CheckTranslatedVar(out, "%MW1000"), 0);
  EXPECT_STREQ(out.GetSafeString(), "%MW1000");

  // The expected words are sums of fields: 0x100F2000 is memory, R/W and Global, and 0x300 adds
  // Retain. For board points 0x1000000 is the pin bit and 0x10000 or 0x20000 the direction;
  // without option bit 0 both are absent.
  EXPECT_EQ(manager.GetAddressAttributes("%MW2001", 0), 0x100F2000u + 0x300);
  EXPECT_EQ(manager.GetAddressAttributes("%IX0.1", 1), 0x20003000u + 0x1000000 + 0x10000);
  EXPECT_EQ(manager.GetAddressAttributes("%QX80.1", 1), 0x20004000u + 0x1000000 + 0x20000);
  EXPECT_EQ(manager.GetAddressAttributes("%QX80.1", 0), 0x20004000u);
  EXPECT_EQ(manager.GetAddressAttributes("Motor", 1), 0u);
}

TEST_F(PLCWordTableManagerTest, ResultsGoBackByOrdinal) {
  Add("Auto", kIecWord);
  Add("Pin", kIecBool, "%QX80.2");
  Allocate();
  AliasVariableList project;
  // The project list runs in the reverse order of the manager's, so a copy by position instead of
  // by ordinal would swap the two addresses.
  for (int32_t ordinalOf : {2, 1}) {
    AliasVariable v;
    v.ordinal = ordinalOf;
    project.AddItem(&v, true);
  }
  EXPECT_EQ(manager.UpdateAssignedAddress(&project), 1);
  EXPECT_STREQ(project.Get(0)->assignedAddress.GetSafeString(), "%QX80.2");
  EXPECT_STREQ(project.Get(1)->assignedAddress.GetSafeString(), "%MW1000");
  EXPECT_EQ(project.Get(1)->allocState, kAllocAutomatic | kAllocAssigned);
  // Ordinal 99 has no counterpart in the manager, and one such variable is enough to turn the
  // result to 0.
  AliasVariable stranger;
  stranger.ordinal = 99;
  project.AddItem(&stranger, true);
  EXPECT_EQ(manager.UpdateAssignedAddress(&project), 0);
}

void SheetName(char* buffer, uint16_t sheet) {
  std::snprintf(buffer, kSheetNameSize, "%s", sheet == 2 ? "Conveyor" : "");
}

// Compares the whole file, so column widths and row order count too. Rows follow the allocation
// groups, 16-bit before BOOL, and within a group the variable added last comes first: the diagram
// block precedes Speed, and Lamp closes the table.
TEST_F(PLCWordTableManagerTest, MapFileByteForByte) {
  qztest::TempFolder folder;
  const std::string path = folder.path() + "varmap.txt";
  Add("Speed", kIecWord, "", 0x100F2000);
  Add("Lamp", kIecBool, "%QX80.1", 0x20004000);
  // A variable used directly in a diagram: its sheet and block position must show up in the
  // reference line as dia <2> Conveyor (120,-40), where table variables show vartable.
  AliasVariable block;
  block.tagName = "%MW1003";
  block.address = "%MW1003";
  block.dataType = kIecWord;
  block.sheet = 2;
  block.blockX = 120;
  block.blockY = -40;
  block.pin.id = 0;
  uint16_t index = 0;
  manager.AddVariable(&index, &block, 'd');
  Allocate();
  ASSERT_EQ(manager.GenerateMapFile(path.c_str(), SheetName), 1);
  const std::string sep =
      "+--------------------------------+----------+----------+--------------------------------+----------+--------"
      "--------+-----+--------------------------------+\n";
  const std::string header =
      sep +
      "| Tag-Name                       | Declared | Usr/Auto/| Attributes                     | Type     | Address  "
      "      | Pin | Referred By/In                 |\n"
      "|                                |          | Locked   |                                |          |          "
      "      | ID  |                                |\n" +
      sep;
  // Each variable takes two lines, its data and then its reference. The list after the closing
  // separator holds only Speed, the one variable whose address was allocated automatically.
  const std::string expected =
      header +
      "|%MW1003                         |Diagram   |User      |                                |WORD      |A %MW1003  "
      "     |    -|                                |\n"
      "|                                |          |          |                                |          |          "
      "      |     |dia <2> Conveyor (120,-40)      |\n"
      "|Speed                           |Var-Table | **Auto** |MEM Global                      |WORD      |A %MW1000  "
      "     |    -|                                |\n"
      "|                                |          |          |                                |          |          "
      "      |     |vartable                        |\n"
      "|Lamp                            |Var-Table |User      |I/O Output                      |BOOL      |A %QX80.1  "
      "     |    -|                                |\n"
      "|                                |          |          |                                |          |          "
      "      |     |vartable                        |\n" +
      sep + "Speed %MW1000 \n";
  EXPECT_EQ(qztest::ReadWholeFile(path), expected);

  // Writing to the same path again also shows that the earlier content is replaced, not appended
  // to.
  PLCWordTableManager empty;
  ASSERT_EQ(empty.GenerateMapFile(path.c_str(), SheetName), 1);
  EXPECT_EQ(qztest::ReadWholeFile(path), header + sep);
  // The folder "none" does not exist, so the call has to report 0 and leave no file behind.
  EXPECT_EQ(manager.GenerateMapFile((folder.path() + "none/varmap.txt").c_str(), SheetName), 0);
  EXPECT_FALSE(platform::PathExists(folder.path() + "none/varmap.txt"));
}

}  // namespace
