/*
 * Turns a terminal's tree into intermediate operations by recursion over its nodes. TreeToPcode
 * goes through a node's links and Visit picks a treatment for the component behind each;
 * PassThrough and Evaluate come back through Walk for what feeds that component before they place
 * it. Depth and marks live in the compilation and its network tables, not in the TreeWalk object,
 * so they carry over from one walk to the next.
 */
#include "fbdc/codegen/TreeWalk.h"

#include "fbdc/Compilation.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/analysis/SessionMarks.h"
#include "fbdc/codegen/IntermediateOperations.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "qzlang/MessageCodes.h"

namespace {

constexpr uint8_t kNotVisited = 255;

// The source components by intrinsic code.
constexpr uint32_t kLibraryBlock = 0;
constexpr uint32_t kPowerRail = 0x10001;
constexpr uint32_t kZeroComponent = 0x10005;
constexpr uint32_t kNetBreakRead = 0x30001;
constexpr uint32_t kValueSources[] = {0x1000A, 0x1000B, 0x1000C, 0x1000F};

uint8_t& WalkDepth() { return CurrentCompilation().walkDepth; }

// The member that names a component's main function: its call name, or none.
const char* MainMember(uint16_t c) {
  const std::string& name = CompGetRecord(c).callName;
  return name.empty() ? nullptr : name.c_str();
}

// The component's input plugs in plug order, each handed to `visit` until it answers
// false; answers the plug it stopped at, or the component's end (firstPlug + plugCount).
template <class Visit>
uint16_t ForEachInput(const NetComponent& r, Visit visit) {
  const uint16_t end = r.firstPlug + r.plugCount;
  for (uint16_t input = r.firstPlug; input != end; ++input) {
    if (PlugGetRecord(input).workDirection == 'I' && !visit(input)) return input;
  }
  return end;
}

uint8_t InputCount(const NetComponent& r) {
  uint8_t count = 0;
  ForEachInput(r, [&count](uint16_t) {
    ++count;
    return true;
  });
  return count;
}

bool IsValueSource(uint32_t code) {
  for (const uint32_t value : kValueSources) {
    if (value == code) return true;
  }
  return false;
}

bool IsStateComponent(const NetComponent& r) { return (r.symbolType & kTypeState) != 0; }

// Every link whose plug is an output is a source; whether the node has one.
bool MarkSources(NetNode& node) {
  const NetworkTables& t = GetNetwork();
  bool sourced = false;
  for (uint8_t l = 0; l < node.linkCount; ++l) {
    NetLink& link = node.links[l];
    if (t.plugs[link.plug].workDirection == 'O') link.flags |= kLinkPowered;
    // The source bit is set here but not cleared, so a link that was marked earlier also counts as
    // a source.
    sourced = sourced || (link.flags & kLinkPowered) != 0;
  }
  return sourced;
}

}  // namespace

void TreeWalk::ResetDepth() { WalkDepth() = 0; }

bool TreeWalk::TakesSource(uint32_t code) {
  return code == kLibraryBlock || code == kPowerRail || code == kZeroComponent || code == kNetBreakRead ||
         IsValueSource(code);
}

uint8_t TreeWalk::CompileTerminalTree(uint16_t terminal, uint16_t node, uint16_t link) {
  const uint8_t result = TreeToPcode(node, link, true);
  // For a GND terminal the walk is all there is: nothing is stored or placed.
  if (CompIsSymbol(terminal, "GND")) return result;
  const NetComponent& r = CompGetRecord(terminal);
  // The visitor refuses at once, which stops at the first input. With firstPlug 10 and plugCount
  // 3, an answer of 13 means there is no input.
  const uint16_t input = ForEachInput(r, [](uint16_t) { return false; });  // the first
  if (input != r.firstPlug + r.plugCount && CompHasInstanceData(terminal)) {
    IlStoreValue(emit_, terminal, input, PlugGetRecord(input).type);
  }
  IlPlaceComponent(emit_, terminal, nullptr);
  IlStackClearing(emit_, terminal);
  return result;
}

