// The network as it stands after the checks, kept while the trees are compiled: a
// tree session adds blocks and moves plugs, and restoring takes those away again
// (link plugs and counts, plug nodes and slots, node session marks, table counts).
// Flags and marks that a session set stay. Every edit of a node's links or session
// mark and of a plug's node or slot is noted, so restoring costs what the session
// changed, not the size of the sheet; the same notes tell which nodes a session holds.
#pragma once

#include <cstdint>
#include <vector>

struct NetworkSnapshot {
  uint32_t generation = 0;  // advances at every save and forget
  bool held = false;        // the network was saved since the tables were made
  uint16_t nodeMark = 0;
  uint16_t plugs = 0;
  uint16_t components = 0;
  // Noted since the save or the last restore, each once per edit; the session marks
  // from before the save are among them.
  std::vector<uint16_t> editedNodes;
  std::vector<uint16_t> editedPlugs;
  std::vector<uint16_t> everySessionNodes;  // those marked for every session at the save
  bool bidirectional = false;               // a saved component is bidirectional
};

void SaveNetwork();
void RestoreNetwork();
// Nothing saved: the tables were made anew.
void ForgetSavedNetwork();
const NetworkSnapshot& GetNetworkSnapshot();
// Whether a component of the network is bidirectional: the saved ones were looked at
// by the save, those added since are looked at now. The phases that act only on such
// components ask it before they look at every link.
bool NetworkHoldsBidirectional();
// Called by whatever changes a node's links or session mark, or a plug's node or slot.
void NoteNodeEdit(uint16_t node);
void NotePlugEdit(uint16_t plug);
