// The analysis phases on loaded tables, where a netlist alone cannot reach the case:
// CAST blocks, the family and ground limits, the READ/WRITE split without a free
// node, lost trees, restoring a session's blocks and the reading order of the
// terminals across saves, two at one point among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fbdc/CompilerState.h"
#include "fbdc/analysis/CastBlocks.h"
#include "fbdc/analysis/ExploreTree.h"
#include "fbdc/analysis/FamilyGrouping.h"
#include "fbdc/analysis/ReadWriteSplit.h"
#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/analysis/TerminalSearch.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkNormalisation.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/tests/CompilerFixture.h"
#include "fbdc/tests/LadderNetlists.h"
#include "platform/Format.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class AnalysisPhasesTest : public CompilerTablesTest {
 protected:
  // Loads the blocks; node 1 then belongs to session 1 with its outputs powered.
  static void Load(const std::string& blocks) {
    ASSERT_EQ(LoadNetlistText(NetlistHeader() + blocks + "END\n"), 0);
    SetNodeSession(1, 1);
    NetNode& node = NodeGetRecord(1);
    for (uint8_t l = 0; l < node.linkCount; ++l) {
      node.links[l].flags = PlugGetRecord(node.links[l].plug).workDirection == 'O' ? kLinkPowered : 0;
    }
  }
  // The running trace written while `run` runs.
  static std::string Traced(const std::function<void()>& run) {
    const qztest::TempFile netlist("sheet.net");
    CompilerState& state = GetCompilerState();
    state.traceFlags = kTraceFiles;
    state.netlistPath = netlist.path();
    state.listingDir = netlist.folder();
    EXPECT_EQ(trace::OpenTraceFiles(), 0);
    run();
    trace::CloseTraceFiles();
    state.traceFlags = 0;
    return qztest::ReadWholeFile(netlist.folder() + "sheet.dia");
  }
  // Every free node taken by a link to plug 0, outside every session.
  static void FillNodes() {
    NetworkTables& t = GetNetwork();
    for (NetNode& node : t.nodes) {
      if (node.linkCount == 0) node.linkCount = 1;
    }
    t.nodesUsed = kNodeCapacity;
  }
};

TEST_F(AnalysisPhasesTest, EveryMismatchedInputIsCast) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1) +
       NetlistOutput("QD", "DINT", "Q2", 3, 80, 60, 1) + NetlistOutput("QWD", "WORD", "Q3", 4, 80, 100, 1) +
       NetlistOutput("QX", "BOOL", "Q4", 5, 80, 140, 1));
  ASSERT_EQ(PlaceCastBlocks(1), 0);
  const NetworkTables& t = GetNetwork();
  ASSERT_EQ(t.componentCount, 8);
  EXPECT_EQ(CompGetRecord(5).intrinsicCode, 0x40104u);
  EXPECT_EQ(CompGetRecord(6).intrinsicCode, 0x40106u);
  EXPECT_EQ(CompGetRecord(7).intrinsicCode, 0x40109u);
  EXPECT_EQ(NodeGetRecord(1).linkCount, 5);  // the driver, the BOOL input and three CAST inputs
  for (uint16_t c = 5; c < 8; ++c) {
    const NetPlug& out = PlugGetRecord(CompGetPlugIndex(c, 1));
    EXPECT_EQ(NodeGetRecord(out.node).linkCount, 2);
  }
  EXPECT_TRUE(internal.empty());
  EXPECT_TRUE(Codes().empty());
}

// A session casts the inputs of its own nodes alone; one without a node that wants a
// cast places none.
TEST_F(AnalysisPhasesTest, OnlyTheSessionsOwnNodesAreCast) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1) +
       NetlistSource("IX", "BOOL", "I2", 3, 10, 60, 2) + NetlistOutput("QW", "INT", "Q2", 4, 80, 60, 2));
  SetNodeSession(2, 2);
  NodeGetRecord(2).links[0].flags = kLinkPowered;  // I2's output
  const NetworkTables& t = GetNetwork();
  const auto inputNode = [](uint16_t c) { return PlugGetRecord(CompGetPlugIndex(c, 0)).node; };
  ASSERT_EQ(PlaceCastBlocks(3), 0);
  EXPECT_EQ(t.componentCount, 4);
  ASSERT_EQ(PlaceCastBlocks(2), 0);
  EXPECT_EQ(t.componentCount, 5);
  EXPECT_NE(inputNode(3), 2);
  EXPECT_EQ(inputNode(1), 1);
  ASSERT_EQ(PlaceCastBlocks(1), 0);
  EXPECT_EQ(t.componentCount, 6);
  EXPECT_NE(inputNode(1), 1);
  EXPECT_TRUE(Codes().empty());
}

