// A session's nodes and marks: the walk over the nodes a session holds, met in
// ascending order as they join, and the marks a session leaves, cleared by what was
// noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/analysis/SessionNodeWalk.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/tests/CompilerFixture.h"

namespace {

class SessionNodeWalkTest : public CompilerTablesTest {
 protected:
  // A chain of contacts from node 1 to node `last`, node 9 left without links.
  static void LoadChain(int last) {
    std::string blocks;
    for (int node = 1; node < last; ++node) {
      if (node == 8 || node == 9) continue;
      blocks += NetlistBlock("INPUT", "%IX0.0", "", node, 40 * node, 20,
                             {NetlistPlug("IN", "BOOL", node), NetlistPlug("OUT", "BOOL", node + 1)});
    }
    ASSERT_EQ(LoadNetlistText(NetlistHeader() + blocks + "END\n"), 0);
  }
  // The nodes a walk meets; `during` runs after each node met.
  static std::vector<uint16_t> Walk(int16_t session, const std::function<void(uint16_t)>& during = {}) {
    std::vector<uint16_t> met;
    SessionNodeWalk walk(session);
    for (uint16_t node = 0; walk.Next(node);) {
      met.push_back(node);
      if (during) during(node);
    }
    return met;
  }
  // The nodes the unordered visit meets, lowest first, each once.
  static std::vector<uint16_t> VisitedSet(int16_t session) {
    std::vector<uint16_t> met;
    VisitSessionNodes(session, [&met](uint16_t node) { met.push_back(node); });
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    return met;
  }
};

// The session's own nodes and those of every session, lowest first; a node of
// another session, one without links and one only edited are left out.
TEST_F(SessionNodeWalkTest, MeetsTheSessionsNodesInAscendingOrder) {
  LoadChain(12);
  SetNodeSession(6, -1);
  SaveNetwork();
  for (uint16_t node : {7, 3, 9}) SetNodeSession(node, 1);
  SetNodeSession(5, 2);
  NoteNodeEdit(4);
  EXPECT_EQ(Walk(1), (std::vector<uint16_t>{3, 6, 7}));
  EXPECT_EQ(Walk(2), (std::vector<uint16_t>{5, 6}));
  RestoreNetwork();
  EXPECT_EQ(Walk(1), (std::vector<uint16_t>{6}));
}

// The nodes are met lowest first whatever the order of their edits: noted from the
// highest down (as an exploration notes a tree), from the lowest up, mixed or more
// than once, with a node of every session among them or none. The unordered visit
// meets the same nodes.
TEST_F(SessionNodeWalkTest, MeetsTheNodesInAscendingOrderWhateverTheOrderOfTheEdits) {
  struct Case {
    std::vector<uint16_t> edits;
    bool everySession;
    std::vector<uint16_t> met;
  };
  const Case cases[] = {
      {{10, 7, 3}, false, {3, 7, 10}},   {{3, 7, 10}, false, {3, 7, 10}}, {{7, 10, 3}, false, {3, 7, 10}},
      {{10, 7, 3}, true, {3, 6, 7, 10}}, {{10}, true, {6, 10}},           {{}, true, {6}},
      {{7, 3, 7, 9}, true, {3, 6, 7}},
  };
  for (const Case& c : cases) {
    ReleaseCompilerTables();
    ASSERT_EQ(InitCompilerTables(), 0);
    LoadChain(12);
    if (c.everySession) SetNodeSession(6, -1);
    SaveNetwork();
    for (uint16_t node : c.edits) SetNodeSession(node, 1);
    EXPECT_EQ(Walk(1), c.met) << c.edits.size() << " edits, every session " << c.everySession;
    EXPECT_EQ(VisitedSet(1), c.met) << c.edits.size() << " edits, every session " << c.everySession;
  }
}

// A node that joins the session above the last one met is met in its place, one
// that joins below it is not: as a sweep over every node would have it.
TEST_F(SessionNodeWalkTest, NodesJoiningDuringTheWalkAreMetInTheirPlace) {
  LoadChain(12);
  SaveNetwork();
  SetNodeSession(4, 1);
  SetNodeSession(10, 1);
  const std::vector<uint16_t> met = Walk(1, [](uint16_t node) {
    if (node != 4) return;
    SetNodeSession(2, 1);
    SetNodeSession(7, 1);
  });
  EXPECT_EQ(met, (std::vector<uint16_t>{4, 7, 10}));
  // Without a save every edited node is a candidate.
  ASSERT_EQ(InitCompilerTables(), 0);
  LoadChain(6);
  SetNodeSession(2, 3);
  EXPECT_EQ(Walk(3), std::vector<uint16_t>{2});
}

// Walks share the compilation's room for their candidates: a walk within a walk, and
// a walk after both, still meet their own nodes.
TEST_F(SessionNodeWalkTest, AWalkWithinAWalkMeetsItsOwnNodes) {
  LoadChain(12);
  SetNodeSession(6, -1);
  SaveNetwork();
  for (uint16_t node : {7, 3}) SetNodeSession(node, 1);
  SetNodeSession(5, 2);
  std::vector<std::vector<uint16_t>> inner;
  EXPECT_EQ(Walk(1, [&inner](uint16_t) { inner.push_back(Walk(2)); }), (std::vector<uint16_t>{3, 6, 7}));
  EXPECT_EQ(inner, (std::vector<std::vector<uint16_t>>(3, std::vector<uint16_t>{5, 6})));
  EXPECT_EQ(Walk(1), (std::vector<uint16_t>{3, 6, 7}));
}

// Clearing the marks reaches every mark set, and only the marks: explored plugs by
// themselves, visits with them, and a new session turns the declared bidirectional
// plugs back to 'B'.
TEST_F(SessionNodeWalkTest, MarksAreClearedByWhatWasNoted) {
  ASSERT_EQ(
      LoadNetlistText(
          NetlistHeader() +
          NetlistBlock("BIC", "C1", "", 1, 40, 20, {NetlistPlug("A", "BOOL", 1), NetlistPlug("B", "BOOL", 2)}) +
          NetlistBlock("COPY", "K1", "", 2, 80, 20, {NetlistPlug("IN", "BOOL", 2), NetlistPlug("OUT", "BOOL", 3)}) +
          "END\n"),
      0);
  const auto marked = [] {
    std::string text;
    for (uint16_t p = 0; p < GetNetwork().plugCount; ++p) {
      text += PlugGetRecord(p).workDirection;
      text += PlugGetRecord(p).explored ? '*' : '.';
    }
    for (uint16_t c = 0; c < GetNetwork().componentCount; ++c) text += std::to_string(CompGetRecord(c).visitCount);
    return text;
  };
  const auto markAll = [] {
    TurnPlug(0, 'O');
    TurnPlug(1, 'I');
    TurnPlug(2, 'O');
    for (uint16_t p : {1, 3, 1}) MarkExplored(p);
    ++VisitCounter(0);
    ++VisitCounter(1);
    ++VisitCounter(1);
  };
  markAll();
  EXPECT_EQ(marked(), "O.I*O.O*12");
  ClearExploreMarks();
  EXPECT_EQ(marked(), "O.I.O.O.12");
  markAll();
  ClearVisitMarks();
  EXPECT_EQ(marked(), "O.I.O.O.00");
  markAll();
  ResetSessionMarks();
  EXPECT_EQ(marked(), "B.B.O.O.00");
}

}  // namespace
