// Reading the network tables: what the analysis phases and the code generator ask of
// a component, its plugs, constants and nodes. The index arguments are not checked:
// callers keep them below the table counts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "fbdc/LabelNames.h"
#include "fbdc/netlist/NetworkTables.h"
#include "platform/Format.h"

class DataStructItem;

// The language whose data structure the compiler reads, and the mark of an item laid out
// in the component's data block.
inline constexpr uint8_t kCompilerLanguage = 254;
inline constexpr uint8_t kLaidOutDataItem = 1;

inline NetComponent& CompGetRecord(uint16_t c) { return GetNetwork().components[c]; }
inline NetPlug& PlugGetRecord(uint16_t p) { return GetNetwork().plugs[p]; }
inline NetNode& NodeGetRecord(uint16_t n) { return GetNetwork().nodes[n]; }

// The component of an instance (netlist) number, or kNoInstance.
uint16_t CompIndexOfInstance(uint16_t instance);
inline uint16_t CompByNetlistNumber(uint16_t instance) { return CompIndexOfInstance(instance); }

inline const char* CompGetSymbolName(uint16_t c) { return CompGetRecord(c).symbolName.c_str(); }
inline const char* CompGetReference(uint16_t c) { return CompGetRecord(c).reference.c_str(); }
// The reference as the sheet shows it: an input or output block's direct address made
// way for a generated name.
inline const std::string& CompGetSheetReference(const NetComponent& component) {
  return component.directAddress.empty() ? component.reference : component.directAddress;
}
// Whether a name prints as it is where a text argument is shown: it holds no '%', and
// no NUL before its end.
inline bool PrintsAsIs(std::string_view name) {
  return std::ranges::none_of(name, [](char ch) { return ch == '%' || ch == '\0'; });
}
// Whether a name that prints as it is (`printsAsIs`) is written as it is in a comment too:
// it holds no '.' either (IsAssemblerSafe).
inline bool PrintsInComments(std::string_view name, bool printsAsIs) {
  return printsAsIs && name.find('.') == std::string_view::npos;
}
// Gives the component its reference and notes, once, whether MakePrintableName would
// leave it as it is (short enough for a label, and printing as it is). Every writer of
// a reference goes through it.
// The overloads taking `printsAsIs` are for a name whose PrintsAsIs is already known (a
// name set again and again, or one the compiler makes).
inline void CompSetReference(NetComponent& component, std::string_view reference, bool printsAsIs) {
  component.reference.clear();
  component.reference.append(reference);
  component.referencePrintsAsIs = reference.size() < kLabelBufferSize && printsAsIs;
  component.referenceInComments = PrintsInComments(reference, component.referencePrintsAsIs);
}
inline void CompSetReference(NetComponent& component, std::string_view reference) {
  CompSetReference(component, reference, PrintsAsIs(reference));
}
// Gives the component the next generated name (letters, '_' and digits: short, printing
// as it is).
inline void CompSetGeneratedReference(NetComponent& component) {
  NewComponentName(component.reference);
  component.referencePrintsAsIs = true;
  component.referenceInComments = true;
}
// Gives the component its symbol name, and a plug its name, noting once whether it
// prints as it is (and a symbol name whether in a comment too). Every writer of the names
// goes through them.
inline void CompSetSymbolName(NetComponent& component, std::string_view name, bool printsAsIs, bool inComments) {
  component.symbolName.clear();
  component.symbolName.append(name);
  component.symbolNamePrintsAsIs = printsAsIs;
  component.symbolNameInComments = inComments;
}
inline void CompSetSymbolName(NetComponent& component, std::string_view name) {
  const bool printsAsIs = PrintsAsIs(name);
  CompSetSymbolName(component, name, printsAsIs, PrintsInComments(name, printsAsIs));
}
inline void PlugSetName(NetPlug& plug, std::string_view name, bool printsAsIs) {
  plug.name.clear();
  plug.name.append(name);
  plug.namePrintsAsIs = printsAsIs;
}
inline void PlugSetName(NetPlug& plug, std::string_view name) { PlugSetName(plug, name, PrintsAsIs(name)); }
// A plug's name as its C text reads: up to its first NUL character.
inline std::string_view PlugNameText(const NetPlug& plug) {
  return plug.namePrintsAsIs ? std::string_view(plug.name) : std::string_view(plug.name.c_str());
}
// The reference as MakePrintableName prints it into label slot `slot`, with its length
// (it holds no '%'); a reference that printing would not change is answered from its
// own text.
platform::PlainText CompPrintReference(const NetComponent& component, int slot);
inline platform::PlainText CompGetPrintableReferenceText(const NetComponent& component, int slot) {
  if (!component.referencePrintsAsIs || slot < 0 || slot > 3) return CompPrintReference(component, slot);
  return {component.reference.c_str(), component.reference.size()};
}
inline platform::PlainText CompGetPrintableReferenceText(uint16_t c, int slot) {
  return CompGetPrintableReferenceText(CompGetRecord(c), slot);
}
// The same in slot 0, as the trace lines print it: a held text (its own or the slot's).
// In line: every trace line that names a component asks for it.
inline platform::HeldText CompGetPrintableReferenceText(const NetComponent& component) {
  static_assert(kLabelBufferSize >= platform::HeldText::kRoom, "a slot holds a block");
  const platform::PlainText printed = CompGetPrintableReferenceText(component, 0);
  return {printed.c_str(), printed.size()};
}
inline platform::HeldText CompGetPrintableReferenceText(uint16_t c) {
  return CompGetPrintableReferenceText(CompGetRecord(c));
}
inline const char* CompGetPrintableReference(uint16_t c, int slot) {
  return CompGetPrintableReferenceText(c, slot).c_str();
}
// Whether the component's symbol name and printable reference are written as they are in
// a comment (PrintsInComments), so that a comment made of them and of fixed texts needs
// no search for what printing changes.
inline bool CompNamesAssemblerSafe(const NetComponent& component) {
  return component.symbolNameInComments && component.referenceInComments;
}
inline bool CompNamesAssemblerSafe(uint16_t c) { return CompNamesAssemblerSafe(CompGetRecord(c)); }
inline int32_t CompGetX(uint16_t c) { return CompGetRecord(c).x; }
inline int32_t CompGetY(uint16_t c) { return CompGetRecord(c).y; }
inline uint32_t CompGetFlags(uint16_t c) { return CompGetRecord(c).flags; }
inline uint16_t CompGetSymbolType(uint16_t c) { return CompGetRecord(c).symbolType; }
inline bool CompIsIOBlock(uint16_t c) { return (CompGetSymbolType(c) & (kTypeInputBlock | kTypeOutputBlock)) != 0; }
// Bit 0: the symbol has a properties record; bit 1: a data record. In line: the code
// generation asks it of a component at each of its steps.
inline uint8_t CompHasInstanceData(uint16_t c) {
  const uint16_t type = CompGetSymbolType(c);
  return static_cast<uint8_t>(((type & kTypePlugStructure) ? 1 : 0) | ((type & kTypeDataStructure) ? 2 : 0));
}
bool CompIsConst(uint16_t c);
// Whether a symbol name is a value class's: IDENT, IDENT32, MIDENT32, CONST, FIDENT32.
bool IsValueClassName(std::string_view symbol);
// Internal error 6200 of a component flagged as a value (0x20) whose class is none of
// them; true.
bool CompValueFlagFault();
// A value class (`valueClass`, its name's IsValueClassName), or flag 0x20 (which on
// another class also raises internal error 6200). In line for a reader that knows the
// class of every component it reads.
inline bool CompIsIdentLike(const NetComponent& component, bool valueClass) {
  return valueClass || ((component.flags & kFlagValue) != 0 && CompValueFlagFault());
}
bool CompIsIdentLike(uint16_t c);
// Whether the component is the library symbol of that name, or a ground for "GND"; the
// name is compared with its length known.
bool CompIsNamed(uint16_t c, std::string_view name);
inline bool CompIsSymbol(uint16_t c, std::string_view name) { return CompIsNamed(c, name); }
inline bool CompIsValueComponent(uint16_t c) { return CompIsIdentLike(c); }