// The split tells the cast phase when no node wants a CAST; whenever it says so, a
// full look places none.
TEST_F(AnalysisPhasesTest, TheSplitTellsWhenNoCastIsWanted) {
  enum Inverse { kNone, kInput, kOutput };
  struct Case {
    const char* name;
    std::string blocks;
    Inverse inverse;
    bool castMayBeWanted;
  };
  const std::string source = NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1);
  const Case cases[] = {
      {"same type", source + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1), kNone, false},
      {"other type", source + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1), kNone, true},
      {"other type leading inverse", source + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1), kInput, false},
      {"output leading inverse", source + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1), kOutput, false},
      {"no output", NetlistOutput("QX", "BOOL", "Q1", 1, 80, 20, 1) + NetlistOutput("QW", "INT", "Q2", 2, 80, 60, 1),
       kNone, false},
      {"a cut node",
       source + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1) + NetlistOutput("QX", "BOOL", "Q2", 3, 80, 60, 1),
       kNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(InitCompilerTables(), 0);
    Load(c.blocks);
    NetNode& node = NodeGetRecord(1);
    for (uint8_t l = 0; l < node.linkCount; ++l) {
      const char direction = PlugGetRecord(node.links[l].plug).workDirection;
      if ((c.inverse == kInput && direction == 'I') || (c.inverse == kOutput && direction == 'O'))
        node.links[l].flags |= kLinkLeadsInverse;
    }
    bool castMayBeWanted = !c.castMayBeWanted;
    ASSERT_EQ(ReadWriteSplit(1, &castMayBeWanted), 0);
    EXPECT_EQ(castMayBeWanted, c.castMayBeWanted);
    const uint16_t components = GetNetwork().componentCount;
    ASSERT_EQ(PlaceCastBlocks(1), 0);
    if (!castMayBeWanted) {
      EXPECT_EQ(GetNetwork().componentCount, components);
    }
  }
}

// A session cuts its own nodes alone, and marks their powered outputs though none is
// cut.
TEST_F(AnalysisPhasesTest, TheSplitCutsTheSessionsOwnNodesAndMarksTheirOutputs) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1) +
       NetlistSource("IX", "BOOL", "I2", 3, 10, 60, 2) + NetlistOutput("QX", "BOOL", "Q2", 4, 80, 60, 2) +
       NetlistOutput("QX", "BOOL", "Q3", 5, 80, 100, 2));
  SetNodeSession(2, 2);
  const NetworkTables& t = GetNetwork();
  NetNode& node = NodeGetRecord(1);
  for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].flags = 0;
  ASSERT_EQ(ReadWriteSplit(1), 0);
  EXPECT_EQ(t.componentCount, 5);
  for (uint8_t l = 0; l < node.linkCount; ++l) {
    EXPECT_EQ((node.links[l].flags & kLinkPowered) != 0, PlugGetRecord(node.links[l].plug).workDirection == 'O') << l;
  }
  ASSERT_EQ(ReadWriteSplit(2), 0);
  EXPECT_EQ(t.componentCount, 8);  // WRITE and two READs
  EXPECT_TRUE(Codes().empty());
}

