#include "fbdc/analysis/ExploreTree.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "fbdc/Compilation.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/analysis/FamilyGrouping.h"
#include "fbdc/analysis/JoinedLines.h"
#include "fbdc/analysis/RefusedNets.h"
#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {
constexpr uint32_t kExtendedSingleCrossing = 0x800;
constexpr uint32_t kFlagBuiltIn = 0x40000000;

using LinkBlocks = std::array<TreeInfo, kMaxLinks>;

uint8_t& Depth() { return CurrentCompilation().exploreDepth; }

// The component's reference as a line shows it, read from the record in hand: its
// table is not looked up again after every line.
platform::HeldText Ref(const NetComponent& c) { return CompGetPrintableReferenceText(c); }

NetLink& LinkOf(uint16_t node, uint8_t l) { return NodeGetRecord(node).links[l]; }

void Bump(uint8_t& counter) {
  if (counter < 255) ++counter;
}

// After a child exploration that found a source: the link carries power.
void MarkNodeSource(uint16_t node, uint8_t l, const NetComponent& k, TreeInfo& link, const TreeInfo& child) {
  if (child[kCountSourced] == 0) return;
  DiagTrace<"Plug %s of %s %s at coords %d,%d produces source for the node %d\n">(
      Depth(), trace::PlugName(PlugGetRecord(NodeLinkPlug(node, l))), trace::SymbolName(k), Ref(k), k.x, k.y, node);
  LinkOf(node, l).flags |= kLinkPowered;
  Bump(link[kCountSourced]);
}

// The line of plug `plug` of `k`, explored before.
void TraceExploredBefore(const NetPlug& plug, const NetComponent& k) {
  DiagTrace<"(v) PLUG <%s> of COMPONENT <%s> REF=<%s> already evaluated\n">(Depth(), trace::PlugName(plug),
                                                                            trace::SymbolName(k), Ref(k));
}

// Explores the node of plug `q`, not explored before, from its link once the line that
// invokes it is written.
void ExploreFrom(uint16_t node, uint8_t l, const NetComponent& k, uint16_t q, TreeInfo& link, int16_t session,
                 uint16_t group) {
  const NetPlug& plug = PlugGetRecord(q);
  MarkExplored(q);
  TreeInfo child{};
  ExploreTree(plug.node, static_cast<uint8_t>(plug.slot), child, false, session, group);
  MarkNodeSource(node, l, k, link, child);
}

constexpr platform::FormatLiteral kScanningPlug = "Scanning PLUG <%s> of COMPONENT <%s> REF=<%s>\n";

// Explores the node of plug `q` from its link unless it was explored before, saying so
// by line `Invoking`.
template <platform::FormatLiteral Invoking>
void ExploreThrough(uint16_t node, uint8_t l, const NetComponent& k, uint16_t q, TreeInfo& link, int16_t session,
                    uint16_t group) {
  const NetPlug& plug = PlugGetRecord(q);
  if (plug.explored) return TraceExploredBefore(plug, k);
  DiagTrace<Invoking>(Depth(), plug.node, trace::PlugName(plug), trace::SymbolName(k), Ref(k));
  ExploreFrom(node, l, k, q, link, session, group);
}

void AssignBidirectionalPlugs(uint16_t k, uint16_t p) {
  const uint16_t q = CompGetOtherPlug(k, p, true);
  NetComponent& c = CompGetRecord(k);
  static constexpr platform::FormatLiteral kFormat =
      "Plug <%s> of Comp <%s> REF=<%s> at coords %d,%d Node <%d> assigned as %s\n";
  DiagTrace<kFormat>(Depth(), trace::PlugName(PlugGetRecord(p)), trace::SymbolName(c), Ref(c), c.x, c.y,
                     PlugGetRecord(p).node, "OUTPUT");
  DiagTrace<kFormat>(Depth(), trace::PlugName(PlugGetRecord(q)), trace::SymbolName(c), Ref(c), c.x, c.y,
                     PlugGetRecord(q).node, "INPUT");
  TurnPlug(p, 'O');
  TurnPlug(q, 'I');
  Bump(c.crossings);
  if (c.crossings >= 2 && (LibGetSymbolTypeEx(c.symbolIndex) & kExtendedSingleCrossing)) {
    GetMessenger().PushErrorAt(codes::kFbdStatefulEvaluatedTwice, kTagNet, c.symbolName.c_str(), c.reference.c_str(),
                               c.x, c.y);
  }
}

