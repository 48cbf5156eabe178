/*
 * Appends components, plugs and constants to the compilation's network tables and moves plugs
 * between nodes. A plug and its node point at each other: the plug holds its node and its slot in
 * the node's links, and the link at that slot holds the plug, so both sides must change together.
 * A component has to exist before its plugs and constants, since adding one raises a count in the
 * component's record. NetMovePlug and SetNodeSession note their edits before they change a record.
 */
#include "fbdc/netlist/NetworkEditing.h"

#include <algorithm>

#include "commons/text/typ1131.h"
#include "fbdc/Compilation.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

// Reports the node by its number and the centre of the components on it. `node` must be a valid
// index, because the centre is read from its record.
uint16_t NodeError(uint16_t node) {
  int32_t x = 0;
  int32_t y = 0;
  NetNodeCentre(node, &x, &y);
  return GetMessenger().PushNodeError(platform::Format("%d", node).c_str(), platform::Format("%d", x).c_str(),
                                      platform::Format("%d", y).c_str());
}

// The argument number of an input plug, or -1 when it has none.
int ArgumentNumber(const NetComponent& component, const NewPlug& plug) {
  if (component.intrinsicCode != 0) {
    return Thumb2GetIntrinsicOperands(component.intrinsicCode) != 0 ? plug.argumentOrdinal : -1;
  }
  const char* symbol = component.symbolName.c_str();
  if (LibGetInputPlugCount(symbol) <= 0 || !LibIsSymbolInputPin(symbol, plug.name)) return -1;
  // Instance data moves the inputs up: by two places when the answer is 3, by one for another
  // non-zero answer. An input with library ordinal 1 thus becomes argument 3, 2 or, without
  // instance data, 1.
  const uint8_t hidden = CompHasInstanceData(plug.component);
  return LibGetPlugInfo(component.symbolIndex, component.kind, plug.name).inputOrdinal + (hidden == 3 ? 2
                                                                                          : hidden    ? 1
                                                                                                      : 0);
}

// The value bytes a constant of the type keeps.
std::size_t ConstantValueBytes(uint16_t type) {
  switch (type) {
    case kIecBool:
    case kIecDint:
    case kIecDword:
    case kIecTime:
    case kIecReal:
    case kIecDuration32: return 4;
    case kIecSint:
    case kIecByte: return 1;
    case kIecInt:
    case kIecWord: return 2;
    case kIecLreal: return 8;
    // STRING has no case here: NetAddConstant stores its text and does not ask for a size.
    default: return 0;
  }
}

// The link's saved plug stays: it belongs to the network's snapshot.
void Link(NetNode& node, uint16_t plug) {
  // No limit is checked here, so the caller must have found linkCount below kMaxLinks. The caller
  // also sets the plug's own node and slot, and that slot must be linkCount as it stood before
  // this call.
  NetLink& link = node.links[node.linkCount];
  link.plug = plug;
  link.flags = kLinkPowered;
  ++node.linkCount;
}

}  // namespace

uint32_t CompilerBlockIdentifier(uint8_t kind, uint16_t index) {
  if (kind == kKindGround) return 0;
  // A non-ground kind numbered 1 with index 2 gives 513 << 6 = 0x8040, and with the other parts
  // 0x10028041. Even kind 255 reaches only 0xBFC1, so the kind stays clear of the index above bit
  // 15.
  return uint32_t{index} << 16 | 0x10000000 | (uint32_t{kind} + 512) << 6 | 1;
}

uint16_t NetAddComponent(const char* name, const char* reference, const NetComponent& pattern, bool advance,
                         uint16_t* index, uint32_t flags, uint16_t state) {
  NetworkTables& t = GetNetwork();
  if (t.componentCount >= kComponentCapacity)
    return GetMessenger().PushInternalError(codes::kFbdLimitReached, "net", __LINE__);
  NetComponent& c = TakeRecord(t.components, t.componentsUsed, t.componentCount);
  CompSetSymbolName(c, name ? name : "");
  CompSetReference(c, reference ? reference : "");
  c.symbolIndex = pattern.symbolIndex;
  c.firstPlug = pattern.firstPlug;
  c.bidirectional = pattern.bidirectional;
  c.symbolType = pattern.symbolType;
  c.x = pattern.x;
  c.y = pattern.y;
  c.castSource = pattern.castSource;
  c.castTarget = pattern.castTarget;
  c.netBreak = pattern.netBreak;
  c.kind = pattern.kind;
  c.identifier = pattern.identifier;
  c.intrinsicCode = pattern.intrinsicCode;
  c.sumInputs = pattern.sumInputs;
  // The row goes in the upper half: x = 5 and y = 2 give 0x00020005.
  c.positionKey = static_cast<uint32_t>(c.y) << 16 | static_cast<uint32_t>(c.x);
  c.flags = flags;
  c.stateWord = state;
  // This is the slot just filled, so it is read before the count moves. Without `advance` the
  // count stays, and the next call fills the same slot again.
  if (index) *index = t.componentCount;
  if (advance) ++t.componentCount;
  return 0;
}

