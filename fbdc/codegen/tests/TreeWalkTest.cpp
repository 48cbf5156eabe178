// The code generator's tree walk on whole sheets: the ladder fixtures compile
// through the entry point into the sheet files kept as golden files, which
// assemble; the terminal search's order; the code-generation report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fbdc/Compilation.h"
#include "fbdc/analysis/TerminalSearch.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/codegen/IntermediateOperations.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/tests/LadderNetlists.h"
#include "fbdc/tests/SheetCompileFixture.h"
#include "platform/Format.h"
#include "testsupport/WholeFile.h"

namespace {

// The golden file of a sheet; with QZ_UPDATE_GOLDEN set the file is written instead.
void ExpectGolden(const std::string& name, std::string text, const std::string& folder) {
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
    text.replace(at, folder.size(), "<folder>/");
  const std::string path = std::string(std::getenv("QZ_TEST_DATA")) + "/" + name;
  if (std::getenv("QZ_UPDATE_GOLDEN")) qztest::WriteWholeFile(path, text);
  EXPECT_EQ(text, qztest::ReadWholeFile(path)) << name;
}

class TreeWalkTest : public SheetCompileTest {};

TEST_F(TreeWalkTest, LadderSheetsCompileIntoTheirGoldenFilesAndAssemble) {
  for (const LadderNetlist& sheet : LadderNetlists()) {
    SCOPED_TRACE(sheet.name);
    internal.clear();
    ASSERT_EQ(Compile(sheet.blocks), 0);
    EXPECT_EQ(Codes(), std::vector<uint16_t>{}) << ::testing::PrintToString(texts);
    EXPECT_TRUE(internal.empty()) << ::testing::PrintToString(internal);
    ExpectGolden(std::string(sheet.name) + ".asm.golden", qztest::ReadWholeFile(Asm()), net.folder());
    ExpectAssembles();
  }
}

TEST_F(TreeWalkTest, TheReportOfACoilOnTheRail) {
  ASSERT_EQ(Compile(LadderNetlists().front().blocks), 0);
  const std::string report = qztest::ReadWholeFile(Listing() + "fragment.txt");
  const std::size_t tree = report.find("> Tree Begin <\n");
  const std::size_t power = report.find("C=       PWR R=      PWR1(          ) M=       OUT\n");
  const std::size_t coil = report.find("C=    OUTPUT R= COMP_0000(          ) M= *INVALID*\n");
  ASSERT_NE(tree, std::string::npos) << report;
  ASSERT_NE(power, std::string::npos) << report;
  ASSERT_NE(coil, std::string::npos) << report;
  EXPECT_LT(tree, power);
  EXPECT_LT(power, coil);
}

// Three rungs of a power rail and a terminal, the terminals at (5,10), (2,20) and
// (9,10): components 1, 3 and 5 on nodes 1, 2 and 3.
void LoadThreeTerminals() {
  std::string blocks;
  const int places[][2] = {{5, 10}, {2, 20}, {9, 10}};
  for (int i = 0; i < 3; ++i) {
    blocks += NetlistBlock("PWR", ("PWR" + std::to_string(i)).c_str(), "", 2 * i + 1, 0, places[i][1],
                           {NetlistPlug("OUT", "BOOL", i + 1)});
    blocks += NetlistBlock("QX", ("Q" + std::to_string(i)).c_str(), "", 2 * i + 2, places[i][0], places[i][1],
                           {NetlistPlug("IN", "BOOL", i + 1)});
  }
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + blocks + "END\n"), 0);
}

// The search on loaded tables: terminals in reading order, compiled ones never again.
TEST_F(TreeWalkTest, TerminalsComeInReadingOrder) {
  LoadThreeTerminals();
  TerminalSearch search;
  TerminalPlace place;
  std::vector<std::string> found;
  for (bool more = search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place); more;
       more = search.FindTerminalComponent(TerminalSearch::kReadingOrder, 0, place)) {
    found.push_back(platform::Format("(%d,%d)", CompGetX(place.component), CompGetY(place.component)));
    CompGetRecord(place.component).flags |= kFlagTerminalDone;
  }
  EXPECT_EQ(found, (std::vector<std::string>{"(5,10)", "(9,10)", "(2,20)"}));
  EXPECT_EQ(place.component, 0);
  EXPECT_EQ(place.node, 0);
  EXPECT_FALSE(search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place));
  EXPECT_FALSE(search.FindNextTerminal(TerminalSearch::kSessionPass, 1, place));
  EXPECT_EQ(place.component, 0);
  EXPECT_TRUE(Codes().empty());
}