// An exploration puts its node in a state tree when a link it leaves as it found
// (one leading to an inverse tree) leads to a STATED-TREE, and powers each link by
// what lies behind it; the unpowered link of a node in a state tree is powered at the
// end as one leading to STATED-TREES.
TEST_F(AnalysisPhasesTest, AnExploredNodeJoinsAStateTreeByItsLinks) {
  struct Row {
    uint16_t keptFlags;  // of the second output's link, left as they are
    bool stateTree;
  };
  for (const Row& row : {Row{kLinkLeadsInverse, false}, Row{kLinkLeadsInverse | kLinkStatedTrees, true}}) {
    SCOPED_TRACE(row.keptFlags);
    ASSERT_EQ(InitCompilerTables(), 0);
    Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1) +
         NetlistOutput("QX", "BOOL", "Q2", 3, 80, 60, 1));
    NetNode& node = NodeGetRecord(1);
    const NetPlug& source = PlugGetRecord(CompGetPlugIndex(0, 0));
    const NetPlug& entry = PlugGetRecord(CompGetPlugIndex(1, 0));
    const NetPlug& kept = PlugGetRecord(CompGetPlugIndex(2, 0));
    node.links[kept.slot].flags = row.keptFlags;
    ResetExploreDepth();
    TreeInfo tree{};
    ExploreTree(1, static_cast<uint8_t>(entry.slot), tree, true, 1, 0);
    EXPECT_EQ((node.flags & kNodeStateTree) != 0, row.stateTree);
    EXPECT_EQ(node.links[source.slot].flags & kLinkPowered, kLinkPowered);
    EXPECT_EQ(node.links[kept.slot].flags & kLinkStatedTrees, row.stateTree ? kLinkStatedTrees : 0);
    EXPECT_EQ(node.links[kept.slot].flags & kLinkPowered, row.stateTree ? kLinkPowered : 0);
    EXPECT_EQ(tree[kCountSourced], 1);
  }
}

// Below each node's results head its population is written a level deeper, at every
// depth: in the trace's shallow levels and below them.
TEST_F(AnalysisPhasesTest, AResultsHeadIsFollowedByItsPopulationOneLevelDeeper) {
  Load(NetlistAdderChain(12));
  std::istringstream lines(Traced([] {
    const NetPlug& entry = PlugGetRecord(CompGetPlugIndex(13, 0));
    ResetExploreDepth();
    TreeInfo tree{};
    ExploreTree(entry.node, static_cast<uint8_t>(entry.slot), tree, true, 1, 0);
  }));
  std::vector<std::size_t> headDepths;
  std::string head;
  for (std::string line; std::getline(lines, line); head = line) {
    const std::size_t at = head.find("(R) After evaluating node <");
    if (at == std::string::npos) continue;
    EXPECT_EQ(line.find("-> "), at + 2) << head;
    EXPECT_NE(line.find(" components result to be the population of the forest"), std::string::npos) << line;
    headDepths.push_back(at / 2);
  }
  ASSERT_EQ(headDepths.size(), 13u);
  EXPECT_EQ(*std::min_element(headDepths.begin(), headDepths.end()), 0u);
  EXPECT_GT(*std::max_element(headDepths.begin(), headDepths.end()), trace::kShallowIndent);
}

// An exploration names each component it passes by what it does there (walking through
// one of type 16, scanning the inputs of any other) and each node it enters by the plug
// it enters from (the other plug of a bidirectional component), at every depth: in the
// trace's shallow levels and below them.
TEST_F(AnalysisPhasesTest, AnExplorationNamesTheComponentsItPassesAndTheNodesItEnters) {
  const auto explored = [](uint16_t output) {
    return Traced([output] {
      const NetPlug& entry = PlugGetRecord(CompGetPlugIndex(output, 0));
      ResetExploreDepth();
      TreeInfo tree{};
      ExploreTree(entry.node, static_cast<uint8_t>(entry.slot), tree, true, 1, 0);
    });
  };
  // Adder A<i> (component i + 1, every other one of type 16) is met at depth 12 - i.
  constexpr int kAdders = 12;
  Load(NetlistAdderChain(kAdders));
  for (uint16_t k = 1; k <= kAdders; k += 2) CompGetRecord(k).symbolType = 16;
  const std::string chain = explored(kAdders + 1);
  for (int i = 0; i < kAdders; ++i) {
    const std::string indent(static_cast<std::size_t>(2 * (kAdders - i)), ' ');
    const std::string a = std::to_string(i);
    const std::string passed = (i % 2 == 0 ? "Walking through" : "Scanning inputs for") +
                               std::string(" component <ADD> <A") + a + "> at coords " + std::to_string(40 + i) + ",10";
    const std::string entered =
        "Invoking ExploreTree for Node " + std::to_string(i + 1) + " PLUG <IN1> of COMPONENT <ADD> REF=<A" + a + ">";
    for (const std::string& line : {passed, entered})
      EXPECT_NE(chain.find("\n" + indent + line + "\n"), std::string::npos) << indent.size() << ": " << line;
  }
  ASSERT_EQ(InitCompilerTables(), 0);
  Load(NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
       NetlistBlock("BIC", "C1", "", 2, 40, 20, {NetlistPlug("A", "BOOL", 1), NetlistPlug("B", "BOOL", 2)}) +
       NetlistOutput("QX", "BOOL", "Q1", 3, 80, 20, 2));
  EXPECT_NE(explored(2).find("\n  Scanning inputs for component <BIC> <C1> at coords 40,20\n  (i) Component BIC C1 "
                             "has 2 pins\n  Invoking ExploreTree for Node 1 coming from the bidirectional a PLUG <A> "
                             "of COMPONENT <BIC> REF=<C1>\n  { Exploring node 1 "),
            std::string::npos);
  EXPECT_TRUE(Codes().empty());
}

