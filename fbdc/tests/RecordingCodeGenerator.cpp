#include "fbdc/tests/RecordingCodeGenerator.h"

#include <algorithm>

#include "fbdc/ComponentAccess.h"
#include "fbdc/IecTypes.h"
#include "fbdc/targets/Thumb2SheetPieces.h"

namespace {

bool OnePlug(uint16_t c, TerminalPlace& out) {
  if (CompGetPlugCount(c) != 1) return false;
  const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, 0));
  out = {c, plug.node, plug.slot};
  return true;
}

SeenBlock See(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  SeenBlock block{r.symbolName, r.reference, r.kind, r.intrinsicCode, r.flags, r.stateWord, r.netBreak, r.identifier,
                  {}};
  for (uint8_t n = 0; n < r.plugCount; ++n) {
    const NetPlug& p = PlugGetRecord(CompGetPlugIndex(c, n));
    block.plugs.push_back(p.name + ":" + Iec1131TypeName(p.type) + ":" + p.workDirection + ":" +
                          std::to_string(NodeGetRecord(p.node).linkCount));
  }
  return block;
}

}  // namespace

void RecordingTreeSession::ClearCompiledMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) t.components[c].flags &= ~kFlagTerminalDone;
}

bool RecordingTreeSession::FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) {
  if (pass == kSessionPass) {
    resume_ = 0;
    sessions.push_back(session);
  } else {
    lastKey_ = 0;
  }
  return FindTerminalComponent(pass, session, out);
}

bool RecordingTreeSession::FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) {
  out = {};
  session_ = session;
  return pass == kSessionPass ? SessionPass(session, out) : ReadingOrder(out);
}

bool RecordingTreeSession::SessionPass(int16_t session, TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  constexpr uint32_t kSkip = kFlagRemovedGround | kFlagInverseTree | kFlagLostTree | kFlagTerminalDone;
  for (; resume_ < t.componentCount; ++resume_) {
    const uint16_t c = t.order[resume_];
    const NetComponent& r = t.components[c];
    if ((r.flags & kSkip) || !((r.symbolType & kTypeTerminator) || (r.flags & kFlagStatedTree))) continue;
    if (!OnePlug(c, out)) return false;
    const int16_t owner = NodeGetRecord(out.node).session;
    if (owner != session && owner != -1) continue;
    ++resume_;
    return true;
  }
  return false;
}

bool RecordingTreeSession::ReadingOrder(TerminalPlace& out) {
  const NetworkTables& t = GetNetwork();
  int best = -1;
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    const NetComponent& r = t.components[c];
    if ((r.flags & (kFlagTerminalDone | kFlagStatedTree | kFlagLostTree)) || !(r.symbolType & kTypeTerminator)) continue;
    if (r.positionKey <= lastKey_) continue;
    if (best < 0 || r.positionKey < t.components[best].positionKey) best = c;
  }
  if (best < 0 || !OnePlug(static_cast<uint16_t>(best), out)) return false;
  lastKey_ = t.components[best].positionKey;
  return true;
}

void RecordingTreeSession::CompileTerminalTree(CompileOptions& /*options*/, const TerminalPlace& terminal) {
  trees.push_back(std::to_string(session_) + ":" + CompGetReference(terminal.component));
  const NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    const NetComponent& r = t.components[c];
    if (r.kind == kKindLibrary) continue;
    const bool known = std::any_of(blocks.begin(), blocks.end(), [&r](const SeenBlock& b) {
      return b.reference == r.reference && b.name == r.symbolName;
    });
    if (!known) blocks.push_back(See(c));
  }
}

void RecordingTreeSession::ComponentPasses() {
  Thumb2EmitInitRoutineHead();
  Thumb2EmitInitRoutineTail();
}
