/*
 * Walks the nodes of a session and, wherever a powered output drives an input of another type,
 * splices a CAST block between the two. A cheap scan first decides whether the session needs casts
 * at all, and only then does the ordered walk begin. For each node the mismatched inputs are
 * gathered before the first edit, then handled one by one. Link flags must already be set, since
 * they decide which output drives a node and which links are ignored.
 */
#include "fbdc/analysis/CastBlocks.h"

#include <array>
#include <span>

#include "fbdc/analysis/SessionNodeWalk.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "qzlang/MessageCodes.h"

namespace {
uint16_t CastingError(int line) { return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "casting", line); }

// The powered output that drives the node (the last one met) and the inputs whose
// type differs from it.
struct CastSite {
  int output = -1;
  std::array<uint16_t, kMaxLinks> inputs;  // the first inputCount are set
  uint8_t inputCount = 0;

  std::span<const uint16_t> Inputs() const { return {inputs.data(), inputCount}; }
};

// The powered output of the node that does not lead to an inverse tree, the last one
// met; -1 when there is none.
int DrivingOutput(const NetNode& n, const NetworkTables& t) {
  int output = -1;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    // Comparing both bits under one mask demands powered set and inverse clear; a link with both
    // set is passed over.
    if ((n.links[l].flags & (kLinkLeadsInverse | kLinkPowered)) != kLinkPowered) continue;
    if (t.plugs[n.links[l].plug].workDirection == 'O') output = n.links[l].plug;
  }
  return output;
}

CastSite FindCastSite(const NetNode& n) {
  const NetworkTables& t = GetNetwork();
  CastSite site;
  site.output = DrivingOutput(n, t);
  // With no driver there is no source type to compare with, and -1 must not reach the unsigned
  // index below.
  if (site.output < 0) return site;
  const uint16_t source = t.plugs[static_cast<uint16_t>(site.output)].type;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    if (n.links[l].flags & kLinkLeadsInverse) continue;
    const NetPlug& p = t.plugs[n.links[l].plug];
    // For an INT output with one INT and one DINT input, only the DINT plug is listed.
    if (p.workDirection == 'I' && p.type != source) site.inputs[site.inputCount++] = n.links[l].plug;
  }
  return site;
}

void Cast(int16_t session, uint16_t node, uint16_t output, uint16_t input) {
  const NetPlug& out = PlugGetRecord(output);
  const NetPlug& in = PlugGetRecord(input);
  if (out.type == 0 || in.type == 0) {
    GetMessenger().PushErrorRecord(codes::kFbdUntypedCast, CompGetReference(out.component),
                                   CompGetSymbolName(out.component), out.name.c_str());
  }
  DiagTrace<
      "[C] Placing CAST block (%s)->(%s) between PLUG <%s> of COMPONENT <%s> REF=<%s> and PLUG <%s> of "
      "COMPONENT <%s> REF=<%s>\n">(0, Iec1131TypeName(out.type), Iec1131TypeName(in.type), trace::PlugName(out),
                                   trace::SymbolName(CompGetRecord(out.component)),
                                   CompGetPrintableReferenceText(out.component), trace::PlugName(in),
                                   trace::SymbolName(CompGetRecord(in.component)),
                                   CompGetPrintableReferenceText(in.component, 1));
  InsertCastBlock(session, input, node, out.type, in.type);
}

// Whether a node of the session wants a cast. Few sessions place any: only those walk
// their nodes in order, as placing casts needs.
bool AnyCastWanted(int16_t session) {
  bool wanted = false;
  // Every node is visited, but once a site is found the short circuit skips the link scan for the
  // rest.
  VisitSessionNodes(session,
                    [&wanted](uint16_t node) { wanted = wanted || FindCastSite(NodeGetRecord(node)).inputCount != 0; });
  return wanted;
}

}  // namespace

uint16_t InsertCastBlock(int16_t session, uint16_t plug, uint16_t node, uint16_t source, uint16_t target) {
  BlockShape shape;
  shape.castSource = static_cast<uint8_t>(source);
  shape.castTarget = static_cast<uint8_t>(target);
  uint16_t cast = 0;
  if (const uint16_t status = AddCompilerBlock(kKindCast, shape, &cast)) return status;
  uint16_t free = 0;
  if (NetFindFreeNode(&free, false) != 0) return CastingError(__LINE__);
  // The CAST reads the node in the driver's own type, so its input is no mismatch there.
  if (const uint16_t status = NetAddPlug({session, node, "IN", cast, source, 'I', 0, 0})) {
    CastingError(__LINE__);
    return status;
  }
  if (const uint16_t status = NetAddPlug({session, free, "OUT", cast, target, 'O', 0, 0})) {
    CastingError(__LINE__);
    return status;
  }
  // Moving the reader last leaves it alone with the CAST's output, which already has the reader's
  // type.
  return NetMovePlug(plug, free);
}

uint16_t PlaceCastBlocks(int16_t session, bool mayBeWanted) {
  TraceBanner<"[    P H A S E    3    -    P l a c i n g    C A S T    B L O C K S    ]">();
  if (!mayBeWanted || !AnyCastWanted(session)) return 0;
  SessionNodeWalk walk(session);
  for (uint16_t node = 0; walk.Next(node);) {
    // The site is a copy of plug numbers: each cast below changes the node's links, so they can't
    // be scanned while casting.
    const CastSite site = FindCastSite(NodeGetRecord(node));
    for (uint16_t input : site.Inputs()) Cast(session, node, static_cast<uint16_t>(site.output), input);
  }
  return 0;
}