// A line that always has another of its depth behind it is written with it: a link's
// opening with its drop or its population, a scanned plug with the exploration it
// invokes, a scanned component with its pins and a family member with its exploring,
// each at depths within the shallow indent and beyond it.
TEST_F(AnalysisPhasesTest, ALineIsFollowedByItsLineOfTheSameDepth) {
  Load(NetlistAdderChain(12));
  const NetPlug& entry = PlugGetRecord(CompGetPlugIndex(13, 0));
  const std::string explored = Traced([&entry] {
    ResetExploreDepth();
    TreeInfo tree{};
    ExploreTree(entry.node, static_cast<uint8_t>(entry.slot), tree, true, 1, 0);
  });
  const std::string grouped = Traced([&entry] {
    ResetFamily();
    FamilyGrouping(1, 13, entry.node, entry.slot);
  });
  struct Case {
    const std::string* lines;
    std::string upper;
    std::vector<std::string> lowers;
    std::size_t count;
  };
  for (const Case& c : {Case{&explored,
                             "(|) Slowly opening door of link ",
                             {" dropped because it is the enter node", " is part of the population for node ",
                              " was skipped because connected to the input "},
                             38},
                        Case{&explored, "Scanning PLUG <IN1>", {"Invoking ExploreTree for Node "}, 12},
                        Case{&explored, "Scanning inputs for component <ADD> ", {" has 3 pins"}, 12},
                        Case{&grouped, "A component ADD ", {"{ exploring component ADD "}, 24}}) {
    SCOPED_TRACE(c.upper);
    std::istringstream lines(*c.lines);
    std::vector<std::size_t> depths;
    std::string upper;
    for (std::string line; std::getline(lines, line); upper = line) {
      const std::size_t at = upper.find(c.upper);
      if (at == std::string::npos) continue;
      EXPECT_EQ(line.find_first_not_of(' '), at) << upper << "\n" << line;
      EXPECT_TRUE(std::ranges::any_of(c.lowers, [&line](const std::string& lower) {
        return line.find(lower) != std::string::npos;
      })) << line;
      depths.push_back(at / 2);
    }
    ASSERT_EQ(depths.size(), c.count);
    EXPECT_LE(*std::min_element(depths.begin(), depths.end()), trace::kShallowIndent);
    EXPECT_GT(*std::max_element(depths.begin(), depths.end()), trace::kShallowIndent);
  }
}

// A family's grouping starts with its banner and its terminal as its first ground and
// its first member, then walks; a terminal that the full member list refuses (707, as
// it refuses the member the walk meets) is listed as a ground alone.
TEST_F(AnalysisPhasesTest, AFamilysGroupingListsItsTerminalFirst) {
  const std::string rule(67, '-');
  const std::string banner =
      "\n" + rule + "\n[                F A M I L Y    G R O U P I N G                   ]\n" + rule + "\n";
  const std::string ground = "A GND block QX Q1 at coordinates 80,20 is part of family 1\n";
  const std::string member = "A component QX Q1 at coordinates 80,20 is part of family 1\n";
  struct Case {
    bool membersFull;
    std::string head;
    std::vector<uint16_t> codes;
  };
  for (const Case& c : {Case{false, banner + ground + member + "{ surfing node 1 }\n", {}},
                        Case{true, banner + ground + "{ surfing node 1 }\n", {707, 707}}}) {
    SCOPED_TRACE(c.membersFull);
    ASSERT_EQ(InitCompilerTables(), 0);
    Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1));
    ResetFamily();
    for (std::size_t i = 0; c.membersFull && i < kMaxFamily; ++i) ASSERT_TRUE(AddFamilyMember(1, 0));
    const std::string lines = Traced([] {
      const NetPlug& in = PlugGetRecord(CompGetPlugIndex(1, 0));
      FamilyGrouping(1, 1, in.node, in.slot);
    });
    EXPECT_EQ(lines.substr(0, c.head.size()), c.head);
    EXPECT_EQ(GetGroundTerminals(), std::vector<uint16_t>{1});
    EXPECT_EQ(GetFamilyMembers().front(), c.membersFull ? 0 : 1);
    EXPECT_EQ(Codes(), c.codes);
  }
}

