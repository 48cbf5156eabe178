/*
 * Stands in for the code generator so that a test can see what the compile driver asks of it. The
 * two searches pass straight on to the base class and note the session on the way; the tree
 * compile then writes no code but logs that session with its terminal and takes a snapshot of the
 * compiler-made blocks. The network is read through the global tables, so the snapshots show its
 * state at the moment of the call.
 */
#include "fbdc/tests/RecordingCodeGenerator.h"

#include <algorithm>

#include "fbdc/IecTypes.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2SheetPieces.h"

namespace {

// The initialiser follows the field order of SeenBlock, so the two must change together.
SeenBlock See(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  SeenBlock block{r.symbolName, r.reference,  r.kind, r.intrinsicCode, r.flags, r.stateWord,
                  r.netBreak,   r.identifier, {}};
  for (uint8_t n = 0; n < r.plugCount; ++n) {
    const NetPlug& p = PlugGetRecord(CompGetPlugIndex(c, n));
    block.plugs.push_back(p.name + ":" + Iec1131TypeName(p.type) + ":" + p.workDirection + ":" +
                          std::to_string(NodeGetRecord(p.node).linkCount));
  }
  return block;
}

}  // namespace

bool RecordingTreeSession::FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) {
  // Searches in other passes are left out of the list, but they still set the session below, which
  // the tree compile needs because it is not handed one.
  if (pass == kSessionPass) sessions.push_back(session);
  session_ = session;
  return TreeCodeGenerator::FindNextTerminal(pass, session, out);
}

bool RecordingTreeSession::FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) {
  session_ = session;
  return TreeCodeGenerator::FindTerminalComponent(pass, session, out);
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
    // A block is copied once, when the first tree meets it; changes made to it before a later tree
    // do not show.
    if (!known) blocks.push_back(See(c));
  }
}

void RecordingTreeSession::ComponentPasses() {
  Thumb2EmitInitRoutineHead();
  Thumb2EmitInitRoutineTail();
}
