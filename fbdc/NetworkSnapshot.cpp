#include "fbdc/NetworkSnapshot.h"

#include "fbdc/NetworkTables.h"
#include "fbdc/TraceFiles.h"

namespace {

struct Counts {
  uint16_t nodeMark = 0;
  uint16_t plugs = 0;
  uint16_t components = 0;
};

Counts& Saved() {
  static Counts counts;
  return counts;
}

}  // namespace

void SaveNetwork() {
  DiagTrace(0, "\n |==========|==========|==========| SAVING NETWORK |==========|==========|==========|\n\n");
  NetworkTables& t = GetNetwork();
  for (NetNode& node : t.nodes) {
    node.savedCount = node.linkCount;
    for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].savedPlug = node.links[l].plug;
  }
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    t.plugs[p].savedNode = t.plugs[p].node;
    t.plugs[p].savedSlot = t.plugs[p].slot;
  }
  Saved() = {t.nodeMark, t.plugCount, t.componentCount};
}

void RestoreNetwork() {
  DiagTrace(0, "\n |==========|==========|==========| RESUMING NETWORK |==========|==========|==========|\n\n");
  NetworkTables& t = GetNetwork();
  const Counts& saved = Saved();
  for (NetNode& node : t.nodes) {
    node.linkCount = node.savedCount;
    for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].plug = node.links[l].savedPlug;
    if (node.session != -1) node.session = 0;
  }
  t.nodeMark = saved.nodeMark;
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    NetPlug& plug = t.plugs[p];
    if (p >= saved.plugs) {
      plug.name.clear();
      continue;
    }
    plug.node = plug.savedNode;
    plug.slot = plug.savedSlot;
  }
  t.plugCount = saved.plugs;
  for (uint16_t c = saved.components; c < t.componentCount; ++c) {
    NetComponent& record = t.components[c];
    record.symbolName.clear();
    record.reference.clear();
    record.physical.clear();
    record.callName.clear();
  }
  t.componentCount = saved.components;
}
