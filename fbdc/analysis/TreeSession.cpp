/*
 * Takes one session from its start terminal to generated code. Grouping the family fills the list
 * of grounds, and each ground is then explored, split, cast and compiled before the next one
 * begins. The steps share the network tables, the session marks and kFlagTerminalDone, which keeps
 * a terminal from being compiled twice.
 */
#include "fbdc/analysis/TreeSession.h"

#include "fbdc/CompilerState.h"
#include "fbdc/analysis/CastBlocks.h"
#include "fbdc/analysis/ExploreTree.h"
#include "fbdc/analysis/FamilyGrouping.h"
#include "fbdc/analysis/ReadWriteSplit.h"
#include "fbdc/analysis/RefusedNets.h"
#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/codegen/CodeGenReport.h"
#include "fbdc/codegen/TreeWalk.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"

namespace {

constexpr uint8_t kFamily = 1;

// A session starts at depth 0, without marks, its net breaks numbered from 1.
void StartSession() {
  ResetExploreDepth();
  TreeWalk::ResetDepth();
  // Bidirectional plugs that an earlier session turned become undirected again, so this session
  // can choose their direction afresh.
  ResetSessionMarks();
  ResetNetBreakNumber();
}

void TraceSessionBanner(int16_t session) {
  DiagTrace<
      "+---------------------------------------------------------------------------+\n"
      "|                                                                           |\n"
      "| S E S S I O N    %4d                                                     |\n"
      "|                                                                           |\n"
      "+---------------------------------------------------------------------------+\n">(0, session);
}

// Hands every terminal of the session to the code generator, each once.
void CompileSessionTerminals(CompileOptions& options, TreeSessionCompiler& compiler, int16_t session) {
  TerminalPlace terminal;
  // The first call restarts the pass and the later ones resume it, so blocks added by the split
  // must be in place before this loop.
  for (bool found = compiler.FindNextTerminal(TreeSessionCompiler::kSessionPass, session, terminal); found;
       found = compiler.FindTerminalComponent(TreeSessionCompiler::kSessionPass, session, terminal)) {
    ClearVisitMarks();
    GetCodeGenReport().AddTreeBegin();
    compiler.CompileTerminalTree(options, terminal);
    // The session pass skips flagged terminals, and so does ExploreGround when the same component
    // comes up later as a ground.
    CompGetRecord(terminal.component).flags |= kFlagTerminalDone;
  }
}

void ExploreGround(CompileOptions& options, TreeSessionCompiler& compiler, uint16_t ground, int16_t session,
                   TreeInfo& info) {
  if (CompGetFlags(ground) & kFlagTerminalDone) return;
  if (CompGetPlugCount(ground) != 1) return;
  const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(ground, 0));
  DiagTrace<"\n\nLaunching ExploreTree for %s %s\n">(0, trace::SymbolName(CompGetRecord(ground)),
                                                     CompGetPrintableReferenceText(ground));
  ExploreTree(plug.node, static_cast<uint8_t>(plug.slot), info, true, session, 0);
  // The refused count covers the whole compilation: after one refused net no further tree is
  // compiled, though the remaining grounds are still explored.
  if (info[kCountSourced] != 0 && GetRefusedNetCount() == 0) {
    // Starts true, so the cast phase looks at the nodes unless the split rules casts out.
    bool castMayBeWanted = true;
    ReadWriteSplit(session, &castMayBeWanted);
    PlaceCastBlocks(session, castMayBeWanted);
    CompileSessionTerminals(options, compiler, session);
  }
  ClearExploreMarks();
  FamilyEndProcessing();
  // Set even when nothing was compiled, so the reading order does not offer this ground again.
  CompGetRecord(ground).flags |= kFlagTerminalDone;
}

}  // namespace

uint16_t CompileTreeSession(CompileOptions& options, TreeSessionCompiler& compiler, const TerminalPlace& start,
                            int16_t session) {
  StartSession();
  TraceSessionBanner(session);
  if (GetCompilerState().traceFlags & kTraceFiles) trace::OpenTreeTrace(start.node);
  DiagTrace<"Processing node %d link %d session %d\n">(0, start.node, start.link, session);
  TreeInfo info{};
  ResetFamily();
  FamilyGrouping(kFamily, start.component, start.node, start.link);
  ListGroundTerminals(kFamily);
  for (uint16_t ground : GetGroundTerminals()) ExploreGround(options, compiler, ground, session, info);
  trace::CloseTreeTrace();
  return 0;
}