void PolarizeBidirectionalLinks(uint16_t node, uint8_t entry) {
  NetworkTables& t = GetNetwork();
  NetNode& n = t.nodes[node];
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    const uint16_t p = n.links[l].plug;
    const NetPlug& plug = t.plugs[p];
    const NetComponent& k = t.components[plug.component];
    if (l == entry || !k.bidirectional) continue;
    if (plug.workDirection == 'B') {
      AssignBidirectionalPlugs(plug.component, p);
      continue;
    }
    n.links[l].flags |= kLinkLeadsInverse;
    DiagTrace<
        "(#) Link %d related to plug %s of %s %s leads to INVERSE-TREES and will not be explored "
        "(LINKSTATE_LEADS_INVERSE_POL)\n">(Depth(), l, trace::PlugName(PlugGetRecord(p)), trace::SymbolName(k), Ref(k));
  }
}

// Traces link `l` of `node` that carries no power, by the direction of its plug `p`
// of component `k`.
void TraceUnpoweredLink(uint8_t l, uint16_t node, const NetPlug& p, const NetComponent& k) {
  if (p.workDirection == 'I') {
    return DiagTrace<
        "(x) Link %d of node %d linked to plug %s of %s %s at coordinates %d,%d is an input and requires power\n">(
        Depth(), l, node, trace::PlugName(p), trace::SymbolName(k), Ref(k), k.x, k.y);
  }
  if (p.workDirection == 'O') {
    return DiagTrace<
        "(O) Link %d of node %d linked to plug %s of %s %s at coordinates %d,%d is an OUTPUT and produces power\n">(
        Depth(), l, node, trace::PlugName(p), trace::SymbolName(k), Ref(k), k.x, k.y);
  }
  DiagTrace<"(*) Link %d of node %d linked to plug %s of %s %s doesn't produce power\n">(
      Depth(), l, node, trace::PlugName(p), trace::SymbolName(k), Ref(k));
}

bool Sourced(const TreeInfo& link) { return link[kCountSourced] != 0 && link[kCountNowhere] == 0; }

// One pass over the node's links once they are explored: each is marked powered or
// not, a link that leads to a STATED-TREE puts the node in a state tree, and a node
// with a sourced link and a directly grounded one is traced as a short circuit.
// Whether every link but the entry's is powered, the node's links being those it was
// entered with: the final polarisation then has nothing to do.
bool LinkVerdicts(uint16_t node, uint16_t entryPlug, TreeInfo& results, const LinkBlocks& links, uint8_t count) {
  NetworkTables& t = GetNetwork();
  NetNode& n = t.nodes[node];
  bool anyGrounded = false;
  bool anySourced = false;
  bool polarised = n.linkCount == count;
  for (uint8_t l = 0; l < count; ++l) {
    NetLink& link = n.links[l];
    anyGrounded |= links[l][kCountDirectGround] != 0;
    anySourced |= links[l][kCountSourced] != 0;
    if (link.flags & kLinkStatedTrees) n.flags |= kNodeStateTree;
    const NetPlug& p = t.plugs[link.plug];
    const NetComponent& k = t.components[p.component];
    const bool sourced = Sourced(links[l]);
    if (sourced) Bump(results[kCountSourced]);
    if (links[l][kCountGrounded]) Bump(results[kCountGrounded]);
    if (!sourced) {
      link.flags &= static_cast<uint16_t>(~kLinkPowered);
      polarised = polarised && link.plug == entryPlug;
      TraceUnpoweredLink(l, node, p, k);
      continue;
    }
    link.flags |= kLinkPowered;
    DiagTrace<"($) Link %d of node %d linked to plug %s of %s %s at coords %d,%d DOES produce power\n">(
        Depth(), l, node, trace::PlugName(p), trace::SymbolName(k), Ref(k), k.x, k.y);
    if (p.workDirection == 'O' && (k.symbolType & kTypeState)) {
      link.flags |= kLinkStateOutput;
      DiagTrace<
          "    The same link is also leading to a STATE COMPONENT OUTPUT and could be skipped in the "
          "next recurse sessions\n">(Depth());
    }
  }
  if (anyGrounded && anySourced) {
    DiagTrace<"(?E2?) SHORT-CIRCUIT DETECTED IN NODE %d,NODE HAS SOURCES BUT IT IS STUCKED TO GROUND\n">(Depth(), node);
  }
  return polarised;
}

struct SummaryLine {
  TreeCounter counter;
  trace::LineWriter<uint8_t> write;
};

// The lines of the node summary, each at its counter's place: they are written in
// the order of the counters.

