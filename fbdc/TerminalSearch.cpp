/*
 * Finds the next terminal component to compile, in up to two passes. The session pass walks the
 * order table from resume_; the reading-order pass walks the terminators sorted by position key,
 * from past lastKey_. FindNextTerminal restarts the passes its flags name and then searches, while
 * FindTerminalComponent goes on from where the last search stopped. Components marked
 * kFlagTerminalDone are passed over by both.
 */
#include "fbdc/TerminalSearch.h"

#include <algorithm>

#include "fbdc/ComponentAccess.h"
#include "fbdc/FbdMessenger.h"
#include "fbdc/TraceFiles.h"
#include "fbdc/TreeSessionCompiler.h"

namespace {

// The node and link of the component's one plug; false when it has more or fewer.
bool OnePlug(uint16_t c, TerminalPlace& out) {
  if (CompGetPlugCount(c) != 1) return false;
  const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, 0));
  out = {c, plug.node, plug.slot};
  return true;
}

// A component with a stated tree counts here even when it is no terminator; the reading-order pass
// leaves such components out.
bool SessionCandidate(const NetComponent& c) {
  constexpr uint32_t kSkip = kFlagRemovedGround | kFlagInverseTree | kFlagLostTree | kFlagTerminalDone;
  if (c.flags & kSkip) return false;
  return (c.symbolType & kTypeTerminator) != 0 || (c.flags & kFlagStatedTree) != 0;
}

bool ReadingOrderCandidate(const NetComponent& c) {
  constexpr uint32_t kSkip = kFlagTerminalDone | kFlagStatedTree | kFlagLostTree;
  return (c.flags & kSkip) == 0 && (c.symbolType & kTypeTerminator) != 0;
}

}  // namespace

bool TerminalSearch::FindNextTerminal(uint8_t flags, int16_t session, TerminalPlace& out) {
  if (flags & kReadingOrder) {
    lastKey_ = 0;
    IndexReadingOrder();
  }
  if (flags & kSessionPass) resume_ = 0;
  return FindTerminalComponent(flags, session, out);
}

bool TerminalSearch::FindTerminalComponent(uint8_t flags, int16_t session, TerminalPlace& out) {
  out = {};
  if (flags & kSessionPass) {
    const Outcome outcome = SessionPass(session, out);
    // Only an exhausted session pass falls through to the reading order; a failed one ends the
    // search with false.
    if (outcome != Outcome::kEnd) return outcome == Outcome::kFound;
  }
  return (flags & kReadingOrder) && ReadingOrderPass(out);
}

bool TerminalSearch::ClearCompiledMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) t.components[c].flags &= ~kFlagTerminalDone;
  return true;
}

TerminalSearch::Outcome TerminalSearch::SessionPass(int16_t session, TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  for (; resume_ < t.componentCount; ++resume_) {
    const uint16_t c = t.order[resume_];
    if (!SessionCandidate(t.components[c])) continue;
    if (!OnePlug(c, out)) {
      GetMessenger().PushFbdError(kInternalError, "terminals", __LINE__);
      out = {};
      return Outcome::kFailed;
    }
    const int16_t owner = NodeGetRecord(out.node).session;
    // A node session of -1 matches every session. A component of another session is stepped over
    // for the rest of this pass.
    if (owner != session && owner != -1) {
      out = {};
      continue;
    }
    DiagTrace(0, "\n| Terminal component found by session %d , %s %s attached to [%d/%d] |\n\n", session,
              CompGetSymbolName(c), CompGetReference(c), out.node, out.link);
    // The return bypasses the loop's own increment, so without this step a continued search would
    // find the same component again.
    ++resume_;
    return Outcome::kFound;
  }
  return Outcome::kEnd;
}

// Only the symbol type is filtered here, because flags may change between searches and are tested
// at each one. The stable sort keeps table order among equal keys.
void TerminalSearch::IndexReadingOrder() {
  const NetworkTables& t = GetNetwork();
  byKey_.clear();
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    if (t.components[c].symbolType & kTypeTerminator) byKey_.push_back(c);
  }
  std::stable_sort(byKey_.begin(), byKey_.end(),
                   [&t](uint16_t a, uint16_t b) { return t.components[a].positionKey < t.components[b].positionKey; });
  indexedCount_ = t.componentCount;
}

bool TerminalSearch::ReadingOrderPass(TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  // A changed component count makes the index stale. The place in the pass survives the rebuild
  // because it is kept as a key, not as an iterator.
  if (indexedCount_ != t.componentCount) IndexReadingOrder();
  // The search goes strictly past the last key: with keys 10, 20, 20, 35 and lastKey_ 20 it starts
  // at 35.
  auto next = std::upper_bound(byKey_.begin(), byKey_.end(), lastKey_,
                               [&t](uint32_t key, uint16_t c) { return key < t.components[c].positionKey; });
  next = std::find_if(next, byKey_.end(), [&t](uint16_t c) { return ReadingOrderCandidate(t.components[c]); });
  if (next == byKey_.end()) return false;
  const uint16_t c = *next;
  if (!OnePlug(c, out)) {
    GetMessenger().PushInternalError(kLimitReached, "terminals", __LINE__);
    out = {};
    return false;
  }
  lastKey_ = t.components[c].positionKey;
  lastX_ = CompGetX(c);
  lastY_ = CompGetY(c);
  DiagTrace(0, "\n| terminal component found by coord (%d,%d), %s %s attached to [%d/%d] |\n\n", lastX_, lastY_,
            CompGetSymbolName(c), CompGetReference(c), out.node, out.link);
  return true;
}
