#include "fbdc/netlist/TreeReach.h"

#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/CompilerBlocks.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "qzlang/MessageCodes.h"

namespace {

constexpr uint16_t kNoPlug = 0xFFFF;

// The block's output that comes first among the symbol's pins; kNoPlug without one.
uint16_t FirstOutput(const NetComponent& c) {
  const NetworkTables& t = GetNetwork();
  uint16_t first = kNoPlug;
  for (uint8_t n = 0; n < c.plugCount; ++n) {
    const uint16_t p = CompGetPlugIndex(c, n);
    if (t.plugs[p].workDirection != 'O') continue;
    if (first == kNoPlug || t.plugs[p].pinOrdinal < t.plugs[first].pinOrdinal) first = p;
  }
  return first;
}

// Whether no input is wired to an output of the block.
bool OutputsLeadNowhere(const NetComponent& c) {
  const NetworkTables& t = GetNetwork();
  for (uint8_t n = 0; n < c.plugCount; ++n) {
    const NetPlug& plug = t.plugs[CompGetPlugIndex(c, n)];
    if (plug.workDirection != 'O') continue;
    const NetNode& node = t.nodes[plug.node];
    for (uint8_t l = 0; l < node.linkCount; ++l) {
      if (t.plugs[node.links[l].plug].workDirection != 'O') return false;
    }
  }
  return true;
}

// A GND at the block's place on its first output, which ends a tree there; false when
// the block has no output or the GND cannot be added.
bool Ground(uint16_t block) {
  const NetComponent& c = CompGetRecord(block);
  const uint16_t output = FirstOutput(c);
  if (output == kNoPlug) return false;
  BlockShape shape;
  shape.x = c.x;
  shape.y = c.y;
  uint16_t ground = 0;
  if (AddCompilerBlock(kKindGround, shape, &ground) != 0) return false;
  const NetPlug& out = PlugGetRecord(output);
  const int16_t session = NodeGetRecord(out.node).session;
  if (NetAddPlug({session, out.node, "OUT", ground, out.type, 'I', 0, 0}) != 0) return false;
  DiagTrace<"Component %s %s at coord %d,%d is reached by no tree: GND %s on its plug %s ends one there\n">(
      0, trace::SymbolName(c), CompGetPrintableReferenceText(c), c.x, c.y, CompGetPrintableReferenceText(ground),
      trace::PlugName(out));
  return true;
}

void WarnLeftOut(const NetComponent& c) {
  DiagTrace<"Component %s %s at coord %d,%d is reached by no tree and left out\n">(
      0, trace::SymbolName(c), CompGetPrintableReferenceText(c), c.x, c.y);
  // The text names the component first, then its reference.
  GetMessenger().PushWarningAt(codes::kFbdComponentLeftOut, kTagFbd, CompGetSheetReference(c).c_str(),
                               c.symbolName.c_str(), c.x, c.y);
}

}  // namespace

TreeReach::TreeReach() : reached_(kComponentCapacity, false) {
  const NetworkTables& t = GetNetwork();
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    if (t.components[c].symbolType & kTypeTerminator) Mark(c);
  }
  WalkBack();
}

void TreeReach::Mark(uint16_t component) {
  if (reached_[component]) return;
  reached_[component] = true;
  pending_.push_back(component);
}

void TreeReach::WalkBackFrom(uint16_t component) {
  Mark(component);
  WalkBack();
}

void TreeReach::WalkBack() {
  const NetworkTables& t = GetNetwork();
  while (!pending_.empty()) {
    const uint16_t k = pending_.back();
    pending_.pop_back();
    const NetComponent& c = t.components[k];
    for (uint8_t n = 0; n < c.plugCount; ++n) {
      const NetPlug& plug = t.plugs[CompGetPlugIndex(c, n)];
      if (plug.workDirection == 'O') continue;
      const NetNode& node = t.nodes[plug.node];
      for (uint8_t l = 0; l < node.linkCount; ++l) {
        const NetPlug& driver = t.plugs[node.links[l].plug];
        if (driver.workDirection != 'I' && driver.component != k) Mark(driver.component);
      }
    }
  }
}

uint16_t SettleUnreachedComponents() {
  const uint16_t loaded = GetNetwork().componentCount;
  TreeReach reach;
  // A block whose outputs lead nowhere is grounded first: those that feed it need no
  // ground of their own then.
  for (const bool leadingNowhere : {true, false}) {
    for (uint16_t c = 0; c < loaded; ++c) {
      const NetComponent& k = CompGetRecord(c);
      if (reach.Reaches(c) || !(k.symbolType & kTypeState)) continue;
      if (leadingNowhere && !OutputsLeadNowhere(k)) continue;
      if (Ground(c)) reach.WalkBackFrom(c);
    }
  }
  for (uint16_t c = 0; c < loaded; ++c) {
    if (!reach.Reaches(c) && !CompIsBuiltIn(c)) WarnLeftOut(CompGetRecord(c));
  }
  return 0;
}