// The working direction starts out equal to the declared one. The name is built with the length
// held in `pin`, so `pin` must come from a plug of the same name.
inline NetPlug::NetPlug(const NewPlug& plug, const PlugPin& pin, uint16_t slot)
    : component(plug.component),
      node(plug.node),
      slot(slot),
      namePrintsAsIs(pin.namePrintsAsIs),
      name(plug.name ? plug.name : "", pin.nameLength),
      type(plug.type),
      direction(plug.direction),
      workDirection(plug.direction),
      pinOrdinal(pin.pinOrdinal),
      inputOrdinal(plug.argumentOrdinal),
      extra(plug.extra),
      argumentSlot(pin.argumentSlot) {}

PlugPin NetPlugPin(const NewPlug& plug) {
  const NetComponent& component = CompGetRecord(plug.component);
  PlugPin pin;
  const std::string_view name = plug.name ? plug.name : "";
  pin.namePrintsAsIs = PrintsAsIs(name);
  pin.nameLength = name.size();
  // Rails take ordinal 0 without asking the library.
  pin.pinOrdinal = component.symbolIndex == kRailSymbol ? 0 : LibGetPinOrdinal(component.symbolIndex, plug.name);
  if (plug.direction != 'I') return pin;
  const int argument = ArgumentNumber(component, plug);
  // The slot stays 0 for a plug that is not an input and for an input without an argument number.
  // The range check keeps the cast to eight bits from changing the number.
  if (argument >= 0 && argument <= 255) pin.argumentSlot = Thumb2OperandRegister(static_cast<uint8_t>(argument));
  return pin;
}

uint16_t NetAddPlug(const NewPlug& plug, uint16_t* slot, uint16_t* index) {
  return NetAddPlug(plug, NetPlugPin(plug), slot, index);
}

uint16_t NetAddPlug(const NewPlug& plug, const PlugPin& pin, uint16_t* slot, uint16_t* index) {
  NetworkTables& t = GetNetwork();
  // This test comes before the node's range is known, so a node number out of range is reported as
  // node 0 rather than used to index the table.
  if (t.plugCount >= kPlugCapacity) return NodeError(plug.node < kNodeCapacity ? plug.node : 0);
  if (plug.node >= kNodeCapacity) return GetMessenger().PushInternalError(codes::kFbdNodeTooBig, "net", __LINE__);
  NetNode& node = t.nodes[plug.node];
  if (node.linkCount >= kMaxLinks) return NodeError(plug.node);
  // The plug's slot is the link count before Link raises it, which is the position Link then
  // fills. All limits have been tested by now, so a refused plug leaves no half-made record.
  const NetPlug& record = TakeRecord(t.plugs, t.plugsUsed, t.plugCount, plug, pin, uint16_t{node.linkCount});
  // Before the first save there is nothing to restore, and the save forgets the edits
  // noted: a link of the network being loaded only widens the nodes in use.
  if (CurrentCompilation().snapshot.held)
    NoteNodeEdit(plug.node);
  else
    NoteRecordUsed(t.nodesUsed, plug.node);
  Link(node, t.plugCount);
  // The node takes over the session of the plug linked last.
  node.session = plug.session;
  if (slot) *slot = record.slot;
  if (index) *index = t.plugCount;
  ++t.components[plug.component].plugCount;
  ++t.plugCount;
  return 0;
}

uint16_t NetAddConstant(const char* name, uint16_t component, uint16_t type, const TypedValue& value, const char* text,
                        uint32_t number, uint32_t flags) {
  NetworkTables& t = GetNetwork();
  if (t.constantCount >= kConstantCapacity) {
    return GetMessenger().PushErrorRecord(codes::kFbdTooManyConstants, CompGetReference(component),
                                          CompGetSymbolName(component), name);
  }
  NetConstant& record = TakeRecord(t.constants, t.constantsUsed, t.constantCount);
  record.flags = flags;
  record.name = name ? name : "";
  record.number = number;
  record.type = type;
  // A STRING's value carries only the type mark. For other types `text` is not stored.
  if (type == kIecString) {
    record.text = text ? text : "";
    record.value.type = kIecString;
  } else {
    record.value.type = value.type;
    // Only the width of `type` is copied, two bytes for an INT, while the type mark above comes
    // from `value` itself.
    std::copy_n(value.bytes, ConstantValueBytes(type), record.value.bytes);
  }
  ++t.components[component].constantCount;
  ++t.constantCount;
  return 0;
}