// The banners of a session's phases are each followed by their first lines: the
// grounds listed (none, or each in turn), the node an exploration starts from, and the
// repolarisation once the family's processing ends.
TEST_F(AnalysisPhasesTest, ASessionsBannersAreFollowedByTheirFirstLines) {
  const auto banner = [](const std::string& title) {
    const std::string rule(67, '-');
    return "\n" + rule + "\n" + title + "\n" + rule + "\n";
  };
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1));
  const std::string listing = banner(" L I S T I N G    G R O U N D    T E R M I N A L S");
  const std::string q1 = "A GND block QX Q1 at coordinates 80,20 is part of family 1\n";
  const std::string i1 = "A GND block IX I1 at coordinates 10,20 is part of family 1\n";
  const std::vector<std::pair<std::vector<uint16_t>, std::string>> listings{{{}, listing}, {{1, 0}, listing + q1 + i1}};
  for (const auto& [grounds, lines] : listings) {
    ResetFamily();
    for (uint16_t g : grounds) ASSERT_TRUE(AddGroundTerminal(1, g));
    EXPECT_EQ(Traced([] { ListGroundTerminals(1); }), lines);
  }
  const NetPlug& in = PlugGetRecord(CompGetPlugIndex(1, 0));
  const std::string explored = Traced([&in] {
    ResetExploreDepth();
    TreeInfo tree{};
    ExploreTree(in.node, static_cast<uint8_t>(in.slot), tree, true, 1, 0);
  });
  const std::string start =
      banner("[    P H A S E    1    -    E x p l o r i n g    T R E E    ,    a d d    S U M    n o d e s    ]") +
      "{ Exploring node 1 which consist of 2 links }\n  (|) Slowly opening door of link 0 in node 1\n";
  EXPECT_EQ(explored.substr(0, start.size()), start);
  ResetFamily();
  ASSERT_TRUE(AddFamilyMember(1, 0));
  ++VisitCounter(0);
  EXPECT_EQ(Traced([] { FamilyEndProcessing(); }),
            banner("[           F A M I L Y    E N D    P R O C E S S I N G           ]") + "\nFamilyRepolarization\n");
  EXPECT_EQ(CompGetRecord(0).visitCount, 0);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(AnalysisPhasesTest, LimitsAreReported) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1) +
       NetlistOutput("QW", "INT", "Q2", 3, 80, 60, 1));
  // A family keeps 200 members and 10 grounds; the next one is refused with 707.
  ResetFamily();
  for (std::size_t i = 0; i < kMaxFamily; ++i) ASSERT_TRUE(AddFamilyMember(1, 0));
  EXPECT_FALSE(AddFamilyMember(1, 0));
  for (std::size_t i = 0; i < kMaxGrounds; ++i) ASSERT_TRUE(AddGroundTerminal(1, 0));
  EXPECT_FALSE(AddGroundTerminal(1, 0));
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{707, 707}));
  // A cut that finds no free node for a READ ends with 2006 instead of meeting the
  // same input again.
  FillNodes();
  EXPECT_EQ(ReadWriteSplit(1), 2006);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{2006, 2006}));
  // No free node for a feeder: 2006, and the pin stays.
  EXPECT_EQ(AddPowerFeeder(-1, CompGetPlugIndex(1, 0)), 2006);
  EXPECT_EQ(PlugGetRecord(CompGetPlugIndex(1, 0)).node, 1);
}

