// The code-generation report and its file "fragment.txt".
#include <gtest/gtest.h>

#include <string>

#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/Format.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class CodeGenReportTest : public CodegenFixture {
 protected:
  void SetUp() override {
    CodegenFixture::SetUp();
    TakeComponents(5);
    CompGetRecord(3).reference = "PWR4";
    NetComponent& ton = CompGetRecord(4);
    ton.symbolName = "TON";
    ton.reference = "T1";
    ton.physical = "%MW3";
  }
  CodeGenReport report;
};

TEST_F(CodeGenReportTest, EntriesNameComponentAndMember) {
  constexpr uint32_t kTestTon = 2;
  ASSERT_EQ(library.GetSymbolIndex("TON"), static_cast<int>(kTestTon));
  report.AddTreeBegin();
  report.AddEntry(0x10030000 | 514 << 6 | 1);        // PWR, member 1
  report.AddEntry(0x10040000 | kTestTon << 6 | 2);   // TON, its second input PT
  report.AddEntry(0x10040000 | kTestTon << 6 | 62);  // its main function
  report.AddEntry(0x10040000 | kTestTon << 6);       // no member
  report.AddEntry(0x10040000 | (512 + 4) << 6);      // CAST
  report.AddEntry(0x30000000);                       // an unknown kind
  EXPECT_EQ(report.GetCount(), 7u);
  EXPECT_EQ(*report.GetEntry(1), 0x10038081u);
  EXPECT_EQ(report.GetEntry(7), nullptr);
  const std::string rule = "+" + std::string(97, '-') + "\n";
  EXPECT_EQ(report.Format(),
            "\n" + rule +
                "|\n| Code fragment(s) analisys\n|\n"
                "| Written by the qzstudio diagram compiler, for the qzstudio project's internal use\n"
                "| The following code generatiom report is intented for study and improve\n"
                "| the ladder/fbd compiler optimization\n|\n" +
                rule +
                "> Tree Begin <\n"
                "NQC=10038081H Inst=   3 iLib=514 iMemb=   1 C=       PWR R=      PWR4(          ) M=       OUT\n"
                "NQC=10040082H Inst=   4 iLib=  2 iMemb=   2 C=       TON R=        T1(      %MW3) M=        PT\n"
                "NQC=100400BEH Inst=   4 iLib=  2 iMemb=  62 C=       TON R=        T1(      %MW3) M=  ACTIONFX\n"
                "NQC=10040080H Inst=   4 iLib=  2 iMemb=   0 C=       TON R=        T1(      %MW3) M= *INVALID*\n"
                "NQC=10048100H Inst=   4 iLib=516 iMemb=   0 C=      CAST R=        T1(          ) M= *INVALID*\n" +
                rule + "All done ...\n\n");
}

// Each entry names the pin its own symbol has at its member number, whether the entry
// before named the same pin, another pin of the symbol, the same number of another
// symbol or a pin the symbol lacks.
TEST_F(CodeGenReportTest, EachEntryNamesItsOwnPin) {
  const auto ton = static_cast<uint32_t>(library.GetSymbolIndex("TON"));
  const auto coil = static_cast<uint32_t>(library.GetSymbolIndex("COIL"));
  struct Case {
    uint32_t library;
    uint32_t member;
    const char* pin;
  };
  const Case cases[] = {{ton, 1, "IN"}, {ton, 2, "PT"}, {ton, 2, "PT"}, {coil, 2, ""},   {ton, 2, "PT"},
                        {ton, 3, "Q"},  {ton, 9, ""},   {ton, 4, "ET"}, {coil, 1, "IN"}, {ton, 1, "IN"}};
  std::string expected;
  for (const Case& c : cases) {
    const uint32_t word = CodeGenReport::kComponentEntry | 4u << 16 | c.library << 6 | c.member;
    report.AddEntry(word);
    expected +=
        platform::Format("NQC=%08lXH Inst=   4 iLib=%3d iMemb=%4d C=       TON R=        T1(      %%MW3) M=%10s\n",
                         static_cast<unsigned long>(word), c.library, c.member, c.pin);
  }
  const std::string text = report.Format();
  const std::size_t start = text.find("NQC=");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(text.substr(start, expected.size()), expected);
}

// Entries are kept in the order they were added, each one, as their room fills and
// grows, and again after the report was emptied.
TEST_F(CodeGenReportTest, EntriesAreKeptInOrderAsTheirRoomGrows) {
  for (int round = 0; round < 2; ++round) {
    report.Clear();
    for (uint32_t k = 0; k < 1000; ++k) ASSERT_EQ(report.AddEntry(CodeGenReport::kComponentEntry | k), 1);
    ASSERT_EQ(report.GetCount(), 1000u);
    for (uint32_t k = 0; k < 1000; ++k) EXPECT_EQ(*report.GetEntry(k), (CodeGenReport::kComponentEntry | k)) << k;
    EXPECT_EQ(report.GetEntry(1000), nullptr);
  }
}