constexpr SummaryLine kSummary[] = {
    {kCountEntry, trace::kLineWriter<"-> %d link is THE ENTER NODE\n">},
    {kCountNowhere, trace::kLineWriter<"-> %d links are NO WHERE\n">},
    {kCountGrounded, trace::kLineWriter<"-> %d links are GROUNDED\n">},
    {kCountSourced, trace::kLineWriter<"-> %d links are SOURCED\n">},
    {kCountState, trace::kLineWriter<"-> %d links contains STATE ELEMENTS\n">},
    {kCountSums, trace::kLineWriter<"-> %d times a node will be feeded by a SUM component\n">},
    {kCountDirectGround, trace::kLineWriter<"-> %d links contains DIRECT-GND connections\n">},
    {TreeCounter(7), trace::kLineWriter<"-> %d times a node is marked as directly driven by a single component pin\n">},
    {kCountNothingToDrive, trace::kLineWriter<"-> %d times a node is marked as nothing-to-drive\n">},
    {kCountNoSources, trace::kLineWriter<"-> %d times a node is marked as no-sources\n">},
    {kCountOneToOne, trace::kLineWriter<"-> %d times a node is marked as one-to-one\n">},
    {kCountSumDriven, trace::kLineWriter<"-> %d times a node is marked as driven by a sum-block\n">},
    {TreeCounter(12), trace::kLineWriter<"-> %d times a node is marked as splitted into r/w blocks\n">},
    {TreeCounter(13), trace::kLineWriter<"-> %d times a node is marked as optimizable r/w block splitting\n">},
    {kCountStateDriven,
     trace::kLineWriter<"-> %d times a node is marked as directly driven by a single component pin\n">},
};
static_assert([] {
  for (std::size_t c = 0; c < std::size(kSummary); ++c) {
    if (kSummary[c].counter != c) return false;
  }
  return true;
}());

// Bit c set for each counter c that is not zero: the sixteen compared at once, each
// to a byte of 1 or 0.
uint32_t NonZeroCounters(const TreeInfo& counters) {
  using Bytes = int8_t __attribute__((vector_size(sizeof(TreeInfo))));
  Bytes bytes;
  std::memcpy(&bytes, counters.data(), sizeof(bytes));
  const Bytes ones = -(bytes != 0);
  unsigned char set[sizeof(TreeInfo)];
  std::memcpy(set, &ones, sizeof(set));
  uint32_t bits = 0;
  for (std::size_t half = 0; half < counters.size(); half += sizeof(uint64_t)) {
    // The bytes of 1 gathered into the top byte, that of byte i as bit i.
    bits |= static_cast<uint32_t>((DecodeLittleEndian<uint64_t>(set + half) * 0x0102040810204080u) >> 56) << half;
  }
  return bits;
}

constexpr TreeInfo CounterMask(std::initializer_list<TreeCounter> counters) {
  TreeInfo mask{};
  for (TreeCounter c : counters) mask[c] = 0xFF;
  return mask;
}

// The counters a node adds up over its links, and those it hands on to its parent.
constexpr TreeInfo kSummedOverLinks =
    CounterMask({kCountEntry, kCountSourced, kCountState, kCountSums, kCountPopulation});
constexpr TreeInfo kHandedToParent = CounterMask({kCountPopulation, kCountState, kCountSums});

// Adds the counters of `mask` in `from` to those in `into`, each modulo 256: all
// sixteen at once.
void AddCounters(TreeInfo& into, const TreeInfo& from, const TreeInfo& mask) {
  TreeInfo sum;
  for (std::size_t c = 0; c < sum.size(); ++c) sum[c] = static_cast<uint8_t>(into[c] + (from[c] & mask[c]));
  into = sum;
}

// The head of a node's results: the node, and below it the population.
using ResultsHead = LineAndDeeper<"(R) After evaluating node <%d> these are the results:\n",
                                  "-> %d components result to be the population of the forest\n", uint16_t, uint8_t>;

void NodeSummary(uint16_t node, TreeInfo& parent, TreeInfo& results, const LinkBlocks& links, uint8_t count) {
  for (uint8_t l = 0; l < count; ++l) AddCounters(results, links[l], kSummedOverLinks);
  AddCounters(parent, results, kHandedToParent);
  if (parent[kCountSourced] == 0 && results[kCountSourced] != 0) parent[kCountSourced] = 1;
  ResultsHead::Write(Depth(), node, results[kCountPopulation]);
  constexpr uint32_t kSummarised = (uint32_t{1} << std::size(kSummary)) - 1;
  for (uint32_t due = NonZeroCounters(results) & kSummarised; due != 0; due &= due - 1) {
    const SummaryLine& line = kSummary[std::countr_zero(due)];
    line.write(Depth() + 1, results[line.counter]);
  }
  if (NodeGetRecord(node).flags & kNodeStateTree) {
    DiagTrace<"-> Node %d belongs to state-tree with identifier %d\n">(Depth() + 1, node, 0);
  }
}

