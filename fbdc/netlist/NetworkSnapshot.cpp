/*
 * Keeps one saved state of the network inside the current compilation and rolls the tables back to
 * it. Saving copies link plugs, counts, plug nodes and slots into saved fields beside the live
 * ones; the snapshot holds only table counts and lists of edited indices. Edits made afterwards
 * must be noted, since restoring visits just the noted nodes and plugs. The snapshot outlives a
 * restore, so one save serves many sessions.
 */
#include "fbdc/netlist/NetworkSnapshot.h"

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetworkTables.h"

namespace {

NetworkSnapshot& Saved() { return CurrentCompilation().snapshot; }

// Whether a component from `first` up to the table count is bidirectional.
bool AnyBidirectional(const NetworkTables& t, uint16_t first) {
  for (uint16_t c = first; c < t.componentCount; ++c) {
    if (t.components[c].bidirectional) return true;
  }
  return false;
}

// Copies saved values over live ones, so a node noted twice ends the same. A node first linked
// after the save has a saved count of 0 and becomes empty.
void RestoreNode(NetworkTables& t, uint16_t n) {
  NetNode& node = t.nodes[n];
  node.linkCount = node.savedCount;
  for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].plug = node.links[l].savedPlug;
  if (node.session != -1) node.session = 0;
  // The free-node search may have cleared this bit while the node had links, and would otherwise
  // skip it.
  if (node.linkCount == 0) NoteNodeMayBeFree(t, n);
}

}  // namespace

void SaveNetwork() {
  DiagTrace<"\n |==========|==========|==========| SAVING NETWORK |==========|==========|==========|\n\n">(0);
  NetworkTables& t = GetNetwork();
  NetworkSnapshot& saved = Saved();
  ++saved.generation;
  saved.held = true;
  saved.editedNodes.clear();
  saved.editedPlugs.clear();
  saved.everySessionNodes.clear();
  // Past the nodes in use every node is as made: no links, no session mark.
  for (uint16_t n = 0; n < t.nodesUsed; ++n) {
    NetNode& node = t.nodes[n];
    node.savedCount = node.linkCount;
    for (uint8_t l = 0; l < node.linkCount; ++l) node.links[l].savedPlug = node.links[l].plug;
    if (node.session == -1) saved.everySessionNodes.push_back(n);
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
  saved.bidirectional = AnyBidirectional(t, 0);
}

void ForgetSavedNetwork() {
  const uint32_t generation = Saved().generation;
  Saved() = NetworkSnapshot();
  // A default snapshot would restart the generation at 0 and repeat numbers already given out.
  Saved().generation = generation + 1;
}

const NetworkSnapshot& GetNetworkSnapshot() { return Saved(); }

bool NetworkHoldsBidirectional() {
  const Compilation& c = CurrentCompilation();
  return c.snapshot.bidirectional || AnyBidirectional(c.network, c.snapshot.components);
}

void NoteNodeEdit(uint16_t node) {
  Compilation& c = CurrentCompilation();
  // Saving and emptying the tables stop at this bound, so it must cover the node.
  NoteRecordUsed(c.network.nodesUsed, node);
  NoteIndex(c.snapshot.editedNodes, node);
}

void NotePlugEdit(uint16_t plug) { NoteIndex(Saved().editedPlugs, plug); }

void RestoreNetwork() {
  DiagTrace<"\n |==========|==========|==========| RESUMING NETWORK |==========|==========|==========|\n\n">(0);
  NetworkTables& t = GetNetwork();
  NetworkSnapshot& saved = Saved();
  for (uint16_t n : saved.editedNodes) RestoreNode(t, n);
  t.nodeMark = saved.nodeMark;
  for (uint16_t p : saved.editedPlugs) {
    // Plugs added since the save have no saved place and go with the count: with 40 saved, plug 40
    // is skipped.
    if (p >= saved.plugs) continue;
    t.plugs[p].node = t.plugs[p].savedNode;
    t.plugs[p].slot = t.plugs[p].savedSlot;
  }
  // Must precede lowering the counts, or emptying the tables later would miss component records
  // written above them.
  NoteCountsUsed(t);
  for (uint16_t p = saved.plugs; p < t.plugCount; ++p) PlugSetName(t.plugs[p], {});
  t.plugCount = saved.plugs;
  for (uint16_t c = saved.components; c < t.componentCount; ++c) {
    NetComponent& record = t.components[c];
    CompSetSymbolName(record, {});
    CompSetReference(record, {});
    record.physical.clear();
    record.callName.clear();
  }
  t.componentCount = saved.components;
  saved.editedNodes.clear();
  saved.editedPlugs.clear();
}
