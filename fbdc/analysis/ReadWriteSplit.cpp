#include "fbdc/analysis/ReadWriteSplit.h"

#include <vector>

#include "fbdc/analysis/RefusedNets.h"
#include "fbdc/analysis/SessionNodeWalk.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "qzlang/MessageCodes.h"

namespace {

// The first link a pass of the cut acts on: an input without a READ, or the driving
// output without its WRITE; -1 when none is left.
int NextCutLink(const NetNode& n) {
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    const NetPlug& p = PlugGetRecord(n.links[l].plug);
    const uint16_t flags = n.links[l].flags;
    if (p.workDirection == 'I' && !(flags & kLinkWriteInput)) return l;
    if (p.workDirection == 'O' && (flags & kLinkPowered) && !(flags & kLinkWriteBehind)) return l;
  }
  return -1;
}

uint16_t CutNode(int16_t session, uint16_t node, uint16_t type) {
  NetNode& n = NodeGetRecord(node);
  bool uncut = false;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    const uint16_t flags = n.links[l].flags;
    uncut |=
        PlugGetRecord(n.links[l].plug).workDirection == 'O' && (flags & kLinkPowered) && !(flags & kLinkWriteBehind);
  }
  if (!uncut) return 0;
  const uint16_t netBreak = NewNetBreakNumber();
  for (int l = NextCutLink(n); l >= 0; l = NextCutLink(n)) {
    NetLink& link = n.links[l];
    const uint16_t plug = link.plug;
    if (PlugGetRecord(plug).workDirection == 'I') {
      // Each READ takes its input out of the node; one that cannot would be met again.
      if (InsertReadBlock(session, plug, type, netBreak) != 0 || PlugGetRecord(plug).node == node) {
        return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "readwritesplit", __LINE__);
      }
      continue;
    }
    if (link.flags & kLinkLeadsInverse) {
      link.flags &= static_cast<uint16_t>(~kLinkLeadsInverse);
      DiagTrace<
          "(i) The Node <%d>, previously marked as LINKSTATE_LEADS_INVERSE_POL, has been cleared due WRITE "
          "block inserting\n">(0, node);
    }
    link.flags |= kLinkWriteBehind;
    if (InsertWriteBlock(session, node, type, netBreak) != 0) {
      return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "readwritesplit", __LINE__);
    }
  }
  return 0;
}

struct NodeCensus {
  int inputs = 0;
  int outputs = 0;
  uint16_t output = 0;  // the component of the last output
  // Whether the cast phase finds an input to cast: one whose type differs from that of
  // the last output, neither leading to an inverse tree.
  bool castWanted = false;
};

// Counts the node's inputs and outputs and powers the outputs. In line: the census
// is taken of every node of every session, a node of two links in most.
[[gnu::always_inline]] inline NodeCensus TakeCensus(NetNode& n) {
  const NetworkTables& t = GetNetwork();
  NodeCensus census;
  int driving = -1;  // the type of the last output that does not lead inverse
  int input = -1;    // the type of the first input that does not
  bool inputsDiffer = false;
  const uint8_t count = n.linkCount;
  for (uint8_t l = 0; l < count; ++l) {
    NetLink& link = n.links[l];
    const NetPlug& p = t.plugs[link.plug];
    const bool inverse = (link.flags & kLinkLeadsInverse) != 0;
    if (p.workDirection == 'I') {
      ++census.inputs;
      if (inverse) continue;
      inputsDiffer = inputsDiffer || (input >= 0 && p.type != input);
      if (input < 0) input = p.type;
      continue;
    }
    if (p.workDirection != 'O') continue;
    ++census.outputs;
    link.flags |= kLinkPowered;
    census.output = p.component;
    if (!inverse) driving = p.type;
  }
  census.castWanted = driving >= 0 && input >= 0 && (inputsDiffer || input != driving);
  return census;
}

// Several outputs on one node that no SUM joined (bidirectional components crossed
// both ways aside): a program would read only some of them. The trace says so, and the
// net is refused with its drivers, the node and where it lies.
void RefuseSeveralOutputs(uint16_t node, const NetNode& n) {
  std::vector<uint16_t> drivers;
  int bidirectional = 0;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    const NetPlug& p = PlugGetRecord(n.links[l].plug);
    if (p.workDirection != 'O') continue;
    drivers.push_back(n.links[l].plug);
    if (CompGetRecord(p.component).bidirectional) ++bidirectional;
  }
  if (bidirectional >= 2) return;
  const NetComponent& last = CompGetRecord(NodeLinkComponent(node, static_cast<uint8_t>(n.linkCount - 1)));
  DiagTrace<"\n(SAD!) Node <%d> - ERROR PLACING SPLIT BLOCK AFTER <%s> <%s>\n\n">(0, node, trace::SymbolName(last),
                                                                                  CompGetPrintableReferenceText(last));
  trace::FlushTraceFiles();
  int32_t x = 0;
  int32_t y = 0;
  NetNodeCentre(node, &x, &y);
  GetMessenger().PushSheetError(codes::kFbdUnjoinedNet, x, y, NetDriversText(drivers), node, x, y);
  CountRefusedNet();
}