// The inputs and the powered outputs of the node, counted into `results`.
void CountNodeKinds(uint16_t node, TreeInfo& results) {
  const NetworkTables& t = GetNetwork();
  const NetNode& n = t.nodes[node];
  int inputs = 0;
  int outputs = 0;
  int first = -1;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    const NetPlug& p = t.plugs[n.links[l].plug];
    if (p.workDirection == 'I') ++inputs;
    if (p.workDirection == 'O' && (n.links[l].flags & kLinkPowered)) {
      if (first < 0) first = n.links[l].plug;
      ++outputs;
    }
  }
  if (inputs == 0) Bump(results[kCountNothingToDrive]);
  if (outputs == 0) Bump(results[kCountNoSources]);
  if (inputs == 1 && outputs == 1) Bump(results[kCountOneToOne]);
  if (inputs > 0 && outputs >= 2) Bump(results[kCountSumDriven]);
  if (outputs == 1 && (CompGetSymbolType(PlugGetRecord(static_cast<uint16_t>(first)).component) & kTypeState)) {
    Bump(results[kCountStateDriven]);
  }
}

// A net whose type no runtime sum adds gets no SUM: reported with its drivers.
void RefuseNet(uint16_t node, const std::vector<uint16_t>& drivers, uint16_t type) {
  DiagTrace<"(!) Node <%d> of type %s has no SUM for its drivers\n">(Depth(), node, Iec1131TypeName(type));
  const NetComponent& first = CompGetRecord(PlugGetRecord(drivers.front()).component);
  GetMessenger().PushSheetError(codes::kFbdUnsummableNet, first.x, first.y, NetDriversText(drivers), node,
                                Iec1131TypeName(type));
  CountRefusedNet();
}

void PlaceSum(uint16_t node, const LinkBlocks& links, uint8_t count, int16_t session) {
  DiagTrace<"(+) Node <%d> will be feeded with a SUM BLOCK\n">(Depth(), node);
  const NetNode& n = NodeGetRecord(node);
  std::vector<uint16_t> inputs;
  std::vector<uint16_t> drivers;
  std::vector<uint8_t> driverLinks;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    if (n.links[l].flags & kLinkLeadsInverse) continue;
    const NetPlug& p = PlugGetRecord(n.links[l].plug);
    if (p.workDirection == 'I') inputs.push_back(n.links[l].plug);
    if (p.workDirection == 'O' && (n.links[l].flags & kLinkPowered)) {
      drivers.push_back(n.links[l].plug);
      driverLinks.push_back(l);
    }
  }
  if (drivers.empty()) {
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "exploretree", __LINE__);
    trace::FlushTraceFiles();
    return;
  }
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    const NetPlug& p = PlugGetRecord(drivers[i]);
    const NetComponent& k = CompGetRecord(p.component);
    DiagTrace<"  (+) Plug <%s> of Comp <%s> Ref=<%s> at coords %d,%d Node=<%d> Link=<%d> is an input for the sum\n">(
        Depth(), trace::PlugName(p), trace::SymbolName(k), Ref(k), k.x, k.y, node, driverLinks[i]);
    LinkOf(node, driverLinks[i]).flags |= kLinkFeedsSum;
    // A link the node gained while it was explored (a SUM placed on it deeper down)
    // has no counters.
    const bool grounded = driverLinks[i] < count && links[driverLinks[i]][kCountGrounded] != 0;
    if ((n.flags & kNodeStateTree) && grounded) {
      DiagTrace<"(L) Plug <%s> of Comp <%s> Ref=<%s> Node=<%d> Link=<%d> leads to LOST-TREES\n">(
          Depth(), trace::PlugName(p), trace::SymbolName(k), Ref(k), node, driverLinks[i]);
      LostTreeTracking(node, driverLinks[i]);
    }
  }
  const bool oneInput = inputs.size() == 1;
  if (!oneInput && (inputs.size() < 2 || drivers.size() < 2)) return;
  // One input takes the type of the last driver, several the widest of the inputs.
  const uint16_t type = oneInput ? PlugGetRecord(drivers.back()).type : NodeInputType(node);
  if (Thumb2SumType(type) == kIecNone) return RefuseNet(node, drivers, type);
  AddSumBlock(session, drivers.data(), static_cast<uint8_t>(drivers.size()), node, type);
  if (!oneInput) {
    DiagTrace<"(+) Sum result will feed the node <%d>, negotiated type is %s\n">(Depth(), node, Iec1131TypeName(type));
    return;
  }
  const NetPlug& in = PlugGetRecord(inputs[0]);
  const NetComponent& k = CompGetRecord(in.component);
  DiagTrace<"(+) Sum will feed the Plug <%s> of Comp <%s> Ref=<%s> at coords %d,%d Node=<%d>, negotiated type is %s\n">(
      Depth(), trace::PlugName(in), trace::SymbolName(k), Ref(k), k.x, k.y, node, Iec1131TypeName(type));
}