// A node whose inputs have no ranked type cannot be cut: the split stops with 2006.
TEST_F(AnalysisPhasesTest, AnUntypedNodeEndsTheSplit) {
  Load(NetlistBlock("COPY", "C0", "", 1, 10, 20, {NetlistPlug("OUT", "*", 1)}) +
       NetlistBlock("COPY", "C1", "", 2, 80, 20, {NetlistPlug("IN", "*", 1)}) +
       NetlistBlock("COPY", "C2", "", 3, 80, 60, {NetlistPlug("IN", "*", 1)}));
  EXPECT_EQ(ReadWriteSplit(1), 2006);
  EXPECT_EQ(GetNetwork().componentCount, 3);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{2006});
}

TEST_F(AnalysisPhasesTest, LostTreesAreMarkedWithinTheDepthLimit) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 1));
  LostTreeTracking(1, static_cast<uint8_t>(PlugGetRecord(CompGetPlugIndex(1, 0)).slot));
  EXPECT_EQ(CompGetFlags(1) & kFlagLostTree, kFlagLostTree);
  // Each adder reads its node twice: the walk follows a node once and stops at 64.
  ASSERT_EQ(InitCompilerTables(), 0);
  Load(NetlistAdderChain(70));
  LostTreeTracking(71, static_cast<uint8_t>(PlugGetRecord(CompGetPlugIndex(70, 2)).slot));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{2099});
}

TEST_F(AnalysisPhasesTest, RestoringTakesASessionsBlocksAway) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1) +
       NetlistOutput("QW", "INT", "Q2", 3, 80, 60, 1));
  SaveNetwork();
  const NetworkTables& t = GetNetwork();
  ASSERT_EQ(ReadWriteSplit(1), 0);
  ASSERT_EQ(PlaceCastBlocks(1), 0);
  EXPECT_EQ(t.componentCount, 7);  // WRITE, two READs, CAST
  EXPECT_NE(PlugGetRecord(CompGetPlugIndex(1, 0)).node, 1);
  RestoreNetwork();
  EXPECT_EQ(t.componentCount, 3);
  EXPECT_EQ(t.plugCount, 3);
  EXPECT_EQ(NodeGetRecord(1).linkCount, 3);
  EXPECT_EQ(NodeGetRecord(1).session, 0);
  for (uint16_t c = 0; c < 3; ++c) EXPECT_EQ(PlugGetRecord(CompGetPlugIndex(c, 0)).node, 1);
  EXPECT_EQ(NodeGetRecord(1).links[0].flags & 0x0010, 0x0010);  // marks stay
  EXPECT_TRUE(t.components[3].symbolName.empty());
}

// Whether the network holds a bidirectional component follows each save, the blocks
// a session adds and restoring takes away, and a new load, saved or not.
TEST_F(AnalysisPhasesTest, TheNetworkKnowsWhetherItHoldsABidirectionalComponent) {
  const std::string plain =
      NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, 2);
  const std::string crossed =
      NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
      NetlistBlock("BIC", "C1", "", 2, 40, 20, {NetlistPlug("A", "BOOL", 1), NetlistPlug("B", "BOOL", 2)}) +
      NetlistOutput("QX", "BOOL", "Q1", 3, 80, 20, 2);
  Load(plain);
  EXPECT_FALSE(NetworkHoldsBidirectional());
  SaveNetwork();
  EXPECT_FALSE(NetworkHoldsBidirectional());
  NetComponent pattern;
  pattern.bidirectional = 1;
  uint16_t added = 0;
  ASSERT_EQ(NetAddComponent("BIC", "C9", pattern, true, &added, 0, 0), 0);
  EXPECT_TRUE(NetworkHoldsBidirectional());
  RestoreNetwork();
  EXPECT_FALSE(NetworkHoldsBidirectional());

  ASSERT_EQ(InitCompilerTables(), 0);
  Load(crossed);
  ASSERT_TRUE(CompGetRecord(1).bidirectional);
  EXPECT_TRUE(NetworkHoldsBidirectional());
  SaveNetwork();
  EXPECT_TRUE(NetworkHoldsBidirectional());
  RestoreNetwork();
  EXPECT_TRUE(NetworkHoldsBidirectional());

  ASSERT_EQ(InitCompilerTables(), 0);
  Load(plain);
  EXPECT_FALSE(NetworkHoldsBidirectional());
  EXPECT_TRUE(Codes().empty());
}