// An entry line shows as the formatter shows it, its fields within their columns or
// wider: texts of every length from 1 to 4 and of 6 to 11 characters, library indexes
// of 3 and 4 digits, the widest index and member number.
TEST_F(CodeGenReportTest, EntryLinesShowAsTheFormatterShowsThem) {
  struct Case {
    const char* component;
    const char* reference;
    const char* physical;
    uint32_t library;
    uint32_t member;
    const char* shownComponent;  // as the entry names them
    const char* shownMember;
  };
  const Case cases[] = {
      {"TON", "T1", "%MW3", 2, 62, "TON", "ACTIONFX"},
      {"SEVENCH", "R", "%MW300", 2, 0, "SEVENCH", "*INVALID*"},
      {"TENCHARSXY", "REFERENCE0", "0123456789", 2, 0, "TENCHARSXY", "*INVALID*"},
      {"ELEVENCHARS", "T1", "", 2, 62, "ELEVENCHARS", "ACTIONFX"},
      {"TON", "REFERENCE01", "%MW3", 2, 62, "TON", "ACTIONFX"},
      {"TON", "", "PHYSICAL012", 2, 62, "TON", "ACTIONFX"},
      {"TON", "T1", "", 999, 63, "", "OUT"},
      {"TON", "T1", "", 1000, 1, "", "OUT"},
      {"TON", "T1", "", 1023, 62, "", "ACTIONFX"},
  };
  // Each case names its component and, at the widest index, one past the table, whose
  // texts are empty.
  for (const Case& c : cases) {
    NetComponent& component = GetNetwork().components[4];
    component.symbolName = c.component;
    CompSetReference(component, c.reference);
    component.physical = c.library < 512 ? c.physical : "";
    for (const uint32_t index : {4u, 4095u}) {
      report.Clear();
      const uint32_t word = CodeGenReport::kComponentEntry | index << 16 | c.library << 6 | c.member;
      report.AddEntry(word);
      const bool known = index == 4;
      const std::string expected = platform::Format(
          "NQC=%08lXH Inst=%4d iLib=%3d iMemb=%4d C=%10s R=%10s(%10s) M=%10s\n", static_cast<unsigned long>(word),
          index, c.library, c.member, known || c.library >= 512 ? c.shownComponent : "", known ? c.reference : "",
          known ? component.physical.c_str() : "", c.shownMember);
      const std::string text = report.Format();
      const std::size_t start = text.find("NQC=");
      ASSERT_NE(start, std::string::npos);
      EXPECT_EQ(text.substr(start, expected.size() + 1), expected + "+") << c.component << " " << index;
    }
  }
}

// The numbers of an entry line stand right-aligned in their columns as the formatter
// writes them, for every count of digits each can have: indexes of one to four
// digits, library indexes of one to three, member numbers of one and two.
TEST_F(CodeGenReportTest, EntryNumbersStandInTheirColumns) {
  const uint32_t indexes[] = {0, 7, 10, 99, 100, 999, 1000, 1009, 2048, 4095};
  const uint32_t libraries[] = {0, 9, 10, 99, 100, 511, 512, 999};
  const uint32_t members[] = {0, 1, 9, 10, 62, 63};
  for (const uint32_t index : indexes) {
    report.Clear();
    std::string expected;
    for (const uint32_t library : libraries) {
      for (const uint32_t member : members) {
        const uint32_t word = CodeGenReport::kComponentEntry | index << 16 | library << 6 | member;
        report.AddEntry(word);
        expected += platform::Format("NQC=%08lXH Inst=%4d iLib=%3d iMemb=%4d C=", static_cast<unsigned long>(word),
                                     index, library, member);
      }
    }
    std::string shown;
    const std::string text = report.Format();
    for (std::size_t at = text.find("NQC="); at != std::string::npos; at = text.find("NQC=", at + 1))
      shown += text.substr(at, text.find(" C=", at) + 3 - at);
    EXPECT_EQ(shown, expected) << index;
  }
}

TEST_F(CodeGenReportTest, TheFileIsWrittenWholeOrNotAtAll) {
  qztest::TempFolder folder;
  report.AddEntry(0x10038081);
  EXPECT_EQ(report.Write(folder.path().c_str(), "fragment.txt"), 1);
  EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "fragment.txt"), report.Format());
  EXPECT_EQ(report.Write((folder.path() + "missing/").c_str(), "fragment.txt"), 0);
  report.Clear();
  EXPECT_EQ(report.GetCount(), 0u);
}

}  // namespace
