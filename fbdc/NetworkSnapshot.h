// The network as it stands after the checks, kept while the trees are compiled: a
// tree session adds blocks and moves plugs, and restoring takes those away again
// (link plugs and counts, plug nodes and slots, node session marks, table counts).
// Flags and marks that a session set stay. Every edit of a node's links or session
// mark and of a plug's node or slot is noted, so restoring costs what the session
// changed, not the size of the sheet.
#pragma once

#include <cstdint>

void SaveNetwork();
void RestoreNetwork();
// Called by whatever changes a node's links or session mark, or a plug's node or slot.
void NoteNodeEdit(uint16_t node);
void NotePlugEdit(uint16_t plug);
