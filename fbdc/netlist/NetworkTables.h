// The network of the sheet being compiled: four fixed-capacity tables (components,
// plugs, constants, nodes) filled by the netlist reader, edited and marked by the
// analysis phases and read by the code generator. Records refer to each other by
// 16-bit index; the plugs and constants of a component are contiguous.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fbdc/IecTypes.h"

inline constexpr uint16_t kComponentCapacity = 4000;
inline constexpr uint16_t kPlugCapacity = 24000;
inline constexpr uint16_t kConstantCapacity = 24000;
inline constexpr uint16_t kNodeCapacity = 8000;
inline constexpr uint8_t kMaxLinks = 16;
inline constexpr uint16_t kNoInstance = 0xFFFF;

// Component kinds.
enum ComponentKind : uint8_t {
  kKindLibrary = 0,
  kKindGround = 1,
  kKindPower = 2,
  kKindSum = 3,
  kKindCast = 4,
  kKindWrite = 5,
  kKindRead = 6,
  kKindZero = 7,
};

// Component flag word bits.
enum ComponentFlag : uint32_t {
  kFlagStatedTree = 0x1,
  kFlagLostTree = 0x2,
  kFlagCast = 0x4,
  kFlagInverseTree = 0x8,
  kFlagMemoryAccess = 0x10,
  kFlagValue = 0x20,
  kFlagWrite = 0x40,
  kFlagRead = 0x80,
  kFlagSum = 0x100,
  kFlagInputOutput = 0x200,
  kFlagAssign = 0x400,
  kFlagReadVariable = 0x800,
  kFlagTerminalDone = 0x1000,
  kFlagRemovedGround = 0x2000,
  kFlagProducesPower = 0x4000,
  kFlagStateEvaluated = 0x8000,
  kFlagDashedName = 0x10000,
};

// Symbol type word bits.
enum SymbolTypeBit : uint16_t {
  kTypeTerminator = 0x0001,
  kTypeState = 0x0002,
  kTypeSource = 0x0004,
  kTypeGround = 0x0008,
  kTypeBidirectional = 0x0020,
  kTypeInputBlock = 0x0040,
  kTypeOutputBlock = 0x0080,
  kTypePlugStructure = 0x0100,
  kTypeDataStructure = 0x0200,
  kTypeMemoryAccess = 0x8000,
};

// Link flag bits.
inline constexpr uint16_t kLinkPowered = 0x0008;
inline constexpr uint16_t kLinkWriteBehind = 0x0010;
inline constexpr uint16_t kLinkWriteInput = 0x0020;
inline constexpr uint16_t kLinkStatedTrees = 0x0080;
inline constexpr uint16_t kLinkLeadsInverse = 0x0100;
inline constexpr uint16_t kLinkPlainInput = 0x0200;
inline constexpr uint16_t kLinkFeedsSum = 0x1000;
inline constexpr uint16_t kLinkStateOutput = 0x2000;
// Node flag bit: the node belongs to a state tree.
inline constexpr uint16_t kNodeStateTree = 0x0001;
// What the exploration of a ground found at a node once it had explored it.
enum NodeVerdict : uint8_t { kNodeUnexplored = 0, kNodeUnsourced = 1, kNodeSourced = 2 };

// The records' constructors are their own (each member has its initialiser): a table
// of them is made without the zero fill that value-initialisation would do first.
//
// The plain fields of a component's record, ahead of its texts: made anew together.
struct NetComponentFields {
  constexpr NetComponentFields() {}
  int16_t symbolIndex = 0;  // 0x3FFF for the symbol-less blocks
  uint8_t kind = kKindLibrary;
  uint32_t intrinsicCode = 0;
  bool referencePrintsAsIs = false;   // kept by CompSetReference
  bool symbolNamePrintsAsIs = false;  // kept by CompSetSymbolName
  uint16_t instanceNumber = 0;
  uint32_t variableHandle = 0;
  DirectAddress address;  // directAddress as the reader parsed it
  uint8_t bidirectional = 0;
  uint16_t symbolType = 0;
  uint32_t flags = 0;
  uint16_t stateWord = 0;
  uint8_t castSource = 0;
  uint8_t castTarget = 0;
  uint8_t plugCount = 0;
  uint16_t firstPlug = 0;
  uint8_t constantCount = 0;
  uint16_t firstConstant = 0;
  uint8_t visitCount = 0;
  bool referenceInComments = false;   // kept by CompSetReference (PrintsInComments)
  bool symbolNameInComments = false;  // kept by CompSetSymbolName (PrintsInComments)
  int32_t x = 0;
  int32_t y = 0;
  uint32_t positionKey = 0;  // x | y << 16
  uint8_t level = 255;
  uint8_t generatorByte = 0;
  uint8_t stateRoot = 0;
  uint8_t crossings = 0;  // of a bidirectional component by the exploration
  uint16_t netBreak = 0;
  uint8_t infoByte = 0;
  uint32_t identifier = 0;
  uint8_t sumInputs = 0;
  uint16_t familyWord = 0;
  uint16_t stateGroup = 0;
};

// A component's record: its plain fields, then its texts (256 bytes in all, which an
// index reaches by a shift).
struct NetComponent : NetComponentFields {
  NetComponent() {}
  std::string symbolName;
  std::string reference;
  std::string physical;       // empty: absent
  std::string directAddress;  // of an input or output block
  std::string callName;
};

struct NewPlug;
struct PlugPin;

