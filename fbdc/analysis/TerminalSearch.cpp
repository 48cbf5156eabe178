#include "fbdc/analysis/TerminalSearch.h"

#include <algorithm>

#include "fbdc/analysis/SessionNodeWalk.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "qzlang/MessageCodes.h"

namespace {

// The node and link of the component's one plug; false when it has more or fewer.
bool OnePlug(uint16_t c, TerminalPlace& out) {
  const NetComponent& component = CompGetRecord(c);
  if (component.plugCount != 1) return false;
  const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(component, 0));
  out = {c, plug.node, plug.slot};
  return true;
}

bool EndsTree(const NetComponent& c) {
  return (c.symbolType & kTypeTerminator) != 0 || (c.flags & kFlagStatedTree) != 0;
}

bool SessionCandidate(const NetComponent& c) {
  constexpr uint32_t kSkip = kFlagRemovedGround | kFlagInverseTree | kFlagLostTree | kFlagTerminalDone;
  if (c.flags & kSkip) return false;
  return EndsTree(c);
}

// A terminal's place in the reading order: its position key, then its index.
uint64_t ReadingPlace(const NetworkTables& t, uint16_t c) { return uint64_t{t.components[c].positionKey} << 16 | c; }

bool ReadingOrderCandidate(const NetComponent& c) {
  constexpr uint32_t kSkip = kFlagTerminalDone | kFlagStatedTree | kFlagLostTree;
  return (c.flags & kSkip) == 0 && (c.symbolType & kTypeTerminator) != 0;
}

}  // namespace

bool TerminalSearch::FindNextTerminal(uint8_t flags, int16_t session, TerminalPlace& out) {
  if (flags & kReadingOrder) {
    nextPlace_ = 0;
    if (ReadingIndexCurrent()) {
      afterLast_ = 0;
    } else {
      IndexReadingOrder();
    }
  }
  if (flags & kSessionPass) CollectSessionCandidates(session);
  return FindTerminalComponent(flags, session, out);
}

bool TerminalSearch::FindTerminalComponent(uint8_t flags, int16_t session, TerminalPlace& out) {
  out = {};
  if (flags & kSessionPass) {
    const Outcome outcome = SessionPass(session, out);
    if (outcome != Outcome::kEnd) return outcome == Outcome::kFound;
  }
  return (flags & kReadingOrder) && ReadingOrderPass(out);
}

TerminalSearch::Outcome TerminalSearch::SessionPass(int16_t session, TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  for (; resume_ < candidates_.size(); ++resume_) {
    const uint16_t c = candidates_[resume_];
    if (!SessionCandidate(t.components[c])) continue;
    if (!OnePlug(c, out)) {
      GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "terminals", __LINE__);
      out = {};
      return Outcome::kFailed;
    }
    const int16_t owner = NodeGetRecord(out.node).session;
    if (owner != session && owner != -1) {
      out = {};
      continue;
    }
    DiagTrace<"\n| Terminal component found by session %d , %s %s attached to [%d/%d] |\n\n">(
        0, session, trace::SymbolName(CompGetRecord(c)), trace::Reference(CompGetRecord(c)), out.node, out.link);
    ++resume_;
    return Outcome::kFound;
  }
  return Outcome::kEnd;
}

// Made under the current save of the saved components alone, which keep their places
// and kinds until the next save or forget: a restart within a save finds it whole.
bool TerminalSearch::ReadingIndexCurrent() const {
  const NetworkSnapshot& saved = GetNetworkSnapshot();
  return indexedGeneration_ == saved.generation && indexedCount_ == saved.components &&
         GetNetwork().componentCount == saved.components;
}

void TerminalSearch::IndexReadingOrder() {
  const NetworkTables& t = GetNetwork();
  byKey_.clear();
  // The records and their count read once: the index growing leaves them as they are.
  const NetComponent* const components = t.components.data();
  const uint16_t count = t.componentCount;
  for (uint16_t c = 0; c < count; ++c) {
    if (components[c].symbolType & kTypeTerminator) byKey_.push_back(c);
  }
  // A sheet is often listed in reading order already: it is sorted only when it is not.
  const auto byPlace = [&t](uint16_t a, uint16_t b) { return ReadingPlace(t, a) < ReadingPlace(t, b); };
  if (!std::is_sorted(byKey_.begin(), byKey_.end(), byPlace)) std::sort(byKey_.begin(), byKey_.end(), byPlace);
  indexedCount_ = t.componentCount;
  indexedGeneration_ = GetNetworkSnapshot().generation;
  ResumeReadingOrder();
}

