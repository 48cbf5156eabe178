/*
 * Collects the components connected to a terminal by a recursive, depth-first walk of the network,
 * keeping their indices in two lists of the current compilation, members and grounds. Control
 * alternates between nodes and components: FamilyWalk takes the unvisited links of a node, lists
 * the component behind each, and goes on through that component's inputs or, when it is
 * bidirectional, through its other plug. Flags on the links keep the walk from circling, and a
 * false result, from a full list or too deep a nesting, ends it at every level above.
 * FamilyEndProcessing works from the member list, so it has to run before ResetFamily empties it.
 */
#include "fbdc/analysis/FamilyGrouping.h"

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/analysis/JoinedLines.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "qzlang/MessageCodes.h"

namespace {

FamilyState& TheFamily() { return CurrentCompilation().family; }

// The line of a family member or a ground terminal.
constexpr platform::FormatLiteral kMemberFormat = "A component %s %s at coordinates %d,%d is part of family %d\n";
// Takes the same arguments in the same order as kMemberFormat: both writers share the type
// MemberLine, which lets TraceMember and Note accept either.
constexpr platform::FormatLiteral kGroundFormat = "A GND block %s %s at coordinates %d,%d is part of family %d\n";
using MemberLine = trace::LineWriter<platform::HeldText, platform::HeldText, int32_t, int32_t, uint8_t>;
constexpr MemberLine kMemberLine = trace::kLineWriter<kMemberFormat>;
constexpr MemberLine kGroundLine = trace::kLineWriter<kGroundFormat>;

// The banner of a family's grouping, then its terminal as its first ground and its
// first member.
constexpr platform::FormatLiteral kGroupingTitle =
    "[                F A M I L Y    G R O U P I N G                   ]";
// Joined with 0 blanks, so the lines after the first carry no indentation and the format suits
// depth 0 only.
constexpr platform::FormatLiteral kGroupingHead =
    kJoinedLines<0, trace::kBannerLine<kGroupingTitle>, kGroundFormat, kMemberFormat>;

[[gnu::always_inline]] inline void TraceMember(MemberLine write, const NetComponent& component, uint8_t depth,
                                               uint8_t family) {
  write(depth, trace::SymbolName(component), CompGetPrintableReferenceText(component), component.x, component.y,
        family);
}

// A list full: 707 is pushed, out of the way of the lines.
[[gnu::cold, gnu::noinline]] bool ListFull() {
  GetMessenger().PushInternalError(codes::kFbdLimitReached, "family", __LINE__);
  return false;
}

// Lists component `c`; false when the list is full.
[[gnu::always_inline]] inline bool List(std::vector<uint16_t>& list, std::size_t capacity, uint16_t c) {
  // Tested before the append, so a list never grows past its capacity here: with 10 grounds
  // listed, the eleventh is refused.
  if (list.size() >= capacity) return ListFull();
  NoteIndex(list, c);
  return true;
}

// Lists component `c` of record `component` and writes its line; false when the list
// is full. In line: the walk lists each member from the record it holds.
[[gnu::always_inline]] inline bool Note(FamilyState& f, std::vector<uint16_t>& list, std::size_t capacity,
                                        MemberLine write, uint16_t c, const NetComponent& component, uint8_t family) {
  if (!List(list, capacity, c)) return false;
  TraceMember(write, component, f.depth, family);
  return true;
}

// Walks on from every input of `k` that lies on another node than `node`.
bool WalkInputs(uint8_t family, uint16_t k, uint16_t node) {
  const NetworkTables& t = GetNetwork();
  const NetComponent& c = t.components[k];
  for (uint8_t n = 0; n < c.plugCount; ++n) {
    const NetPlug& plug = t.plugs[CompGetPlugIndex(c, n)];
    // Inputs on `node` itself are left to the loop in FamilyWalk that is already going through
    // that node's links. A block reached from node 4 with inputs on nodes 4, 7 and 9 leads on to 7
    // and 9 only.
    if (plug.workDirection != 'I' || plug.node == node) continue;
    if (!FamilyWalk(family, plug.node, plug.slot)) return false;
  }
  return true;
}

}  // namespace