uint8_t TreeWalk::TreeToPcode(uint16_t node, uint16_t entryLink, bool first) {
  if (WalkDepth() == kMaxDepth) GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "tree2pcode", __LINE__);
  if (first) TraceBanner<"[    P H A S E    4    -    G e n e r a t i n g    P - C o d e    ]">();
  ++WalkDepth();
  NetNode& n = NodeGetRecord(node);
  uint8_t result = kFollowed;
  if (!MarkSources(n)) {
    result = 0;
  } else {
    for (uint8_t l = 0; l < n.linkCount; ++l) {
      const NetLink& link = n.links[l];
      if (link.flags & kLinkLeadsInverse) continue;
      if ((link.flags & kLinkPowered) == 0) {
        // With two links, the one that is not the entry is the sole way on; if it has no source,
        // the node yields 0. In a larger node such a link is just skipped.
        if (n.linkCount == 2 && l != entryLink) {
          result = 0;
          break;
        }
        continue;
      }
      if (l == entryLink) continue;
      const Step step = Visit(node, l);
      if (step == Step::kNext) continue;
      if (step == Step::kAbandon) result = 0;
      break;
    }
  }
  // Both outcomes of the loop come through here, which is why it breaks instead of returning.
  // Evaluate compares levels with the depth and relies on it being the same again after a nested
  // walk.
  --WalkDepth();
  return result;
}

TreeWalk::Step TreeWalk::Visit(uint16_t node, uint8_t link) {
  NetworkTables& t = GetNetwork();
  const NetNode& n = t.nodes[node];
  const uint16_t plug = n.links[link].plug;
  const NetPlug& p = t.plugs[plug];
  const uint16_t c = p.component;
  NetComponent& r = t.components[c];
  const bool state = IsStateComponent(r);
  // This test stands before the visit count, so a skipped link does not use up one of the
  // component's visits.
  if (p.workDirection == 'I' && !state && (n.links[link].flags & kLinkStatedTrees)) return Step::kNext;
  // Bounds the walk on circular nets: a component with 3 plugs passes at counts 1 to 3 and is
  // abandoned at 4.
  if (++VisitCounter(c) > r.plugCount) return Step::kAbandon;
  if (r.level == kNotVisited) r.level = WalkDepth();
  // A state component already entered gets no second call; its output is just read. This must come
  // before the source test, which would place it again.
  if (r.stateRoot) {
    if (p.workDirection == 'O') IlMemberCall(emit_, c, plug);
    return Step::kFollowed;
  }
  // Two links mean the entry and this source, so nothing else feeds the node. In a node with more
  // links a source component goes on to the cases below.
  if ((r.symbolType & kTypeSource) && n.linkCount == 2) {
    Source(c);
    if (!state) return Step::kFollowed;
    r.stateRoot = 1;
    IlMemberCall(emit_, c, plug);
    return Step::kFollowed;
  }
  if ((r.symbolType & kTypeGround) && n.linkCount == 2) {
    IlGround(emit_, c);
    return Step::kAbandon;
  }
  if (r.bidirectional) return PassThrough(c, plug);
  Evaluate(c, plug);
  return Step::kNext;
}

void TreeWalk::Source(uint16_t c) {
  const uint32_t code = CompGetRecord(c).intrinsicCode;
  if (code == kLibraryBlock) {
    if (CompHasInstanceData(c)) IlLoadOperands(emit_, c);
    return IlPlaceComponent(emit_, c, MainMember(c));
  }
  if (code == kPowerRail) return IlPower(emit_, c);
  if (code == kZeroComponent) return IlZero(emit_, c);
  if (code == kNetBreakRead) return IlNetBreakRead(emit_, c);
  if (IsValueSource(code)) return IlPlaceComponent(emit_, c, MainMember(c));
  // Reached by the codes for which TakesSource answers false.
  GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "tree2pcode", __LINE__);
}