struct NetPlug {
  NetPlug() {}
  // A new plug's record, linked at `slot` of its node: each field written once. In line
  // in NetworkEditing.cpp, where NetAddPlug, its only user, takes the record.
  inline NetPlug(const NewPlug& plug, const PlugPin& pin, uint16_t slot);
  uint16_t component = 0;
  uint16_t node = 0;
  uint16_t slot = 0;
  uint16_t savedNode = 0;
  uint16_t savedSlot = 0;
  bool namePrintsAsIs = false;  // kept by PlugSetName
  std::string name;
  uint16_t type = 0;
  char direction = 0;        // as declared
  char workDirection = 0;    // as the phases see it
  uint8_t pinOrdinal = 0;    // among all pins of the symbol
  uint8_t inputOrdinal = 0;  // the symbol's input pins before it
  uint8_t extra = 0;
  uint8_t explored = 0;
  uint8_t spare = 0;
  uint8_t argumentSlot = 0;  // 1-4 r0-r3, 128 + n stack slot n, 0 none
};

struct NetConstant {
  NetConstant() {}
  uint32_t flags = 0;  // 2: the line carried an index number
  std::string name;
  uint16_t type = 0;
  TypedValue value;
  std::string text;  // a STRING's value
  uint32_t number = 0;
};

struct NetLink {
  uint16_t plug = 0;
  uint16_t savedPlug = 0;
  uint16_t flags = 0;
};

struct NetNode {
  NetNode() {}
  uint16_t flags = 0;
  uint8_t linkCount = 0;
  uint8_t savedCount = 0;
  NetLink links[kMaxLinks] = {};
  int16_t session = 0;   // 0 none, -1 every session
  uint8_t explored = 0;  // what the ground's exploration found here (NodeVerdict)
};

// A table's record made anew in place of `values` (its constructor's arguments; a
// default one without): cheaper than a new record's fields moved into it one by one.
template <class Record, class... Values>
Record& RenewRecord(Record& record, const Values&... values) {
  std::destroy_at(&record);
  return *std::construct_at(&record, values...);
}

// The plain fields of a component as made, copied whole over a record's.
inline constexpr NetComponentFields kMadeComponentFields;

// A component made anew in place: its fields as made, its texts emptied in the room
// they hold.
inline NetComponent& RenewRecord(NetComponent& record) {
  static_cast<NetComponentFields&>(record) = kMadeComponentFields;
  record.symbolName.clear();
  record.reference.clear();
  record.physical.clear();
  record.directAddress.clear();
  record.callName.clear();
  return record;
}

struct NetworkTables {
  std::vector<NetComponent> components;
  std::vector<NetPlug> plugs;
  std::vector<NetConstant> constants;
  std::vector<NetNode> nodes;
  std::vector<uint16_t> instanceMap;  // instance number - 1 -> component, kNoInstance
  uint16_t componentCount = 0;
  uint16_t plugCount = 0;
  uint16_t constantCount = 0;
  uint16_t nodeMark = 0;
  uint16_t nameSeed = 0;  // of the generated component names
  // A bit per node, cleared once the node is seen with links and set again when it
  // loses them: the free-node search skips the nodes in use a word at a time.
  std::vector<uint64_t> mayBeFree;
  // The records written since the tables were set up; those past them are as made.
  // A node is noted with every edit of its links or session mark. The components,
  // plugs and constants are made only as far as some compilation took them (room for
  // the capacity is reserved, so that no record moves): an index reads within the counts.
  uint16_t componentsUsed = 0;
  uint16_t plugsUsed = 0;
  uint16_t constantsUsed = 0;
  uint16_t nodesUsed = 0;
};

// The tables of the current compilation, whose place never changes (Compilation.cpp),
// read at a fixed distance from the code (hidden, as lastingCompilation).
[[gnu::visibility("hidden")]] extern NetworkTables& networkOfCompilation;
// Inline: every record accessor goes through it, in the analysis' loops too.
inline NetworkTables& GetNetwork() { return networkOfCompilation; }
// Empty tables of full capacity, nothing saved of them; 0, or 2007 when memory runs
// out. The allocation of an earlier compilation is kept: only the records it wrote
// are made anew. The components, plugs and constants get their room only: each is
// made when first taken.
uint16_t AllocateNetwork();
// Empties the tables; their allocation stays for the next compilation.
void ReleaseNetwork();
// Widens the records in use to cover `index` of a table.
inline void NoteRecordUsed(uint16_t& used, uint16_t index) {
  if (index >= used) used = static_cast<uint16_t>(index + 1);
}
// The record at `index` (below the capacity) of a table, made of `values` (its
// constructor's arguments; without them a default one, ready to be written as a new
// one): a default record past those in use is as made and only widens them; a record
// is made first when no compilation took it yet, anew otherwise.
template <class Record, class... Values>
inline Record& TakeRecord(std::vector<Record>& table, uint16_t& used, uint16_t index, const Values&... values) {
  if (index < used) return RenewRecord(table[index], values...);
  used = static_cast<uint16_t>(index + 1);
  if (index < table.size()) return sizeof...(Values) ? RenewRecord(table[index], values...) : table[index];
  if (index > table.size()) table.resize(index);  // within the room reserved
  return table.emplace_back(values...);
}
// The lowest node without links, or kNodeCapacity when each has some.
uint16_t FirstFreeNode(NetworkTables& t);
// The node may have lost its last link.
inline void NoteNodeMayBeFree(NetworkTables& t, uint16_t node) { t.mayBeFree[node / 64] |= uint64_t{1} << node % 64; }
// Records are written below the table counts and at them (the one being built): the
// counts are noted before they go down.
void NoteCountsUsed(NetworkTables& t);

// "COMP_%04d" of the name counter, which then advances, written over `name` (a
// record's, whose room it reuses).
void NewComponentName(std::string& name);
void SetComponentNameSeed(uint16_t seed);
