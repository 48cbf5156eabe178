// A sheet's assembler file from its frame pieces: header, sections, externs, entry
// and cycle, the init routine and watch hooks, the instance data blocks and the data
// areas; it passes the preprocessor and assembles without a message. Also the
// constant encoding of instance records.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/codegen/ConstantEncoding.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/SheetFrame.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2SheetPieces.h"
#include "fbdc/tests/CodegenFixture.h"
#include "platform/File.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ArmTools.h"
#include "testsupport/WholeFile.h"

namespace {

// A block with both records: PROPSTR (its constants) and DATASTR (ACC, error, and an
// item not laid out).
void AddPulseSymbol(LibraryV200& library, const char* name = "PULSE", const char* errorItem = "error") {
  SymbolV200& symbol = *library.AppendNewSymbol();
  symbol.SetName(name);
  symbol.GetHeader().typeFlags = kTypeState | kTypePlugStructure | kTypeDataStructure;
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = 'I';
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = kIecBool;
  pin.SetName("IN");
  symbol.AppendPlug(&pin);
  symbol.SetActionFx("pulse");
  auto* items = new DataStructItemList;
  items->SetLanguage(254);
  for (const auto& [name, type, kind] :
       {std::tuple{"ACC", kIecDword, 1}, {errorItem, kIecWord, 1}, {"X", kIecWord, 0}}) {
    auto* item = new DataStructItem;
    item->name = name;
    item->dataType = type;
    item->byte4 = static_cast<uint8_t>(kind);
    items->AddItem(item, 0);
  }
  symbol.GetDataStruct()->AddItem(items, 0);
}

class SheetFrameTest : public CodegenFixture {
 protected:
  void SetUp() override {
    CodegenFixture::SetUp();
    AddPulseSymbol(library);
    ASSERT_EQ(Load(NetlistHeader() +
                   NetlistBlock("PULSE", "P.1", "", 7, 40, 80, {"(\"IN\",BOOL,1)"},
                                {"(\"PT\",DWORD,1000)", "(\"error\",WORD,5)"}) +
                   "END\n"),
              0)
        << ::testing::PrintToString(MessageCodes());
  }
  // The whole file: frame, one tree, the init routine and one watch hook.
  std::string Compile(bool sheetRoutine, bool netBreak) {
    GenFileHeader();
    GenSections();
    GenExterns();
    if (sheetRoutine) {
      GenSheetEnter();
    } else {
      GenMainEntry();
      GenInitCall();
      GenForeverLoop();
    }
    const NetComponent& pulse = CompGetRecord(0);
    LowerCall(kRailSymbol, kKindPower, nullptr, nullptr, 0, 0);
    LowerMovePreviousResult(0);
    LowerStructureReferences(3, pulse.variableHandle, 7);
    LowerComponentCall(0, "pulse", pulse.flags, 0);
    if (netBreak) {
      const uint16_t number = NewNetBreakNumber();
      LowerNetBreakWrite(0, number);
      LowerNetBreakRead(0, number);
      OperandStackPush(0, CompGetPlugIndex(0, 0), kIecWord);
      LowerStackLoad(2, kIecWord, 0);
      OperandStackRelease(0);
    }
    if (sheetRoutine) {
      GenSheetLeave();
    } else {
      GenMainLoopEnd();
    }
    Thumb2EmitInitRoutineHead();
    LowerStructureReferences(3, pulse.variableHandle, 7);
    LowerMemberCall(0, "pulse", "init", 0, 0);
    Thumb2EmitInitRoutineTail();
    Thumb2EmitWatchHooksBanner();
    Thumb2EmitHookLabel(Thumb2HookLabel("pulse", "acc", 0, 7));
    Thumb2EmitHookEnter();
    LowerStructureReferences(3, pulse.variableHandle, 7);
    LowerMemberCall(0, "pulse", "acc", 0, 0);
    Thumb2EmitHookLeave();
    EXPECT_TRUE(GenExternalDeclarations());
    return Print([] {
      EXPECT_EQ(GenInstanceData(), 1);
      EXPECT_EQ(GenDataSections(), 1);
    });
  }
  static void ExpectBuilds(const std::string& text) {
    const qztest::AssemblyResult result = qztest::PreprocessAndAssembleThumb(text);
    if (!result.available) GTEST_SKIP() << "the GNU ARM tools are not available";
    EXPECT_EQ(result.exitCode, 0) << result.messages;
    EXPECT_EQ(result.messages, "");
  }
};

TEST_F(SheetFrameTest, AMainProgramSheetFollowsItsGoldenFile) {
  const std::string text = Compile(false, true);
  EXPECT_EQ(text, qztest::ReadWholeFile(std::string(std::getenv("QZ_TEST_DATA")) + "/MainFrame.golden"));
  EXPECT_TRUE(internal.empty());
  ExpectBuilds(text);
}

// The output pass printed record by record through the record printer, as a buffer
// without a pass printer prints, writes the same file as the target's pass printer.
TEST_F(SheetFrameTest, ARecordByRecordOutputPassFollowsTheSameGoldenFile) {
  GetPcodeBuffer().SetPrinter(Thumb2PrintRecord);
  EXPECT_EQ(Compile(false, true),
            qztest::ReadWholeFile(std::string(std::getenv("QZ_TEST_DATA")) + "/MainFrame.golden"));
  EXPECT_TRUE(internal.empty());
}

TEST_F(SheetFrameTest, ASheetRoutineWithoutNetBreaksEndsWithTheEndLine) {
  GetCompilerState().multisheetFlag = 1;
  const std::string text = Compile(true, false);
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "\t.end\n");
  EXPECT_EQ(text.find("__netbrk__"), std::string::npos);
  EXPECT_NE(text.find("\t.global __qzmain\n\t.global __qzinit\n"), std::string::npos);
  EXPECT_NE(text.find("\t# Enter\n"), std::string::npos);
  EXPECT_NE(text.find("\tstmfd sp!,{lr}\n\tmov r0,#1\n"), std::string::npos);
  ExpectBuilds(text);
}

