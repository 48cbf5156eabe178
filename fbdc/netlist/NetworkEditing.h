// Editing the network tables: plugs and constants added to the component being
// read or built, plugs moved between nodes, free nodes found. Every operation
// answers 0 or the code of the fault it reported through the messenger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fbdc/IecTypes.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/netlist/NetworkTables.h"
#include "qzlang/MessageCodes.h"

struct NewPlug {
  int16_t session = 0;
  uint16_t node = 0;
  const char* name = "";
  uint16_t component = 0;
  uint16_t type = 0;
  char direction = 0;
  uint8_t argumentOrdinal = 0;  // among the symbol's input pins
  uint8_t extra = 0;
};

// The identifier of a block the compiler makes: index << 16 | 0x10000000 | the kind
// code ((kind + 512) << 6 | 1); 0 for a ground.
uint32_t CompilerBlockIdentifier(uint8_t kind, uint16_t index);
// Appends a component made from `pattern` (its symbol index, first plug, type word,
// position, cast types, net-break number, kind, identifier, intrinsic code and sum
// input count) with the given name, reference, flag and state words.
uint16_t NetAddComponent(const char* name, const char* reference, const NetComponent& pattern, bool advance,
                         uint16_t* index, uint32_t flags, uint16_t state);

// What a new plug takes from its component's symbol: its ordinal among the pins, for an
// input its argument slot, and its name's length and whether it prints as it is. The
// same for every component of one class.
struct PlugPin {
  uint8_t pinOrdinal = 0;
  uint8_t argumentSlot = 0;
  bool namePrintsAsIs = false;
  std::size_t nameLength = 0;
};
PlugPin NetPlugPin(const NewPlug& plug);
// Appends a plug to the component (the last one of the table) and links it into its
// node with the link flag 0x0008; `slot` and `plug` receive its link and index.
uint16_t NetAddPlug(const NewPlug& plug, uint16_t* slot = nullptr, uint16_t* index = nullptr);
// The same with the pin's facts known: NetPlugPin's of a plug of the same class and name.
uint16_t NetAddPlug(const NewPlug& plug, const PlugPin& pin, uint16_t* slot = nullptr, uint16_t* index = nullptr);
// Appends a constant to the component; a STRING keeps only its text.
uint16_t NetAddConstant(const char* name, uint16_t component, uint16_t type, const TypedValue& value, const char* text,
                        uint32_t number, uint32_t flags);
// Unlinks the plug (the node's last link fills the hole) and links it into `node`.
uint16_t NetMovePlug(uint16_t plug, uint16_t node);
// The first node without links; its session becomes -1 (every session) or 0.
// 0 when found, 1 when every node is in use.
uint16_t NetFindFreeNode(uint16_t* node, bool everySession);
// Marks the node as the session's (-1 every session, 0 none), noting the edit.
void SetNodeSession(uint16_t node, int16_t session);
// The centre of the components the node's links reach; (0, 0) without links.
void NetNodeCentre(uint16_t node, int32_t* x, int32_t* y);

// The first plug of the component other than `plug` (with `bidirectionalOnly`, one
// working as 'B'); plug 0 after internal error 6200 when there is none.
uint16_t CompGetOtherPlug(uint16_t component, uint16_t plug, bool bidirectionalOnly);

// The running numbers of a compilation's edits (kept by the compilation).
struct NetworkCounters {
  uint16_t netBreak = 0;
  uint16_t netBreakHighWater = 0;
  uint16_t stateTreeGroup = 0;
};

// Net-break numbers: from 1 in every tree session; the highest one of the compilation.
uint16_t NewNetBreakNumber();
void ResetNetBreakNumber();
void ResetNetBreakHighWater();
uint16_t GetNetBreakHighWater();
// State-tree groups, from 0 in every compilation.
uint16_t NewStateTreeGroup();
void ResetStateTreeGroups();