// A restart of the reading order within one save meets the terminals as before, a
// session's blocks come and gone; after a new load of as many components it meets
// those of the new sheet.
TEST_F(AnalysisPhasesTest, TheReadingOrderFollowsTheSheetOfEachSave) {
  const auto sheet = [](int x1, int y1, int x2, int y2) {
    return NetlistSource("IX", "BOOL", "I1", 1, 0, 0, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, x1, y1, 1) +
           NetlistOutput("QX", "BOOL", "Q2", 3, x2, y2, 1);
  };
  TerminalSearch search;
  const auto order = [&search] {
    std::vector<std::string> found;
    TerminalPlace place;
    for (bool more = search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place); more;
         more = search.FindTerminalComponent(TerminalSearch::kReadingOrder, 0, place)) {
      found.push_back(platform::Format("(%d,%d)", CompGetX(place.component), CompGetY(place.component)));
    }
    return found;
  };
  Load(sheet(5, 10, 2, 20));
  SaveNetwork();
  const std::vector<std::string> first{"(5,10)", "(2,20)"};
  EXPECT_EQ(order(), first);
  ASSERT_EQ(ReadWriteSplit(1), 0);
  RestoreNetwork();
  EXPECT_EQ(order(), first);
  ASSERT_EQ(InitCompilerTables(), 0);
  Load(sheet(9, 30, 1, 5));
  SaveNetwork();
  EXPECT_EQ(order(), (std::vector<std::string>{"(1,5)", "(9,30)"}));
  EXPECT_TRUE(Codes().empty());
}

// The reading order takes every terminal: by place (top to bottom, then left to right),
// two at one point in table order, one at the origin too; a restart within the save
// (the driver's count, then its compilation) meets them all again.
TEST_F(AnalysisPhasesTest, TheReadingOrderTakesEveryTerminalTwoAtOnePointInTableOrder) {
  struct Terminal {
    const char* reference;
    int x;
    int y;
  };
  const struct {
    std::vector<Terminal> terminals;  // in table order
    std::vector<std::string> order;
  } cases[] = {
      {{{"Q1", 5, 10}, {"Q2", 2, 20}, {"Q3", 9, 10}}, {"Q1", "Q3", "Q2"}},
      {{{"Q1", 416, 304}, {"Q2", 416, 304}}, {"Q1", "Q2"}},
      {{{"Q1", 9, 10}, {"Q2", 5, 10}, {"Q3", 9, 10}, {"Q4", 2, 20}, {"Q5", 9, 10}}, {"Q2", "Q1", "Q3", "Q5", "Q4"}},
      {{{"Q1", 3, 0}, {"Q2", 0, 0}, {"Q3", 0, 0}}, {"Q2", "Q3", "Q1"}},
  };
  for (const auto& [terminals, order] : cases) {
    SCOPED_TRACE(order.front() + " first of " + std::to_string(order.size()));
    ASSERT_EQ(InitCompilerTables(), 0);
    std::string blocks = NetlistSource("IX", "BOOL", "I1", 1, 0, 40, 1);
    for (const Terminal& q : terminals) {
      const int number = 2 + static_cast<int>(&q - terminals.data());
      blocks += NetlistOutput("QX", "BOOL", q.reference, number, q.x, q.y, 1);
    }
    Load(blocks);
    SaveNetwork();
    TerminalSearch search;
    for (const char* run : {"count", "compile"}) {
      std::vector<std::string> found;
      TerminalPlace place;
      for (bool more = search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place); more;
           more = search.FindTerminalComponent(TerminalSearch::kReadingOrder, 0, place)) {
        found.push_back(CompGetRecord(place.component).reference);
      }
      EXPECT_EQ(found, order) << run;
    }
  }
  EXPECT_TRUE(Codes().empty());
}