TEST_F(SheetFrameTest, SheetZeroAlsoDefinesTheWatchTableLabels) {
  GetCompilerState().sheetNumber = 0;
  const std::string text = Compile(false, false);
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
  ASSERT_EQ(result.exitCode, 0) << result.messages;
  for (const char* label : {" R __prptr_inst_0007__\n", " D __dtptr_inst_0007__\n",
                            " R __prptr_sheet_0000_inst_0007__\n", " D __dtptr_sheet_0000_inst_0007__\n"})
    EXPECT_NE(result.symbols.find(label), std::string::npos) << label << result.symbols;
  EXPECT_EQ(result.symbols.find(" U "), result.symbols.find(" U __HandleSysTick")) << "no other undefined symbol";
}

// Each item of an instance's comment stands right-aligned in 16 columns behind "\t# ",
// an underscore in front of a directive's name counted; a longer name is kept whole.
TEST_F(SheetFrameTest, CommentItemsStandInSixteenColumns) {
  NetworkTables& network = GetNetwork();
  const uint16_t first = CompGetRecord(0).firstConstant;
  network.constants[first].name = "SIXTEEN_LETTERS_";
  network.constants[first + 1].name = "SEVENTEEN_LETTERS";
  VarEntry instance;
  instance.componentIndex = 0;
  std::string text;
  Thumb2AppendComponentComment(text, instance, "");
  for (const char* line : {"\t# SIXTEEN_LETTERS_    4\n", "\t# SEVENTEEN_LETTERS    2\n", "\t#           _error    2\n",
                           "\t#              ACC    4\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// An instance's comment prints as every comment does ('%' and '.' as '_', ending at a
// NUL character), and its data follows whole, its dots kept: with a reference and item
// names that print as they are or not, each or both.
TEST_F(SheetFrameTest, AnInstanceCommentPrintsAsACommentAndItsDataWhole) {
  struct Case {
    std::string reference;
    std::string name;
    std::string shownReference;
    std::string shown;
    bool cut;
  };
  const std::string plainItem = "\t#" + std::string(15, ' ') + "PT    4\n";
  const Case cases[] = {
      {"P.1", "P%T.X", "REF = P_1,inst_0007\n", "\t#            P_T_X    4\n", false},
      {"P.1", std::string("PT\0.%", 5), "REF = P_1,inst_0007\n", "\t#            PT\t# CONST\n", true},
      {"P.1", std::string("\0", 1), "REF = P_1,inst_0007\n", "\t#                \t# CONST\n", true},
      {"P1", "PT", "REF = P1,inst_0007\n", plainItem, false},
      {"P%1", "PT", "REF = P_1,inst_0007\n", plainItem, false},
      {std::string("P1\0.%", 5), "PT", "REF = P1,inst_0007\n", plainItem, false},
      {"P1", "P.T", "REF = P1,inst_0007\n", "\t#              P_T    4\n", false},
      {"P1", std::string("P\0", 2), "REF = P1,inst_0007\n", "\t#               P\t# CONST\n", true},
  };
  for (const Case& c : cases) {
    CompGetRecord(0).reference = c.reference;
    CompGetConstant(0, 0).name = c.name;
    const std::string text = Print([] { EXPECT_EQ(GenInstanceData(), 1); });
    EXPECT_NE(text.find("\t# DPNBLOCK " + c.shownReference), std::string::npos) << text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    EXPECT_EQ(text.find("\t# DATASTR\n") == std::string::npos, c.cut) << text;
    EXPECT_NE(
        text.find("\t# CONST\n\t.section ._const , \"a\"\n\t.align 1\n\t.global __dtptr_sheet_0002_inst_0007__\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("__prptr_sheet_0002_inst_0007__:\n\t.byte 0xE8,0x03,0x00,0x00\n\t.byte 0x05,0x00\n\t# IDATA\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("__rdata_inst_0007__:\t# No RDATA\n\t#----------#\n\n"), std::string::npos) << text;
  }
}

// A symbol's name and a DATASTR part with '%' and '.' in them print as every comment
// does, each in a block of its own, and the part of the next instance's symbol, which has
// neither, as it was made.
TEST_F(SheetFrameTest, ASymbolAndItsDataItemsPrintAsACommentDoes) {
  AddPulseSymbol(library, "PUL.SE%");
  AddPulseSymbol(library, "DOTTED", "err.or%");
  ReleaseCompilerTables();
  ASSERT_EQ(InitCompilerTables(), 0);
  std::string blocks;
  int instance = 7;
  for (const char* symbol : {"PUL.SE%", "DOTTED", "PULSE"}) {
    blocks += NetlistBlock(symbol, "D1", "", instance++, 40, 80, {"(\"IN\",BOOL,1)"},
                           {"(\"PT\",DWORD,1000)", "(\"error\",WORD,5)"});
  }
  ASSERT_EQ(Load(NetlistHeader() + blocks + "END\n"), 0) << ::testing::PrintToString(MessageCodes());
  const std::string text = Print([] { EXPECT_EQ(GenInstanceData(), 1); });
  const std::string plainItems = "\t# DATASTR\n\t#              ACC    4\n\t#           _error    2\n";
  const std::string dottedItems = "\t# DATASTR\n\t#              ACC    4\n\t#          err_or_    2\n";
  struct Block {
    const char* head;
    const std::string& items;
  };
  const Block expected[] = {
      {"\t# DPNBLOCK REF = D1,inst_0007\n\t#\n\t# Component PUL_SE_ Consist Of:\n", plainItems},
      {"\t# DPNBLOCK REF = D1,inst_0008\n\t#\n\t# Component DOTTED Consist Of:\n", dottedItems},
      {"\t# DPNBLOCK REF = D1,inst_0009\n\t#\n\t# Component PULSE Consist Of:\n", plainItems},
  };
  std::size_t at = 0;
  for (const Block& block : expected) {
    at = text.find(block.head, at);
    ASSERT_NE(at, std::string::npos) << block.head << text;
    const std::size_t items = text.find("\t# DATASTR\n", at);
    EXPECT_EQ(text.compare(items, block.items.size(), block.items), 0) << block.head << text;
  }
  EXPECT_EQ(text.find_first_of("%"), std::string::npos) << text;
}

// Each block lists the items of its own symbol, as the comment of its instance alone
// does, when instances of two symbols alternate (one without items), and reserves the
// record they add up to.
TEST_F(SheetFrameTest, EachInstanceBlockListsTheItemsOfItsOwnSymbol) {
  ReleaseCompilerTables();
  ASSERT_EQ(InitCompilerTables(), 0);
  ASSERT_EQ(Load(NetlistHeader() +
                 NetlistBlock("PULSE", "P1", "", 7, 40, 80, {"(\"IN\",BOOL,1)"},
                              {"(\"PT\",DWORD,1000)", "(\"error\",WORD,5)"}) +
                 NetlistBlock("TON", "U2", "", 8, 40, 120, {"(\"IN\",BOOL,1)"}, {"(\"PT\",TIME,20)"}) +
                 NetlistBlock("PULSE", "P3", "", 9, 40, 160, {"(\"IN\",BOOL,1)"},
                              {"(\"PT\",DWORD,1000)", "(\"error\",WORD,5)"}) +
                 "END\n"),
            0)
      << ::testing::PrintToString(MessageCodes());
  const std::string text = Print([] { EXPECT_EQ(GenInstanceData(), 1); });
  std::size_t at = 0;
  for (const VarEntry& instance : GetVarSegments().GetInstances()) {
    std::string comment;
    Thumb2AppendComponentComment(comment, instance, "\t#---------------------------------------#\n");
    at = text.find(comment, at);
    ASSERT_NE(at, std::string::npos) << comment << text;
  }
  EXPECT_EQ(GetVarSegments().GetInstances().size(), 3u);
  for (const char* space :
       {"__zdata_inst_0007__:\t.space 6\n", "__zdata_inst_0008__:\n\t# PROPSTR\n", "__zdata_inst_0009__:\t.space 6\n"})
    EXPECT_NE(text.find(space), std::string::npos) << space << text;
}

// Instances of one symbol one after another each show their own constants: the middle
// one the same as its neighbours', or with a constant renamed, of another type, taken as
// a resource operand, or one fewer; the last one then shows the first one's again.
TEST_F(SheetFrameTest, EachInstanceOfASymbolListsItsOwnConstants) {
  struct Case {
    const char* change;
    void (*apply)();
  };
  const Case cases[] = {
      {"none", [] {}},
      {"renamed", [] { CompGetConstant(1, 0).name = "PX"; }},
      {"retyped", [] { CompGetConstant(1, 0).type = kIecWord; }},
      {"resource", [] { CompGetConstant(1, 1).flags = kConstantResourceOperand; }},
      {"fewer", [] { CompGetRecord(1).constantCount = 1; }},
  };
  for (const Case& c : cases) {
    ReleaseCompilerTables();
    ASSERT_EQ(InitCompilerTables(), 0);
    std::string blocks;
    for (const char* reference : {"P1", "P2", "P3"}) {
      blocks += NetlistBlock("PULSE", reference, "", 7 + (reference[1] - '1'), 40, 80, {"(\"IN\",BOOL,1)"},
                             {"(\"PT\",DWORD,1000)", "(\"error\",WORD,5)"});
    }
    ASSERT_EQ(Load(NetlistHeader() + blocks + "END\n"), 0) << ::testing::PrintToString(MessageCodes());
    c.apply();
    const std::string text = Print([] { EXPECT_EQ(GenInstanceData(), 1); });
    std::size_t at = 0;
    for (const VarEntry& instance : GetVarSegments().GetInstances()) {
      std::string comment = "\t# DPNBLOCK REF = " + CompGetRecord(instance.componentIndex).reference + ",inst_000" +
                            std::to_string(instance.netlistNumber) + "\n\t#\n";
      Thumb2AppendComponentComment(comment, instance, "\t#---------------------------------------#\n");
      at = text.find(comment, at);
      ASSERT_NE(at, std::string::npos) << c.change << "\n" << comment << text;
    }
    EXPECT_EQ(GetVarSegments().GetInstances().size(), 3u) << c.change;
  }
}

TEST_F(SheetFrameTest, TheHeaderNamesTheReleaseAndTheLaunchWhenStamped) {
  GetCompilerState().headerStampFlag = 1;
  GenFileHeader();
  const std::string text = Print();
  EXPECT_NE(text.find("\t# Compiler Release : qzstudio diagram compiler 1_0, 2026-12-13\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("*TIMESTAMP*"), std::string::npos);
}

TEST_F(SheetFrameTest, TheFileLineNamesTheNetlistWithoutItsFolder) {
  for (const auto& [path, name] :
       {std::pair{"C:\\work\\Lst\\pump.net", "pump.net"}, {"a/b\\c.net", "c.net"}, {"plain.net", "plain.net"}}) {
    EXPECT_EQ(Thumb2FileName(path), name);
  }
}

TEST(SheetPieces, CommentItemsThatWouldBeDirectivesTakeAnUnderscore) {
  EXPECT_EQ(Thumb2CommentItem("error"), "_error");
  EXPECT_EQ(Thumb2CommentItem("include"), "_include");
  EXPECT_EQ(Thumb2CommentItem("7up"), "_7up");
  EXPECT_EQ(Thumb2CommentItem("errors"), "errors");
  EXPECT_EQ(Thumb2CommentItem("ERROR"), "ERROR");
  EXPECT_EQ(Thumb2CommentItem("warning"), "_warning");
  EXPECT_EQ(Thumb2CommentItem(""), "");
  std::string lines = "x\n";
  EXPECT_EQ(Thumb2AppendByteLines(lines, std::vector<uint8_t>{1, 2, 3, 4, 5, 6}.data(), 6, 4),
            "x\n\t.byte 0x01,0x02,0x03,0x04\n\t.byte 0x05,0x06\n");
}

NetConstant Constant(uint16_t type, uint32_t word) {
  NetConstant constant;
  constant.type = type;
  constant.value.type = type;
  for (int i = 0; i < 4; ++i) constant.value.bytes[i] = static_cast<uint8_t>(word >> (8 * i));
  return constant;
}

struct EncodeCase {
  uint16_t type;
  uint32_t word;
  uint8_t sizeClass;
  std::vector<uint8_t> bytes;
};

TEST(ConstantEncoding, EachTypeTakesItsBytesByTheSizeClass) {
  const EncodeCase cases[] = {
      {kIecWord, 0x1234, 4, {0x34, 0x12, 0, 0}},
      {kIecWord, 0x1234, 1, {0x34, 0x12}},
      {kIecBool, 1, 1, {1}},
      {kIecBool, 1, 2, {1, 0}},
      {kIecByte, 0xAB, 4, {0xAB, 0, 0, 0}},
      {kIecDint, 0x80000001, 1, {1, 0, 0, 0x80}},
      {kIecReal, 0x3F800000, 4, {0, 0, 0x80, 0x3F}},
      {kIecSint, 5, 4, {}},
      {kIecLreal, 5, 4, {}},
  };
  for (const EncodeCase& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(EncodeConstant(out, Constant(c.type, c.word), c.sizeClass, false), c.bytes.size());
    EXPECT_EQ(out, c.bytes) << c.type << " class " << int{c.sizeClass};
    EXPECT_EQ(EncodeConstant(out, Constant(c.type, c.word), c.sizeClass, true), 0);
  }
}

TEST_F(SheetFrameTest, InstanceConstantsTakeResourceOperandsWhole) {
  NetConstant& second = CompGetConstant(0, 1);
  second.flags = kConstantResourceOperand;
  second.number = 0x00000025;
  std::vector<uint8_t> out;
  const VarEntry* record = GetVarSegments().FindInstance(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(EncodeInstanceConstants(out, *record, 1), 8);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xE8, 0x03, 0, 0, 0x25, 0, 0, 0}));
  NetConstant odd = Constant(99, 1);
  EXPECT_EQ(EncodeConstant(out, odd, 1, false), 0);
  EXPECT_EQ(internal, std::vector<int>{fbdc::kListFull});
}

}  // namespace

namespace {

// The file system refuses bytes beyond a small size (the signal that would end the
// process is ignored), from the start or only once the records are printed, when the
// instance data and the data areas follow: the output fails and the file is not put
// in place.
TEST_F(SheetFrameTest, AFileThatRefusesItsBytesFailsTheOutput) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 512;
  for (const bool refusedAfterRecords : {false, true}) {
    for (int i = 0; i < 200; ++i) LowerCall(0, 0, "pulse", nullptr, 0, 0);
    qztest::TempFile file("sheet.asm");
    PcodeBuffer& out = GetPcodeBuffer();
    out.SetFileName(file.c_str());
    ASSERT_EQ(out.OpenOutputFile(), 1);
    if (!refusedAfterRecords) setrlimit(RLIMIT_FSIZE, &small);
    const bool records = GenWriteAll() == 1;
    setrlimit(RLIMIT_FSIZE, &small);
    const int written = records && GenInstanceData() && GenDataSections() && out.CloseOutputFile();
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_TRUE(records || !refusedAfterRecords);
    EXPECT_EQ(written, 0) << refusedAfterRecords;
    out.Reset();
    EXPECT_FALSE(platform::PathExists(file.path())) << refusedAfterRecords;
  }
}

}  // namespace