void FinalPolarisation(uint16_t node, uint16_t entryPlug) {
  NetworkTables& t = GetNetwork();
  NetNode& n = t.nodes[node];
  const bool stateTree = (n.flags & kNodeStateTree) != 0;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    NetLink& link = n.links[l];
    if (link.plug == entryPlug) continue;
    const NetPlug& p = t.plugs[link.plug];
    const NetComponent& k = t.components[p.component];
    if (stateTree) {
      if (link.flags & kLinkPowered) continue;
      link.flags |= kLinkStatedTrees | kLinkPowered;
      DiagTrace<"(#) Plug <%s> of Comp <%s> Ref=<%s> Node=<%d> Link=<%d> leads to STATED-TREES\n">(
          Depth(), trace::PlugName(p), trace::SymbolName(k), Ref(k), node, l);
      continue;
    }
    if (link.flags & (kLinkPowered | kLinkStateOutput)) continue;
    if (LinkLeadsToStateOutput(node, l)) {
      link.flags |= kLinkPowered;
      continue;
    }
    link.flags |= kLinkLeadsInverse;
    DiagTrace<
        "[ -<-| |-<-- ] Plug <%s> of %s %s at coords %d,%d Node/Link %d/%d leads to an inverse polarization "
        "(LINKSTATE_LEADS_INVERSE_POL)\n">(Depth(), trace::PlugName(p), trace::SymbolName(k), Ref(k), k.x, k.y, node,
                                           l);
  }
}

// The outcome of one link's step: go on with the next link, or end the node.
enum class Step { kNext, kEndNode, kAbandon };

struct Exploration {
  // Only the counters of the links the node has when it is entered are zeroed: no
  // other is read.
  Exploration(uint16_t node, uint8_t count, uint16_t entryPlug, int16_t session, uint16_t group, TreeInfo& parent)
      : node(node), count(count), entryPlug(entryPlug), session(session), group(group), parent(parent) {
    std::fill_n(links.begin(), count, TreeInfo{});
  }

  uint16_t node;
  uint8_t count;
  uint16_t entryPlug;
  int16_t session;
  uint16_t group;
  TreeInfo& parent;
  TreeInfo results{};
  LinkBlocks links;
};

// Whether an input of `k` before its plug `n` lies on `node`: two inputs on one node
// (a value added to itself) explore that node once.
bool EarlierInputOnNode(const NetComponent& k, uint8_t n, uint16_t node) {
  const NetworkTables& t = GetNetwork();
  for (uint8_t i = 0; i < n; ++i) {
    const NetPlug& p = t.plugs[CompGetPlugIndex(k, i)];
    if (p.workDirection == 'I' && p.node == node) return true;
  }
  return false;
}

// Scans the inputs of a plain component from link `l`; the link is powered by a
// state component's single output or by a SUM.
void ScanInputs(Exploration& x, uint8_t l, const NetComponent& c) {
  const uint32_t flags = c.flags & ~(kFlagStatedTree | kFlagStateEvaluated | kFlagBuiltIn);
  const bool scanned = flags == 0 || (flags & (kFlagAssign | kFlagReadVariable | kFlagValue | kFlagMemoryAccess));
  if (!scanned) {
    if (flags & kFlagSum) {
      x.links[l][kCountSourced] = 1;
      DiagTrace<
          "(+SUM+) Node is powered by a SUM component %s %s, this means that the link is powered ... skipping "
          "this link\n">(Depth(), trace::SymbolName(c), Ref(c));
    }
    return;
  }
  int outputs = 0;
  int inputs = 0;
  platform::PlainText lastOutput("", 0);
  const NetworkTables& t = GetNetwork();
  for (uint8_t n = 0; n < c.plugCount; ++n) {
    const uint16_t q = CompGetPlugIndex(c, n);
    const NetPlug& p = t.plugs[q];
    if (p.workDirection == 'O') {
      ++outputs;
      lastOutput = trace::PlugName(p);
    }
    if (p.workDirection != 'I') continue;
    ++inputs;
    // A plug explored from here has its line followed by the one that invokes it.
    const bool passed = p.node == x.node || EarlierInputOnNode(c, n, p.node);
    if (passed || p.explored) {
      DiagTrace<kScanningPlug>(Depth(), trace::PlugName(p), trace::SymbolName(c), Ref(c));
      if (!passed) TraceExploredBefore(p, c);
      continue;
    }
    const uint8_t depth = Depth();
    DiagTrace<
        kLineAndSameDepth<kScanningPlug, "Invoking ExploreTree for Node %d PLUG <%s> of COMPONENT <%s> REF=<%s>\n">>(
        depth, trace::PlugName(p), trace::SymbolName(c), Ref(c), trace::IndentationOf(depth), p.node,
        trace::PlugName(p), trace::SymbolName(c), Ref(c));
    ExploreFrom(x.node, l, c, q, x.links[l], x.session, x.group);
  }
  if (outputs == 1 && inputs == 0) {
    x.links[l][kCountSourced] = 1;
    DiagTrace<
        "(+S+) Assuming link is powered by %s which is the single output of a state component COMPONENT=<%s> "
        "REF=<%s>\n">(Depth(), lastOutput, trace::SymbolName(c), Ref(c));
  }
}