// The index made again when the table grows (a WRITE placed below the point) resumes
// behind the terminal returned last, not behind its point: the one beside it at that
// point still comes.
TEST_F(AnalysisPhasesTest, TheReadingOrderMadeAgainResumesBehindTheTerminalReturnedLast) {
  Load(NetlistSource("IX", "BOOL", "I1", 1, 0, 40, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 416, 304, 1) +
       NetlistOutput("QX", "BOOL", "Q2", 3, 416, 304, 1) + NetlistOutput("QX", "BOOL", "Q3", 4, 8, 400, 1));
  SaveNetwork();
  TerminalSearch search;
  TerminalPlace place;
  ASSERT_TRUE(search.FindNextTerminal(TerminalSearch::kReadingOrder, 0, place));
  EXPECT_EQ(place.component, 1);  // Q1
  BlockShape shape;
  shape.type = PlugGetRecord(CompGetPlugIndex(place.component, 0)).type;
  shape.x = 416;
  shape.y = 350;
  uint16_t write = 0;
  ASSERT_EQ(AddCompilerBlock(kKindWrite, shape, &write), 0);
  ASSERT_EQ(NetAddPlug({1, 1, "IN", write, shape.type, 'I', 0, 0}), 0);
  std::vector<uint16_t> found;
  while (search.FindTerminalComponent(TerminalSearch::kReadingOrder, 0, place)) found.push_back(place.component);
  EXPECT_EQ(found, (std::vector<uint16_t>{2, write, 3}));  // Q2, the WRITE, Q3
  EXPECT_TRUE(Codes().empty());
}

// Each pin on a rail's node gets a rail of its own, the rails the steps add among
// those each step meets; a GND on an input gives way to a ZERO feeder.
TEST_F(AnalysisPhasesTest, NormalisationGivesEachPinItsOwnRail) {
  const std::string power = NetlistBlock("PWR", "P1", "", 1, 0, 0, {NetlistPlug("OUT", "BOOL", 1)});
  const std::string ground = NetlistBlock("GND", "G1", "", 5, 0, 60, {NetlistPlug("IN", "BOOL", 2)});
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + power + NetlistOutput("QX", "BOOL", "Q1", 2, 80, 0, 1) +
                            NetlistOutput("QX", "BOOL", "Q2", 3, 80, 20, 1) +
                            NetlistOutput("QX", "BOOL", "Q3", 4, 80, 40, 1) + ground +
                            NetlistOutput("QX", "BOOL", "Q4", 6, 80, 60, 2) + "END\n"),
            0);
  EXPECT_EQ(NetworkNormalisation(), 0);
  const NetworkTables& t = GetNetwork();
  ASSERT_EQ(t.componentCount, 9);  // a ZERO for Q4, then a PWR each for Q2 and Q3
  EXPECT_EQ(t.components[6].symbolName, "ZERO");
  EXPECT_EQ(CompGetFlags(4) & kFlagRemovedGround, kFlagRemovedGround);
  for (uint16_t c : {1, 2, 3, 5}) {
    const uint16_t node = PlugGetRecord(CompGetPlugIndex(c, 0)).node;
    ASSERT_EQ(NodeGetRecord(node).linkCount, 2) << c;
    const uint16_t other = NodeGetRecord(node).links[0].plug == CompGetPlugIndex(c, 0) ? 1 : 0;
    EXPECT_EQ(PlugGetRecord(NodeGetRecord(node).links[other].plug).component, c == 1 ? 0 : c == 5 ? 6 : c + 5) << c;
  }
  for (uint16_t c : {7, 8}) EXPECT_EQ(t.components[c].symbolName, "PWR");
  EXPECT_TRUE(internal.empty());
}

// The ranks by which a node's census widens its type: by the code's low byte, 0 past
// the ranked codes.
TEST(TypeRank, RanksEachCodeByItsLowByte) {
  const std::vector<std::pair<uint16_t, uint8_t>> cases{
      {kIecNone, 0}, {kIecBool, 1},       {kIecSint, 2}, {kIecUsint, 2}, {kIecByte, 2},   {kIecInt, 3},
      {kIecUint, 3}, {kIecWord, 3},       {kIecDint, 4}, {kIecUdint, 4}, {kIecDword, 4},  {kIecTime, 5},
      {12, 5},       {kIecDuration32, 5}, {kIecReal, 6}, {kIecLreal, 0}, {kIecString, 0}, {18, 0},
      {kIecAny, 0},  {kIecSizeR, 0},      {0x0104, 3},   {0xFF0D, 6},    {0x0100, 0}};
  for (const auto& [type, rank] : cases) EXPECT_EQ(TypeRank(type), rank) << type;
  EXPECT_EQ(WiderType(kIecInt, kIecBool), kIecInt);
  EXPECT_EQ(WiderType(kIecBool, kIecReal), kIecReal);
  EXPECT_EQ(WiderType(kIecInt, kIecWord), kIecInt);  // the first of equal ranks
}

}  // namespace
