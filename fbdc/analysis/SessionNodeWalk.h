// The nodes of one tree session in ascending order, met as a sweep over every node
// would meet them: a node that joins the session above the last one met while the walk
// goes on is met in its place. The candidates are the nodes edited since the network
// was saved (every session mark a session sets is an edit) and the nodes of every
// session, so a walk costs what the session touched, not the size of the sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/NetworkTables.h"

struct Compilation;

class SessionNodeWalk {
 public:
  // The walk takes the compilation's room for its candidates and hands it back when
  // it ends (a walk within a walk makes room of its own).
  explicit SessionNodeWalk(int16_t session);
  ~SessionNodeWalk();
  SessionNodeWalk(const SessionNodeWalk&) = delete;
  SessionNodeWalk& operator=(const SessionNodeWalk&) = delete;
  // The next node with links that the session owns, or every session, above the last
  // one met; false after the last. In line: the phases' loops over the nodes ask it.
  bool Next(uint16_t& node) {
    if (editsTaken_ < edited_.size()) TakeNewEdits();
    while (!ahead_.empty()) {
      const uint16_t candidate = ahead_.back();
      ahead_.pop_back();
      if (candidate <= last_ || !NodeInSession(nodes_[candidate], session_)) continue;
      last_ = candidate;
      node = candidate;
      return true;
    }
    return false;
  }

 private:
  SessionNodeWalk(int16_t session, Compilation& compilation);
  void TakeNewEdits();

  Compilation& compilation_;  // whose tables, snapshot and room the walk reads
  int16_t session_;
  const std::vector<NetNode>& nodes_;    // the network's, whose place never changes
  const std::vector<uint16_t>& edited_;  // the nodes edited since the save, growing
  std::vector<uint16_t> ahead_;          // candidates in descending order, the next last
  std::size_t editsTaken_ = 0;
  int32_t last_ = -1;
};

// The same nodes for a caller that does not add nodes to the session while it visits
// them: met in no order and perhaps more than once, without a walk's sorted copy. Each
// list is walked on its own, without a pass over the lists: the second is mostly empty.
template <class Visit>
void VisitSessionNodes(int16_t session, Visit visit) {
  const NetworkSnapshot& saved = GetNetworkSnapshot();
  const std::vector<NetNode>& nodes = GetNetwork().nodes;
  for (const uint16_t node : saved.editedNodes) {
    if (NodeInSession(nodes[node], session)) visit(node);
  }
  for (const uint16_t node : saved.everySessionNodes) {
    if (NodeInSession(nodes[node], session)) visit(node);
  }
}