TreeWalk::Step TreeWalk::PassThrough(uint16_t c, uint16_t plug) {
  uint16_t other = plug;
  // Takes the first plug that is not the one entered by. With plugs 7 and 8, entry by 7 gives 8
  // and entry by 8 gives 7; without another plug there is nothing to pass through.
  for (uint8_t k = 0; k < CompGetPlugCount(c) && other == plug; ++k) other = CompGetPlugIndex(c, k);
  if (other == plug) return Step::kNext;
  MarkExplored(other);
  IlStartBlock(emit_, c);
  // The component is placed only if its far side was followed, under the name of the plug it was
  // entered by. The block is closed in either case.
  if (Walk(other) & kFollowed) {
    if (CompHasInstanceData(c)) IlLoadOperands(emit_, c);
    IlPlaceComponent(emit_, c, PlugGetRecord(plug).name.c_str());
  }
  IlEndBlock(emit_, c);
  return Step::kNext;
}

void TreeWalk::Evaluate(uint16_t c, uint16_t plug) {
  NetworkTables& t = GetNetwork();
  NetComponent& r = t.components[c];
  // Set before the inputs are walked: a feedback path that returns here then reads the output in
  // Visit instead of evaluating the component again.
  if (IsStateComponent(r)) r.stateRoot = 1;
  IlStartBlock(emit_, c);
  const uint8_t inputs = InputCount(r);
  ForEachInput(r, [this, &t, c, inputs](uint16_t input) {
    NetPlug& p = t.plugs[input];
    if (p.explored) return true;
    MarkExplored(input);
    Walk(input);
    // With several inputs, each result is stored before the next walk produces another. A single
    // input's result is left for PlaceEvaluated to move. The count includes inputs explored
    // earlier, so it does not depend on how many were walked this time.
    if (inputs > 1) IlStoreValue(emit_, c, input, p.type);
    return true;
  });
  // Only the evaluation at the depth of the first meeting places the component. If it is first met
  // at depth 2 and again at 4 through a loop, the inner evaluation just closes its block and the
  // outer one makes the call.
  if (r.level == WalkDepth()) {
    PlaceEvaluated(c, plug, inputs);
  } else {
    IlEndBlock(emit_, c);
  }
}

void TreeWalk::PlaceEvaluated(uint16_t c, uint16_t plug, uint8_t inputs) {
  const NetComponent& r = CompGetRecord(c);
  const uint8_t data = CompHasInstanceData(c);
  if (inputs == 1 && data) {
    static constexpr Thumb2CommentHead kMoving(" Moving previous result to input unique input pin \n");
    GetPcodeBuffer().PrintBannerPieces(true, kMoving);
    IlMovePreviousResult(emit_, c);
  }
  // An intrinsic's operand count comes from the target's table, which may differ from the number
  // of input plugs.
  const uint16_t operands = r.intrinsicCode ? Thumb2GetIntrinsicOperands(r.intrinsicCode) : inputs;
  if (!CompIsValueComponent(c) && (data || operands)) IlLoadOperands(emit_, c);
  IlPlaceComponent(emit_, c, MainMember(c));
  if (LibGetTypeExBit10(r.symbolIndex)) IlInlineOperand(emit_, c);
  IlStackClearing(emit_, c);
  IlEndBlock(emit_, c);
  // The output is read last, since it exists only after the call, and through the plug this visit
  // came by.
  if (IsStateComponent(r)) IlMemberCall(emit_, c, plug);
}

uint8_t TreeWalk::Walk(uint16_t plug) {
  // The node is entered through the plug's own link, which TreeToPcode skips, so the walk does not
  // turn straight back to the component it left.
  const NetPlug& p = GetNetwork().plugs[plug];
  return TreeToPcode(p.node, p.slot, false);
}