// Takes the plug out of its node by putting the node's last link in its place, then appends it to
// the target. With links A, B, C, moving A leaves C, B, and C's slot becomes 0. Link order within
// a node is therefore not kept. A full target is refused before anything changes.
uint16_t NetMovePlug(uint16_t plug, uint16_t node) {
  NetworkTables& t = GetNetwork();
  NetNode& target = t.nodes[node];
  if (target.linkCount >= kMaxLinks) return NodeError(node);
  NetPlug& record = t.plugs[plug];
  NetNode& source = t.nodes[record.node];
  if (source.linkCount == 0) return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, "net", __LINE__);
  NoteNodeEdit(record.node);
  NoteNodeEdit(node);
  NotePlugEdit(plug);
  const NetLink last = source.links[source.linkCount - 1];
  // The plug that fills the hole changes too, as its slot is rewritten below, so it is noted as
  // well. When the moved plug is itself the last one, the copy goes onto itself and does no harm.
  NotePlugEdit(last.plug);
  source.links[record.slot].plug = last.plug;
  source.links[record.slot].flags = last.flags;
  t.plugs[last.plug].slot = record.slot;
  // This must read the old node, so it comes before record.node is overwritten.
  if (--source.linkCount == 0) NoteNodeMayBeFree(t, record.node);
  record.node = node;
  // Set before Link raises the count, so that it names the position Link fills.
  record.slot = target.linkCount;
  Link(target, plug);
  return 0;
}

uint16_t NetFindFreeNode(uint16_t* node, bool everySession) {
  NetworkTables& t = GetNetwork();
  const uint16_t n = FirstFreeNode(t);
  // kNodeCapacity is the answer for no free node; `*node` is then left unwritten.
  if (n == kNodeCapacity) return 1;
  // The node found stays free, and the lowest free one, until the caller links it:
  // a search before that meets it again. The search passes over the nodes in use a
  // word of bits at a time.
  SetNodeSession(n, everySession ? -1 : 0);
  *node = n;
  return 0;
}

void NetNodeCentre(uint16_t node, int32_t* x, int32_t* y) {
  const NetNode& record = NodeGetRecord(node);
  // Starting values for a bounding box, whose middle is the result, not the average of the
  // positions. Components at x = 10, 12 and 30 give 10 + 20 / 2 = 20.
  int16_t minX = 32000, minY = 32000, maxX = 0, maxY = 0;
  for (uint8_t k = 0; k < record.linkCount; ++k) {
    const NetComponent& c = CompGetRecord(PlugGetRecord(record.links[k].plug).component);
    minX = std::min<int16_t>(minX, static_cast<int16_t>(c.x));
    minY = std::min<int16_t>(minY, static_cast<int16_t>(c.y));
    maxX = std::max<int16_t>(maxX, static_cast<int16_t>(c.x));
    maxY = std::max<int16_t>(maxY, static_cast<int16_t>(c.y));
  }
  *x = record.linkCount ? minX + (maxX - minX) / 2 : 0;
  *y = record.linkCount ? minY + (maxY - minY) / 2 : 0;
}

uint16_t CompGetOtherPlug(uint16_t component, uint16_t plug, bool bidirectionalOnly) {
  for (uint8_t n = 0; n < CompGetPlugCount(component); ++n) {
    const uint16_t other = CompGetPlugIndex(component, n);
    // The working direction is tested here, not the declared one; the two are equal only when the
    // plug is made.
    if (other != plug && (!bidirectionalOnly || PlugGetRecord(other).workDirection == 'B')) return other;
  }
  fbdc::RaiseError(codes::kFbdImpossibleState, 1, "net", __LINE__);
  return 0;
}

void SetNodeSession(uint16_t node, int16_t session) {
  // The edit is noted while the node still holds its old session.
  NoteNodeEdit(node);
  GetNetwork().nodes[node].session = session;
}

namespace {

NetworkCounters& TheCounters() { return CurrentCompilation().counters; }

}  // namespace

uint16_t NewNetBreakNumber() {
  NetworkCounters& c = TheCounters();
  ++c.netBreak;
  // The high-water mark outlives ResetNetBreakNumber: after three numbers, a reset and two more,
  // the counter stands at 2 and the mark at 3.
  c.netBreakHighWater = std::max(c.netBreakHighWater, c.netBreak);
  return c.netBreak;
}

void ResetNetBreakNumber() { TheCounters().netBreak = 0; }
void ResetNetBreakHighWater() { TheCounters().netBreakHighWater = 0; }
uint16_t GetNetBreakHighWater() { return TheCounters().netBreakHighWater; }
// The increment follows the read, so the first group is 0, whereas net-break numbers are raised
// first and start at 1.
uint16_t NewStateTreeGroup() { return TheCounters().stateTreeGroup++; }
void ResetStateTreeGroups() { TheCounters().stateTreeGroup = 0; }