constexpr platform::FormatLiteral kOpeningDoor = "(|) Slowly opening door of link %d in node %d\n";
constexpr platform::FormatLiteral kPopulation = "(i) Component %s %s is part of the population for node %d\n";

// The line of link `l` of `node` opening, and below it the line `Then` of `args`.
template <platform::FormatLiteral Then, class... A>
[[gnu::always_inline]] inline void OpenDoor(uint8_t l, uint16_t node, const A&... args) {
  const uint8_t depth = Depth();
  DiagTrace<kLineAndSameDepth<kOpeningDoor, Then>>(depth, l, node, trace::IndentationOf(depth), args...);
}

// The lines of link `l` of `node` when its component `c` is given `group` while it
// has a group: the link's opening, the attempt and the population it joins.
[[gnu::cold, gnu::noinline]] void TraceRegrouping(uint8_t l, uint16_t node, const NetComponent& c, uint16_t group) {
  DiagTrace<kOpeningDoor>(Depth(), l, node);
  DiagTrace<
      "(?E1?) trying to reassign a state-tree group to Component %s %s. Assigned group is %d, local new group "
      "is %d\n">(Depth(), trace::SymbolName(c), Ref(c), c.stateGroup, group);
  if (c.visitCount == 0) DiagTrace<kPopulation>(Depth(), trace::SymbolName(c), Ref(c), node);
}

// The lines of component `c` as a link enters it, as one line: walking through it or
// scanning its inputs, a state component's mark, and its pins. Out of line: the link's
// step stays small enough to be taken in line by the exploration.
[[gnu::noinline]] void TraceEntered(const NetComponent& c) {
  constexpr platform::FormatLiteral kScanning = "Scanning inputs for component <%s> <%s> at coords %d,%d\n";
  constexpr platform::FormatLiteral kPins = "(i) Component %s %s has %d pins\n";
  const uint8_t depth = Depth();
  const platform::HeldText indentation = trace::IndentationOf(depth);
  const platform::HeldText symbol = trace::SymbolName(c);
  const platform::HeldText reference = Ref(c);
  if (c.symbolType & kTypeState) {
    DiagTrace<
        kLineAndSameDepth<kLineAndSameDepth<kScanning, "(i) State component %s %s was marked as evaluated\n">, kPins>>(
        depth, symbol, reference, c.x, c.y, indentation, symbol, reference, indentation, symbol, reference,
        c.plugCount);
  } else if (c.symbolType == 16) {
    DiagTrace<kLineAndSameDepth<"Walking through component <%s> <%s> at coords %d,%d\n", kPins>>(
        depth, symbol, reference, c.x, c.y, indentation, symbol, reference, c.plugCount);
  } else {
    DiagTrace<kLineAndSameDepth<kScanning, kPins>>(depth, symbol, reference, c.x, c.y, indentation, symbol, reference,
                                                   c.plugCount);
  }
}