// A READ or WRITE block of the cut.
uint16_t AddNetBreakBlock(ComponentKind kind, uint16_t type, uint16_t netBreak, uint16_t* block) {
  BlockShape shape;
  shape.type = type;
  shape.netBreak = netBreak;
  return AddCompilerBlock(kind, shape, block);
}

// Whether the node has several outputs (reported), or one output and at least two
// inputs (cut, unless the trace tells why not).
bool NodeWantsSplitWork(const NetNode& n, const NodeCensus& census) {
  return census.outputs >= 2 || (census.outputs == 1 && n.linkCount >= 3 && census.inputs >= 2);
}

// Marks the powered links of the session's nodes; whether one of them wants more, and
// in `castWanted` whether one wants a CAST. Few sessions have such a node: only those
// walk their nodes in order, as a cut needs.
bool AnySplitWork(int16_t session, bool& castWanted) {
  bool wanted = false;
  VisitSessionNodes(session, [&wanted, &castWanted](uint16_t node) {
    NetNode& n = NodeGetRecord(node);
    const NodeCensus census = TakeCensus(n);
    wanted = NodeWantsSplitWork(n, census) || wanted;
    castWanted = castWanted || census.castWanted;
  });
  return wanted;
}

}  // namespace

uint16_t InsertReadBlock(int16_t session, uint16_t plug, uint16_t type, uint16_t netBreak) {
  const NetPlug& p = PlugGetRecord(plug);
  const NetComponent& c = CompGetRecord(p.component);
  DiagTrace<"|-> A READ block (Instance=%d) of type <%s> will supply the Plug <%s> of Comp <%s> REF=<%s>\n">(
      0, netBreak, Iec1131TypeName(type), trace::PlugName(p), trace::SymbolName(c), CompGetPrintableReferenceText(c));
  uint16_t read = 0;
  if (const uint16_t status = AddNetBreakBlock(kKindRead, type, netBreak, &read)) return status;
  uint16_t free = 0;
  if (NetFindFreeNode(&free, false) != 0)
    return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "net", __LINE__);
  if (const uint16_t status = NetAddPlug({session, free, "OUT", read, type, 'O', 0, 0})) {
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "net", __LINE__);
    return status;
  }
  return NetMovePlug(plug, free);
}

uint16_t InsertWriteBlock(int16_t session, uint16_t node, uint16_t type, uint16_t netBreak) {
  DiagTrace<"<-| Node <%d> will feed a WRITE block (Instance=%d) of type <%s>\n">(0, node, netBreak,
                                                                                  Iec1131TypeName(type));
  uint16_t write = 0;
  if (const uint16_t status = AddNetBreakBlock(kKindWrite, type, netBreak, &write)) return status;
  uint16_t slot = 0;
  if (const uint16_t status = NetAddPlug({session, node, "IN", write, type, 'I', 0, 0}, &slot)) {
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "net", __LINE__);
    return status;
  }
  NodeGetRecord(node).links[slot].flags |= kLinkWriteInput;
  return 0;
}

uint16_t ReadWriteSplit(int16_t session, bool* castMayBeWanted) {
  TraceBanner<"[    P H A S E    2    -    P l a c i n g    R E A D    /    W R I T E    B l o c k s    ]">();
  bool castWanted = false;
  const bool split = AnySplitWork(session, castWanted);
  // A cut changes the nodes: the cast phase then looks again.
  if (castMayBeWanted != nullptr) *castMayBeWanted = castWanted || split;
  if (!split) return 0;
  SessionNodeWalk walk(session);
  for (uint16_t node = 0; walk.Next(node);) {
    NetNode& n = NodeGetRecord(node);
    const NodeCensus census = TakeCensus(n);
    if (!NodeWantsSplitWork(n, census)) continue;
    if (census.outputs >= 2) {
      RefuseSeveralOutputs(node, n);
      continue;
    }
    const NetComponent& o = CompGetRecord(census.output);
    if (o.symbolType & kTypeState) {
      DiagTrace<"(&) Node <%d> - Avoiding SPLIT-BLOCK because <%s> REF=<%s> is a state component\n">(
          0, node, trace::SymbolName(o), CompGetPrintableReferenceText(o));
      continue;
    }
    // The widest input type, wanted only by a node that is cut.
    const uint16_t type = NodeInputType(node);
    if (TypeRank(type) == 0) return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "readwritesplit", __LINE__);
    DiagTrace<"(^) Found SPLIT-BLOCK in node <%d>, negotiated of type <%s>\n">(0, node, Iec1131TypeName(type));
    if (const uint16_t status = CutNode(session, node, type)) return status;
  }
  return 0;
}
