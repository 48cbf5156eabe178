#include "fbdc/analysis/SessionNodeWalk.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "fbdc/Compilation.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkSnapshot.h"

SessionNodeWalk::SessionNodeWalk(int16_t session)
    : session_(session),
      edited_(GetNetworkSnapshot().editedNodes),
      heap_(std::move(CurrentCompilation().nodeWalkRoom)) {
  const NetworkSnapshot& saved = GetNetworkSnapshot();
  heap_.reserve(saved.everySessionNodes.size() + edited_.size());
  heap_.assign(saved.everySessionNodes.begin(), saved.everySessionNodes.end());
  std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
  TakeNewEdits();
}

SessionNodeWalk::~SessionNodeWalk() { CurrentCompilation().nodeWalkRoom = std::move(heap_); }

void SessionNodeWalk::TakeNewEdits() {
  for (; editsTaken_ < edited_.size(); ++editsTaken_) {
    if (edited_[editsTaken_] <= last_) continue;
    heap_.push_back(edited_[editsTaken_]);
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
  }
}

bool SessionNodeWalk::Next(uint16_t& node) {
  if (editsTaken_ < edited_.size()) TakeNewEdits();
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
    const uint16_t candidate = heap_.back();
    heap_.pop_back();
    if (candidate <= last_ || !NodeInSession(candidate, session_)) continue;
    last_ = candidate;
    node = candidate;
    return true;
  }
  return false;
}
