// The network as it stands after the checks, kept while the trees are compiled: a
// tree session adds blocks and moves plugs, and restoring takes those away again
// (link plugs and counts, plug nodes and slots, table counts). Flags and marks that
// a session set stay.
#pragma once

void SaveNetwork();
void RestoreNetwork();