void TerminalSearch::ResumeReadingOrder() {
  const NetworkTables& t = GetNetwork();
  const auto next = std::lower_bound(byKey_.begin(), byKey_.end(), nextPlace_,
                                     [&t](uint16_t c, uint64_t place) { return ReadingPlace(t, c) < place; });
  afterLast_ = static_cast<std::size_t>(next - byKey_.begin());
}

bool TerminalSearch::ReadingOrderPass(TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  if (indexedCount_ != t.componentCount) IndexReadingOrder();
  const auto next = std::find_if(byKey_.begin() + static_cast<std::ptrdiff_t>(afterLast_), byKey_.end(),
                                 [&t](uint16_t c) { return ReadingOrderCandidate(t.components[c]); });
  if (next == byKey_.end()) return false;
  const uint16_t c = *next;
  if (!OnePlug(c, out)) {
    GetMessenger().PushInternalError(codes::kFbdLimitReached, "terminals", __LINE__);
    out = {};
    return false;
  }
  const NetComponent& terminal = t.components[c];
  nextPlace_ = ReadingPlace(t, c) + 1;
  afterLast_ = static_cast<std::size_t>(next + 1 - byKey_.begin());
  DiagTrace<"\n| terminal component found by coord (%d,%d), %s %s attached to [%d/%d] |\n\n">(
      0, terminal.x, terminal.y, trace::SymbolName(terminal), trace::Reference(terminal), out.node, out.link);
  return true;
}

bool TerminalSearch::ClearCompiledMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) t.components[c].flags &= ~kFlagTerminalDone;
  return true;
}

void TerminalSearch::IndexBadTerminals() {
  const NetworkSnapshot& saved = GetNetworkSnapshot();
  badTerminals_.clear();
  // The records and their count read once; a plug count other than one, rare, is asked first.
  const NetComponent* const components = GetNetwork().components.data();
  const uint16_t count = saved.components;
  for (uint16_t c = 0; c < count; ++c) {
    if (components[c].plugCount != 1 && EndsTree(components[c])) badTerminals_.push_back(c);
  }
  badTerminalsGeneration_ = saved.generation;
}

void TerminalSearch::CollectSessionCandidates(int16_t session) {
  const NetworkTables& t = GetNetwork();
  candidates_.clear();
  resume_ = 0;
  // What ends a tree is settled before the search starts: the components that do not
  // are never a session's terminal and are left out here.
  VisitSessionNodes(session, [this, &t](uint16_t node) {
    const NetNode& n = t.nodes[node];
    for (uint8_t l = 0; l < n.linkCount; ++l) {
      const uint16_t c = t.plugs[n.links[l].plug].component;
      if (EndsTree(t.components[c])) candidates_.push_back(c);
    }
  });
  const NetworkSnapshot& saved = GetNetworkSnapshot();
  if (badTerminalsGeneration_ != saved.generation) IndexBadTerminals();
  for (uint16_t c : badTerminals_) {
    if (c < t.componentCount) candidates_.push_back(c);
  }
  for (uint16_t c = saved.components; c < t.componentCount; ++c) {
    if (EndsTree(t.components[c])) candidates_.push_back(c);
  }
  // The session's order: WRITE blocks first, each group by index.
  // A session has few candidates, often one, which is in order as it is; more are
  // sorted only when out of order.
  if (candidates_.size() < 2) return;
  if (!std::is_sorted(candidates_.begin(), candidates_.end())) std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  auto plain = candidates_.begin();
  for (auto c = candidates_.begin(); c != candidates_.end(); ++c) {
    if (t.components[*c].flags & kFlagWrite) std::rotate(plain++, c, c + 1);
  }
}