inline uint8_t CompGetPlugCount(uint16_t c) { return CompGetRecord(c).plugCount; }
inline uint16_t CompGetPlugIndex(const NetComponent& component, uint8_t n) {
  return static_cast<uint16_t>(component.firstPlug + n);
}
inline uint16_t CompGetPlugIndex(uint16_t c, uint8_t n) { return CompGetPlugIndex(CompGetRecord(c), n); }
// The n-th plug's name, IEC type and working direction.
inline void CompGetPlugInfo(uint16_t c, uint8_t n, std::string& name, uint16_t& type, char& direction) {
  const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, n));
  name = plug.name;
  type = plug.type;
  direction = plug.workDirection;
}
// The node and link of every plug (at most `maximum`): the plug count, or 0 when the
// component has more plugs than that.
uint16_t CompGetPlugNodes(uint16_t c, uint16_t nodes[], uint16_t links[], uint16_t maximum);
inline uint16_t CompGetPlugLinks(uint16_t c, uint16_t nodes[], uint16_t links[], uint16_t maximum) {
  return CompGetPlugNodes(c, nodes, links, maximum);
}
// 1 for a rail; 62 for the call name; else 1 + the pin's ordinal among the
// symbol's input pins (an unknown pin: 1).
uint8_t CompGetPlugNumber(uint16_t c, const char* plug);
// The same for one of c's own plugs, its name not searched for.
uint8_t CompGetPlugNumber(uint16_t c, const NetPlug& plug);