// Leaves the depth alone, as every return of FamilyWalk puts it back to what it was on entry.
void ResetFamily() {
  TheFamily().grounds.clear();
  TheFamily().members.clear();
}

// Both getters hand out the live list, so a caller looping over it must not start a walk or a
// reset meanwhile.
const std::vector<uint16_t>& GetGroundTerminals() { return TheFamily().grounds; }
const std::vector<uint16_t>& GetFamilyMembers() { return TheFamily().members; }

bool AddGroundTerminal(uint8_t family, uint16_t component) {
  FamilyState& f = TheFamily();
  return Note(f, f.grounds, kMaxGrounds, kGroundLine, component, CompGetRecord(component), family);
}

bool AddFamilyMember(uint8_t family, uint16_t component) {
  FamilyState& f = TheFamily();
  return Note(f, f.members, kMaxFamily, kMemberLine, component, CompGetRecord(component), family);
}

// A grouping starts the walk, at depth 0: the terminal is listed and its lines written
// with the banner as one line while the lists have room.
bool FamilyGrouping(uint8_t family, uint16_t terminal, uint16_t node, uint16_t link) {
  FamilyState& f = TheFamily();
  // The joined format announces both listings at once, so it is used only when both will happen.
  // With either list full, the lines are written one by one and the full list pushes its error.
  if (f.grounds.size() >= kMaxGrounds || f.members.size() >= kMaxFamily) {
    TraceBanner<kGroupingTitle>();
    AddGroundTerminal(family, terminal);
    AddFamilyMember(family, terminal);
    return FamilyWalk(family, node, link);
  }
  NoteIndex(f.grounds, terminal);
  NoteIndex(f.members, terminal);
  const NetComponent& c = CompGetRecord(terminal);
  const platform::HeldText symbol = trace::SymbolName(c);
  const platform::HeldText reference = CompGetPrintableReferenceText(c);
  // The symbol, reference, position and family appear twice because the ground line and the member
  // line each consume their own set.
  DiagTrace<kGroupingHead>(0, symbol, reference, c.x, c.y, family, symbol, reference, c.x, c.y, family);
  return FamilyWalk(family, node, link);
}

