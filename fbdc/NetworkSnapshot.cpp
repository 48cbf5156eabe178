/*
 * Keeps one restore point of the network tables. Saving copies link counts, link plugs and plug
 * places into saved fields beside the live ones, and the table counts into a single static
 * snapshot. Edits noted afterwards tell restoring which records to copy back. A restore empties
 * the noted lists but keeps the saved values, so later edits can be undone to the same point
 * without another save.
 */
#include "fbdc/NetworkSnapshot.h"

#include <vector>

#include "fbdc/NetworkTables.h"
#include "fbdc/TraceFiles.h"

namespace {

// The table counts at the save and the nodes and plugs edited since, each noted
// once per edit: restoring visits those instead of the whole network.
struct Snapshot {
  uint16_t nodeMark = 0;
  uint16_t plugs = 0;
  uint16_t components = 0;
  std::vector<uint16_t> editedNodes;
  std::vector<uint16_t> editedPlugs;
};

Snapshot& Saved() {
  static Snapshot snapshot;
  return snapshot;
}

// Links past the saved count are left as they are, since linkCount no longer reaches them. A node
// noted twice just receives the same values again.
void RestoreNode(NetNode& node) {
  node.linkCount = node.savedCount;
  for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].plug = node.links[l].savedPlug;
  if (node.session != -1) node.session = 0;
}

}  // namespace

void SaveNetwork() {
  DiagTrace(0, "\n |==========|==========|==========| SAVING NETWORK |==========|==========|==========|\n\n");
  NetworkTables& t = GetNetwork();
  Snapshot& saved = Saved();
  saved.editedNodes.clear();
  saved.editedPlugs.clear();
  for (uint16_t n = 0; n < t.nodes.size(); ++n) {
    NetNode& node = t.nodes[n];
    node.savedCount = node.linkCount;
    for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].savedPlug = node.links[l].plug;
    // A session mark from before the save goes at the first restore.
    if (node.session != 0 && node.session != -1) saved.editedNodes.push_back(n);
  }
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    t.plugs[p].savedNode = t.plugs[p].node;
    t.plugs[p].savedSlot = t.plugs[p].slot;
  }
  saved.nodeMark = t.nodeMark;
  saved.plugs = t.plugCount;
  saved.components = t.componentCount;
}

void NoteNodeEdit(uint16_t node) { Saved().editedNodes.push_back(node); }

void NotePlugEdit(uint16_t plug) { Saved().editedPlugs.push_back(plug); }

void RestoreNetwork() {
  DiagTrace(0, "\n |==========|==========|==========| RESUMING NETWORK |==========|==========|==========|\n\n");
  NetworkTables& t = GetNetwork();
  Snapshot& saved = Saved();
  for (uint16_t n : saved.editedNodes) RestoreNode(t.nodes[n]);
  t.nodeMark = saved.nodeMark;
  for (uint16_t p : saved.editedPlugs) {
    // A plug added since the save has no saved place. With 40 plugs saved, a noted plug 41 is
    // skipped here, and the loop below clears its name before plugCount falls to 40.
    if (p >= saved.plugs) continue;
    t.plugs[p].node = t.plugs[p].savedNode;
    t.plugs[p].slot = t.plugs[p].savedSlot;
  }
  for (uint16_t p = saved.plugs; p < t.plugCount; ++p) t.plugs[p].name.clear();
  t.plugCount = saved.plugs;
  // The current componentCount bounds this loop, so it must run before the count is lowered.
  for (uint16_t c = saved.components; c < t.componentCount; ++c) {
    NetComponent& record = t.components[c];
    record.symbolName.clear();
    record.reference.clear();
    record.physical.clear();
    record.callName.clear();
  }
  t.componentCount = saved.components;
  saved.editedNodes.clear();
  saved.editedPlugs.clear();
}
