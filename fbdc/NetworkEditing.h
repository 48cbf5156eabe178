// Editing the network tables: plugs and constants added to the component being
// read or built, plugs moved between nodes, free nodes found. Every operation
// answers 0 or the code of the fault it reported through the messenger.
#pragma once

#include <cstdint>
#include <string>

#include "fbdc/IecTypes.h"

inline constexpr uint16_t kTooManyPlugs = 708;
inline constexpr uint16_t kTooManyConstants = 710;
inline constexpr uint16_t kNodeTooBig = 795;
inline constexpr uint16_t kOutOfMemory = 2007;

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

// Appends a plug to the component (the last one of the table) and links it into its
// node with the link flag 0x0008; `slot` and `plug` receive its link and index.
uint16_t NetAddPlug(const NewPlug& plug, uint16_t* slot = nullptr, uint16_t* index = nullptr);
// Appends a constant to the component; a STRING keeps only its text.
uint16_t NetAddConstant(const char* name, uint16_t component, uint16_t type, const TypedValue& value,
                        const char* text, uint32_t number, uint32_t flags);
// Unlinks the plug (the node's last link fills the hole) and links it into `node`.
uint16_t NetMovePlug(uint16_t plug, uint16_t node);
// The first node without links; its session becomes -1 (every session) or 0.
// 0 when found, 1 when every node is in use.
uint16_t NetFindFreeNode(uint16_t* node, bool everySession);
// The centre of the components the node's links reach; (0, 0) without links.
void NetNodeCentre(uint16_t node, int32_t* x, int32_t* y);