bool FamilyWalk(uint8_t family, uint16_t node, uint16_t entryLink) {
  Compilation& compilation = CurrentCompilation();
  FamilyState& f = compilation.family;
  NetworkTables& t = compilation.network;
  NetNode& n = t.nodes[node];
  DiagTrace<"{ surfing node %d }\n">(f.depth, node);
  // Marking the link we came in by keeps the walk from turning back into the component it has just
  // left.
  n.links[entryLink].flags |= kLinkFamilyVisited;
  // Bounds the recursion: counted from depth 0, 64 nested nodes are walked and the 65th is
  // refused. The depth has not been raised yet, so this return needs no decrement.
  if (f.depth >= kMaxWalkDepth) {
    const uint16_t c = NodeLinkComponent(node, static_cast<uint8_t>(entryLink));
    GetMessenger().PushErrorAt(codes::kFbdPanic, kTagFbd, CompGetSymbolName(c), CompGetPrintableReference(c, 0),
                               CompGetX(c), CompGetY(c));
    return false;
  }
  ++f.depth;
  const uint8_t count = n.linkCount;
  bool result = true;
  for (uint8_t l = 0; l < count && result; ++l) {
    // The flag is read afresh on each pass, because a loop in the network may have re-entered this
    // node deeper down and taken its remaining links already.
    if (l == entryLink || (n.links[l].flags & kLinkFamilyVisited)) continue;
    n.links[l].flags |= kLinkFamilyVisited;
    const uint16_t plug = n.links[l].plug;
    const uint16_t k = t.plugs[plug].component;
    const NetComponent& c = t.components[k];
    const uint16_t type = c.symbolType;
    if (!List(f.members, kMaxFamily, k)) {
      result = false;
      // Leaves the loop instead of returning, so that the depth is still lowered below.
      break;
    }
    const platform::HeldText symbol = trace::SymbolName(c);
    const platform::HeldText reference = CompGetPrintableReferenceText(c);
    DiagTrace<kLineAndSameDepth<kMemberFormat, "{ exploring component %s %s }\n">>(
        f.depth, symbol, reference, c.x, c.y, family, trace::IndentationOf(f.depth), symbol, reference);
    // With two links on the node, this source is the only thing besides the entry, and the walk
    // stops without following its inputs. On a node of three or more links it is treated like the
    // other components.
    if ((type & kTypeSource) && count == 2) {
      --f.depth;
      DiagTrace<"{ exiting due source component %s %s }\n">(f.depth, trace::SymbolName(c),
                                                            CompGetPrintableReferenceText(c));
      return true;
    }
    // A ground ends its branch: it joins the grounds as well as the members, its own inputs are
    // not followed, and the node's other links still get their turn.
    if (type & kTypeGround) {
      result = Note(f, f.grounds, kMaxGrounds, kGroundLine, k, c, family);
      DiagTrace<"{ skipping link %d due GROUND component %s %s }\n">(f.depth, l, trace::SymbolName(c),
                                                                     CompGetPrintableReferenceText(c));
      continue;
    }
    if ((type & kTypeTerminator) && count == 2) {
      DiagTrace<"{ exiting due terminator component %s %s }\n">(f.depth, trace::SymbolName(c),
                                                                CompGetPrintableReferenceText(c));
      --f.depth;
      return true;
    }
    if (c.bidirectional) {
      // The far plug is followed whatever its working direction, since WalkInputs would pass over
      // one that is not 'I'.
      const NetPlug& other = PlugGetRecord(CompGetOtherPlug(k, plug, false));
      result = FamilyWalk(family, other.node, other.slot);
    } else {
      result = WalkInputs(family, k, node);
    }
  }
  --f.depth;
  if (result) DiagTrace<"{ exiting node %d }\n">(f.depth, node);
  return result;
}

// The grounds are listed once the walk is over, at depth 0: the banner and the first
// ground are written as one line.
void ListGroundTerminals(uint8_t family) {
  constexpr platform::FormatLiteral kTitle = " L I S T I N G    G R O U N D    T E R M I N A L S";
  const FamilyState& f = TheFamily();
  auto ground = f.grounds.begin();
  if (ground == f.grounds.end()) {
    TraceBanner<kTitle>();
  } else {
    // The iterator moves past the first ground here, so the loop below starts at the second.
    const NetComponent& c = CompGetRecord(*ground++);
    DiagTrace<kJoinedLines<0, trace::kBannerLine<kTitle>, kGroundFormat>>(
        0, trace::SymbolName(c), CompGetPrintableReferenceText(c), c.x, c.y, family);
  }
  for (; ground != f.grounds.end(); ++ground) TraceMember(kGroundLine, CompGetRecord(*ground), 0, family);
}

void FamilyEndProcessing() {
  NetComponent* const components = GetNetwork().components.data();
  // Done ahead of the early return below, because the counters must be cleared even in a network
  // with no bidirectional component.
  for (uint16_t c : TheFamily().members) components[c].visitCount = 0;
  constexpr platform::FormatLiteral kTitle = "[           F A M I L Y    E N D    P R O C E S S I N G           ]";
  DiagTrace<kJoinedLines<0, trace::kBannerLine<kTitle>, "\nFamilyRepolarization\n">>(0);
  if (!NetworkHoldsBidirectional()) return;
  NetworkTables& t = GetNetwork();
  for (uint16_t c : TheFamily().members) {
    const NetComponent& k = t.components[c];
    if (!k.bidirectional || k.plugCount == 0 || k.plugCount > kMaxLinks) continue;
    DiagTrace<"Depolarizing %s %s\n">(0, trace::SymbolName(k), CompGetPrintableReferenceText(k));
    for (uint8_t n = 0; n < k.plugCount && n < 2; ++n) t.plugs[CompGetPlugIndex(k, n)].workDirection = 'B';
  }
}