Step ExploreLink(Exploration& x, uint8_t l) {
  NetworkTables& t = GetNetwork();
  NetLink& link = t.nodes[x.node].links[l];
  if (link.flags & kLinkLeadsInverse) {
    DiagTrace<
        "(i) Link %d of node %d, even if listed, will not recurse the tree because it is marked as leading to "
        "inverse tree\n">(Depth(), l, x.node);
    return Step::kNext;
  }
  link.flags = 0;
  const uint16_t p = link.plug;
  const NetPlug& plug = t.plugs[p];
  const uint16_t k = plug.component;
  NetComponent& c = t.components[k];
  if (c.visitCount != 0 && LinkLeadsToStateOutput(x.node, l)) {
    Bump(x.links[l][kCountSourced]);
    OpenDoor<
        "[STATE]--> Link %d of node %d is leading to a state component's OUTPUT and further processing are "
        "skipped, this link also produces power\n">(l, x.node, l, x.node);
    return Step::kNext;
  }
  if (p == x.entryPlug) {
    x.results[kCountEntry] = 1;
    OpenDoor<"(i) Link %d of node %d dropped because it is the enter node\n">(l, x.node, l, x.node);
    return Step::kNext;
  }
  if (plug.workDirection == 'I') {
    DiagTrace<kOpeningDoor>(Depth(), l, x.node);
    if (!c.bidirectional) link.flags |= kLinkPlainInput;
    if (c.symbolType & kTypeTerminator) {
      c.flags |= kFlagStatedTree;
      DiagTrace<"(i) Component %s %s was marked as STATED-TREE and will be processed later in this same session\n">(
          Depth(), trace::SymbolName(c), Ref(c));
    }
    DiagTrace<"(k) Link %d of Node %d was skipped because connected to the input %s of %s %s\n">(
        Depth(), l, x.node, trace::PlugName(PlugGetRecord(p)), trace::SymbolName(c), Ref(c));
    return Step::kNext;
  }
  if (c.stateGroup != 0 && x.group != 0) {
    TraceRegrouping(l, x.node, c, x.group);
  } else {
    c.stateGroup = x.group;
    if (c.visitCount == 0) {
      OpenDoor<kPopulation>(l, x.node, trace::SymbolName(c), Ref(c), x.node);
    } else {
      DiagTrace<kOpeningDoor>(Depth(), l, x.node);
    }
  }
  if (c.visitCount == 0) Bump(x.links[l][kCountPopulation]);
  Bump(VisitCounter(k));
  if (c.visitCount > c.plugCount) {
    DiagTrace<"* * * * *     K I L L E R     L O O P     E R R O R     * * * * *\n">(Depth());
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "exploretree", __LINE__);
    return Step::kAbandon;
  }
  if (c.visitCount == 2) {
    DiagTrace<"Component <%s> already evaluated ... skipping\n">(Depth(), trace::SymbolName(c));
    return Step::kNext;
  }
  if (c.symbolType & kTypeState) {
    Bump(x.results[kCountState]);
    if (x.group == 0) {
      x.group = NewStateTreeGroup();
      c.stateGroup = x.group;
    }
    c.flags |= kFlagStateEvaluated;
  }
  TraceEntered(c);
  if (((c.symbolType & kTypeSource) || (c.flags & kFlagProducesPower)) && x.count == 2) {
    link.flags |= kLinkPowered;
    Bump(x.links[l][kCountSourced]);
    DiagTrace<"($) Link %d of node %d linked to plug %s of %s %s at coords %d,%d DOES produce power\n">(
        Depth(), l, x.node, trace::PlugName(PlugGetRecord(p)), trace::SymbolName(c), Ref(c), c.x, c.y);
    --Depth();
    NodeSummary(x.node, x.parent, x.results, x.links, x.count);
    DiagTrace<"{ End exploring node %d - Tree is POWERED(+) }\n">(Depth(), x.node);
    return Step::kEndNode;
  }
  if (c.symbolType & kTypeGround) {
    if (x.count == 2) {
      Bump(x.links[l][kCountGrounded]);
      DiagTrace<"{ End exploring node %d - Tree is GROUNDED(-) }\n">(Depth(), x.node);
      --Depth();
      NodeSummary(x.node, x.parent, x.results, x.links, x.count);
      return Step::kEndNode;
    }
    Bump(x.links[l][kCountDirectGround]);
  }
  if (c.bidirectional) {
    ExploreThrough<
        "Invoking ExploreTree for Node %d coming from the bidirectional a PLUG <%s> of COMPONENT <%s> "
        "REF=<%s>\n">(x.node, l, c, CompGetOtherPlug(k, p, false), x.links[l], x.session, x.group);
    return Step::kNext;
  }
  ScanInputs(x, l, c);
  return Step::kNext;
}

// The state of one lost-tree walk. A node is followed once: a net that fans out and
// joins again would otherwise be walked once per path.
struct LostTreeWalk {
  TreeInfo block{};
  uint8_t depth = 0;
  std::vector<bool> followed = std::vector<bool>(kNodeCapacity);
};

// Walks the links of the lost tree from `node`: all but `entry`, or only `only`.
bool TreeTrackingSlave(uint16_t node, int entry, int only, LostTreeWalk& walk) {
  uint8_t& depth = walk.depth;
  TreeInfo& block = walk.block;
  DiagTrace<"TreeTrackingSlave: surfing node %d\n">(depth, node);
  const NetNode& n = NodeGetRecord(node);
  if (depth >= kMaxWalkDepth) {
    const uint16_t k = NodeLinkComponent(node, static_cast<uint8_t>(only >= 0 ? only : entry));
    GetMessenger().PushErrorAt(codes::kFbdPanic, kTagFbd, CompGetSymbolName(k), CompGetPrintableReference(k, 0),
                               CompGetX(k), CompGetY(k));
    return false;
  }
  ++depth;
  for (uint8_t l = 0; l < n.linkCount; ++l) {
    if ((only >= 0 && l != only) || l == entry) continue;
    const uint16_t k = NodeLinkComponent(node, l);
    NetComponent& c = CompGetRecord(k);
    if (c.bidirectional) {
      DiagTrace<"TreeTrackingSlave: Component %s ref %s is already polarized, skipping this link\n">(
          depth, trace::SymbolName(c), Ref(c));
      continue;
    }
    if ((c.symbolType & kTypeSource) && n.linkCount == 2) {
      Bump(block[kCountSourced]);
      --depth;
      DiagTrace<"TreeTrackingSlave: exiting (2) node %d\n">(depth, node);
      return true;
    }
    if ((c.symbolType & (kTypeGround | kTypeTerminator)) && n.linkCount == 2) {
      Bump(block[kCountGrounded]);
      DiagTrace<"[LOST-TREES] : Comp <%s> Ref=<%s> MARKED AS LOST-TREE\n">(depth, trace::SymbolName(c), Ref(c));
      c.flags |= kFlagLostTree;
      --depth;
      return true;
    }
    if (c.symbolType & kTypeState) continue;
    for (uint8_t i = 0; i < c.plugCount; ++i) {
      const NetPlug& p = PlugGetRecord(CompGetPlugIndex(k, i));
      if (p.workDirection != 'I' || p.node == node || walk.followed[p.node]) continue;
      walk.followed[p.node] = true;
      if (!TreeTrackingSlave(p.node, p.slot, -1, walk)) return false;
    }
  }
  --depth;
  DiagTrace<"TreeTrackingSlave: exiting (3) node %d\n">(depth, node);
  return true;
}