inline uint8_t CompGetConstantCount(uint16_t c) { return CompGetRecord(c).constantCount; }
inline NetConstant& CompGetConstant(uint16_t c, uint8_t n) {
  return GetNetwork().constants[CompGetRecord(c).firstConstant + n];
}
// The constant of that name, or null after internal error 6200.
NetConstant* CompFindConstant(uint16_t c, const char* name);

// The symbol's data-structure items for the compiler's language (key 254).
uint16_t CompGetDataStructCount(uint16_t c);
const DataStructItem* CompGetDataStructItem(uint16_t c, uint16_t n);
// The bytes of the items of kind 1.
uint16_t CompGetDataStructSize(uint16_t c);

inline bool CompIsBuiltIn(uint16_t c) { return CompGetRecord(c).kind != kKindLibrary; }
inline bool CompProducesPower(uint16_t c) { return (CompGetFlags(c) & kFlagProducesPower) != 0; }
inline bool CompIsVisited(uint16_t c) { return CompGetRecord(c).visitCount != 0; }

// What the code generator carries of a component's state.
struct ComponentState {
  uint8_t castSource = 0;
  uint8_t castTarget = 0;
  uint16_t stateWord = 0;
  uint32_t flags = 0;
};
inline ComponentState CompGetState(uint16_t c) {
  const NetComponent& r = CompGetRecord(c);
  return {r.castSource, r.castTarget, r.stateWord, r.flags};
}

// Links by node and link number.
inline uint16_t NodeLinkPlug(uint16_t node, uint8_t link) { return NodeGetRecord(node).links[link].plug; }
inline const char* NodeLinkPlugName(uint16_t node, uint8_t link) {
  return PlugGetRecord(NodeLinkPlug(node, link)).name.c_str();
}
inline uint16_t NodeLinkComponent(uint16_t node, uint8_t link) {
  return PlugGetRecord(NodeLinkPlug(node, link)).component;
}
inline bool LinkIsPowered(uint16_t node, uint8_t link) {
  return (NodeGetRecord(node).links[link].flags & kLinkPowered) != 0;
}
inline bool LinkLeadsInverse(uint16_t node, uint8_t link) {
  return (NodeGetRecord(node).links[link].flags & kLinkLeadsInverse) != 0;
}
inline bool LinkLeadsToStateOutput(uint16_t node, uint8_t link) {
  const NetPlug& plug = PlugGetRecord(NodeLinkPlug(node, link));
  return plug.workDirection == 'O' && (CompGetSymbolType(plug.component) & kTypeState) != 0;
}
// A node with links that session `session` owns, or every session.
inline bool NodeInSession(const NetNode& n, int16_t session) {
  return n.linkCount != 0 && (n.session == session || n.session == -1);
}

// Type ranks: 1 BOOL, 2 SINT/USINT/BYTE, 3 INT/UINT/WORD, 4 DINT/UDINT/DWORD, 5 TIME
// and DURATION32, 6 REAL; 0 for none and every other code (LREAL, STRING, ...).
// Ranked by the code's low byte, looked up rather than worked out: a node's census
// asks it of every input.
inline constexpr uint8_t kTypeRanks[] = {0, 1, 2, 2, 3, 3, 4, 4, 2, 3, 4, 5, 5, 6, 0, 0, 0, 5};
inline uint8_t TypeRank(uint16_t type) {
  const auto code = static_cast<uint8_t>(type);
  return code < std::size(kTypeRanks) ? kTypeRanks[code] : 0;
}
inline uint16_t WiderType(uint16_t a, uint16_t b) { return TypeRank(a) < TypeRank(b) ? b : a; }
// The widest type of the node's input plugs.
uint16_t NodeInputType(uint16_t node);
