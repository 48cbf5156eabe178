#include "fbdc/analysis/SessionNodeWalk.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "fbdc/Compilation.h"

SessionNodeWalk::SessionNodeWalk(int16_t session) : SessionNodeWalk(session, CurrentCompilation()) {}

SessionNodeWalk::SessionNodeWalk(int16_t session, Compilation& compilation)
    : compilation_(compilation),
      session_(session),
      nodes_(compilation.network.nodes),
      edited_(compilation.snapshot.editedNodes),
      ahead_(std::move(compilation.nodeWalkRoom)) {
  // Nodes marked for every session are rare: their list is added only when it holds any.
  const std::vector<uint16_t>& every = compilation.snapshot.everySessionNodes;
  ahead_.assign(edited_.begin(), edited_.end());
  if (!every.empty()) ahead_.insert(ahead_.end(), every.begin(), every.end());
  editsTaken_ = edited_.size();
  // The edits often come in order already (an exploration notes the nodes of a tree
  // from its terminal back): they are sorted only when they are not.
  if (!std::is_sorted(ahead_.begin(), ahead_.end(), std::greater<>()))
    std::sort(ahead_.begin(), ahead_.end(), std::greater<>());
}

SessionNodeWalk::~SessionNodeWalk() { compilation_.nodeWalkRoom = std::move(ahead_); }

// An edit above the last node met goes in its place among the candidates ahead.
void SessionNodeWalk::TakeNewEdits() {
  for (; editsTaken_ < edited_.size(); ++editsTaken_) {
    const uint16_t node = edited_[editsTaken_];
    if (node <= last_) continue;
    ahead_.insert(std::upper_bound(ahead_.begin(), ahead_.end(), node, std::greater<>()), node);
  }
}