// A terminal added between two steps (the component count changed) is met in its
// place: the search's key index follows the tables.
TEST_F(TreeWalkTest, ATerminalAddedDuringTheSearchIsMetInReadingOrder) {
  LoadThreeTerminals();
  TerminalSearch search;
  TerminalPlace place;
  ASSERT_TRUE(search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place));
  NetComponent pattern = CompGetRecord(place.component);
  pattern.x = 7;
  uint16_t added = 0;
  ASSERT_EQ(NetAddComponent("QX", "QN", pattern, true, &added, 0, 0), 0);
  const uint16_t bit = PlugGetRecord(CompGetPlugIndex(place.component, 0)).type;
  ASSERT_EQ(NetAddPlug({0, 1, "IN", added, bit, 'I', 0, 0}), 0);
  CompGetRecord(added).firstPlug = static_cast<uint16_t>(GetNetwork().plugCount - 1);
  std::vector<std::string> found;
  while (search.FindTerminalComponent(TerminalSearch::kReadingOrder, 0, place)) {
    found.push_back(platform::Format("(%d,%d)", CompGetX(place.component), CompGetY(place.component)));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"(7,10)", "(9,10)", "(2,20)"}));
  EXPECT_TRUE(Codes().empty());
}

// A session's terminals: those on its own nodes and on nodes of every session, in
// the session's component order.
TEST_F(TreeWalkTest, ASessionFindsTheTerminalsOfItsNodes) {
  LoadThreeTerminals();
  SetNodeSession(1, 2);
  SetNodeSession(2, -1);
  SetNodeSession(3, 1);
  TerminalSearch search;
  TerminalPlace place;
  std::vector<uint16_t> found;
  for (bool more = search.FindNextTerminal(TerminalSearch::kSessionPass, 1, place); more;
       more = search.FindTerminalComponent(TerminalSearch::kSessionPass, 1, place)) {
    found.push_back(place.component);
  }
  EXPECT_EQ(found, (std::vector<uint16_t>{3, 5}));
}

// A terminal without exactly one plug ends either pass: 2006 in a session, 707 in
// reading order.
TEST_F(TreeWalkTest, ATerminalWithTwoPlugsEndsTheSearch) {
  LoadThreeTerminals();
  SetNodeSession(1, 1);
  CompGetRecord(1).plugCount = 2;
  TerminalSearch search;
  TerminalPlace place;
  EXPECT_FALSE(search.FindNextTerminal(TerminalSearch::kSessionPass, 1, place));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{2006});
  EXPECT_FALSE(search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{707});
  EXPECT_EQ(place.component, 0);
}

// Such a terminal ends a session's pass wherever it sits in the saved sheet, before
// the session's own terminals.
TEST_F(TreeWalkTest, ATerminalWithTwoPlugsOutsideTheSessionEndsItsPass) {
  LoadThreeTerminals();
  CompGetRecord(1).plugCount = 2;
  SaveNetwork();
  SetNodeSession(3, 1);
  TerminalSearch search;
  TerminalPlace place;
  EXPECT_FALSE(search.FindNextTerminal(TerminalSearch::kSessionPass, 1, place));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{2006});
  CompGetRecord(1).plugCount = 1;
  ASSERT_TRUE(search.FindNextTerminal(TerminalSearch::kSessionPass, 1, place));
  EXPECT_EQ(place.component, 5);
}

// A coil on an input address is warned about and still written.
TEST_F(TreeWalkTest, ACoilOnAnInputAddressIsWarned) {
  ASSERT_EQ(Compile(NetlistBlock("PWR", "PWR1", "", 1, 0, 20, {NetlistPlug("OUT", "BOOL", 1)}) +
                    NetlistBlock("OUTPUT", "%IX0.5", "", 2, 40, 20, {NetlistPlug("IN", "BOOL", 1)})),
            0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{719});
  EXPECT_NE(texts[0].find("An OUTPUT block is writing a phisical input cell <%IX0.5>"), std::string::npos) << texts[0];
  EXPECT_NE(qztest::ReadWholeFile(Asm()).find("\tbl __output\n\t.word 0x00000005\n"), std::string::npos);
}