// What the exploration found at a node it has ended, by the node's counters.
NodeVerdict VerdictOf(const TreeInfo& results) { return results[kCountSourced] != 0 ? kNodeSourced : kNodeUnsourced; }

// A node entered again through another of its inputs, after the exploration ended it
// (branches that left one output join again behind it): what was found there stands.
// Exploring it again would find its components visited, count no source and take the
// power from the links it polarised.
void ReportExploredNode(uint16_t node, TreeInfo& parent) {
  const bool sourced = NodeGetRecord(node).explored == kNodeSourced;
  DiagTrace<"(v) Node %d was explored before: %s\n">(Depth(), node, sourced ? "it is SOURCED" : "it has no source");
  if (sourced && parent[kCountSourced] == 0) parent[kCountSourced] = 1;
}

}  // namespace

void ResetExploreDepth() { Depth() = 0; }

void LostTreeTracking(uint16_t node, uint8_t link) {
  LostTreeWalk walk;
  walk.followed[node] = true;
  TreeTrackingSlave(node, -1, link, walk);
}

uint16_t AddSumBlock(int16_t session, const uint16_t drivers[], uint8_t count, uint16_t node, uint16_t type) {
  BlockShape shape;
  shape.type = type;
  shape.sumInputs = count;
  uint16_t sum = 0;
  if (const uint16_t status = AddCompilerBlock(kKindSum, shape, &sum)) return status;
  for (uint8_t i = 0; i < count; ++i) {
    uint16_t free = 0;
    if (NetFindFreeNode(&free, false) != 0)
      return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "net", __LINE__);
    const std::string name = platform::Format("IN%02d", i + 1);
    if (const uint16_t status = NetAddPlug({session, free, name.c_str(), sum, type, 'I', i, 0})) return status;
    if (const uint16_t status = NetMovePlug(drivers[i], free)) return status;
  }
  return NetAddPlug({session, node, "OUT", sum, type, 'O', 0, 0});
}

void ExploreTree(uint16_t node, uint8_t entryLink, TreeInfo& parent, bool banner, int16_t session, uint16_t group) {
  uint8_t& depth = Depth();
  if (depth >= kMaxWalkDepth) {
    GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "exploretree", __LINE__);
    return;
  }
  NetNode& n = NodeGetRecord(node);
  if (n.explored != kNodeUnexplored) return ReportExploredNode(node, parent);
  SetNodeSession(node, session);
  constexpr platform::FormatLiteral kTitle =
      "[    P H A S E    1    -    E x p l o r i n g    T R E E    ,    a d d    S U M    n o d e s    ]";
  constexpr platform::FormatLiteral kExploring = "{ Exploring node %d which consist of %d links }\n";
  // A banner opens an exploration, at depth 0: it is written with the node's first line
  // as one line.
  if (banner) {
    parent = {};
    DiagTrace<kJoinedLines<0, trace::kBannerLine<kTitle>, kExploring>>(0, node, n.linkCount);
  } else {
    DiagTrace<kExploring>(depth, node, n.linkCount);
  }
  ++depth;
  Exploration x(node, n.linkCount, n.links[entryLink].plug, session, group, parent);
  if (NetworkHoldsBidirectional()) PolarizeBidirectionalLinks(node, entryLink);
  for (uint8_t l = 0; l < x.count; ++l) {
    const Step step = ExploreLink(x, l);
    if (step == Step::kEndNode) return MarkNodeExplored(node, VerdictOf(x.results));
    if (step == Step::kAbandon) {
      --depth;
      return;
    }
  }
  bool polarised = LinkVerdicts(node, x.entryPlug, x.results, x.links, x.count);
  CountNodeKinds(node, x.results);
  if (x.results[kCountSourced] >= 2) {
    Bump(x.results[kCountSums]);
    PlaceSum(node, x.links, x.count, session);
    polarised = false;
  }
  if (!polarised) FinalPolarisation(node, x.entryPlug);
  --depth;
  NodeSummary(node, parent, x.results, x.links, x.count);
  DiagTrace<"{ End exploring node %d }\n">(Depth(), node);
  MarkNodeExplored(node, VerdictOf(x.results));
}
