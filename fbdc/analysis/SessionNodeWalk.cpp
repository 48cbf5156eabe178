#include "fbdc/analysis/SessionNodeWalk.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/netlist/NetworkSnapshot.h"

SessionNodeWalk::SessionNodeWalk(int16_t session)
    : session_(session),
      nodes_(GetNetwork().nodes),
      edited_(GetNetworkSnapshot().editedNodes),
      ahead_(std::move(CurrentCompilation().nodeWalkRoom)) {
  const std::vector<uint16_t>& every = GetNetworkSnapshot().everySessionNodes;
  ahead_.reserve(every.size() + edited_.size());
  ahead_.assign(every.begin(), every.end());
  ahead_.insert(ahead_.end(), edited_.begin(), edited_.end());
  editsTaken_ = edited_.size();
  // The edits often come in order already (an exploration notes the nodes of a tree
  // from its terminal back): they are sorted only when they are not.
  if (!std::is_sorted(ahead_.begin(), ahead_.end(), std::greater<>()))
    std::sort(ahead_.begin(), ahead_.end(), std::greater<>());
}

SessionNodeWalk::~SessionNodeWalk() { CurrentCompilation().nodeWalkRoom = std::move(ahead_); }

// An edit above the last node met goes in its place among the candidates ahead.
void SessionNodeWalk::TakeNewEdits() {
  for (; editsTaken_ < edited_.size(); ++editsTaken_) {
    const uint16_t node = edited_[editsTaken_];
    if (node <= last_) continue;
    ahead_.insert(std::upper_bound(ahead_.begin(), ahead_.end(), node, std::greater<>()), node);
  }
}