// A watched member of a block gets a hook routine that calls the member with the
// block's records, its label naming the sheet (1); the sheet still assembles.
TEST_F(TreeWalkTest, AWatchedMemberGetsAHook) {
  const std::vector<LadderNetlist> sheets = LadderNetlists();
  GetCompilerState().datastructTargetLanguage = 254;
  const uint16_t result = Compile(sheets.back().blocks);
  GetCompilerState().datastructTargetLanguage = 0;
  ASSERT_EQ(result, 0);
  const std::string text = qztest::ReadWholeFile(Asm());
  const std::size_t hook = text.find("__hk_probe_seen_sheet_0001_6:\n");
  ASSERT_NE(hook, std::string::npos) << text;
  EXPECT_NE(text.find("\t.extern __probe_seen\n"), std::string::npos);
  EXPECT_NE(text.find("\tbl __probe_seen\n", hook), std::string::npos);
  ExpectAssembles();
}

// The operand behind a call needs an address: without one, internal error 6200.
TEST_F(TreeWalkTest, AnInlineOperandNeedsAnAddress) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {}) + "END\n"), 0);
  EXPECT_FALSE(IlInlineOperand(true, 0));
  EXPECT_EQ(internal, std::vector<int>{6200});
  EXPECT_TRUE(IlInlineOperand(false, 0));
}

// Each rail's banner names its mark and its kind between two separators.
TEST_F(TreeWalkTest, TheRailBannersNameTheirMarkAndKind) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {}) + "END\n"), 0);
  struct Case {
    void (*rail)(bool, uint16_t);
    const char* line;
  };
  const Case cases[] = {{IlPower, "\t# IL : (+) <ADD> POWER COMPONENT REF=<A1>\n"},
                        {IlZero, "\t# IL : (Z) <ADD> ZERO COMPONENT REF=<A1>\n"},
                        {IlGround, "\t# IL : (-) <ADD> GROUND COMPONENT REF=<A1>\n"}};
  for (const Case& c : cases) {
    GetPcodeBuffer().Reset();
    c.rail(false, 0);
    ASSERT_EQ(GetPcodeBuffer().GetCount(), 1);
    EXPECT_EQ(GetPcodeBuffer().CommentText(*GetPcodeBuffer().GetRecord(0)),
              Thumb2SeparatorLine() + c.line + Thumb2SeparatorLine());
  }
}

// A block's banners show the block depth in two digits at least, a third one from 100;
// the starting banner shows the depth it entered at, the ending one the depth it leaves to.
TEST_F(TreeWalkTest, TheBlockBannersShowTheBlockDepth) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {}) + "END\n"), 0);
  struct Case {
    uint8_t depth;
    const char* shown;
  };
  const Case cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "100"}, {254, "254"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    GetPcodeBuffer().Reset();
    CurrentCompilation().blockDepth = c.depth;
    IlStartBlock(false, 0);
    EXPECT_EQ(CurrentCompilation().blockDepth, c.depth + 1);
    IlEndBlock(false, 0);
    EXPECT_EQ(CurrentCompilation().blockDepth, c.depth);
    ASSERT_EQ(GetPcodeBuffer().GetCount(), 1);  // the two comments joined
    const std::string shown(c.shown);
    EXPECT_EQ(GetPcodeBuffer().CommentText(*GetPcodeBuffer().GetRecord(0)),
              Thumb2SeparatorLine() + "\t# (" + shown + ") IL : (STARTING FUNCTION BLOCK <ADD> REF=<A1>)\n" +
                  Thumb2SeparatorLine() + Thumb2SeparatorLine() + "\t# (" + shown +
                  ") IL : (ENDING FUNCTION BLOCK <ADD> REF=<A1>)\n" + Thumb2SeparatorLine());
  }
  CurrentCompilation().blockDepth = 0;
}

}  // namespace
