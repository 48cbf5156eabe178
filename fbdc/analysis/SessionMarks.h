// The marks a tree session leaves on the network: the visit counters of components,
// the explored marks of plugs, what the exploration found at each node it ended, and
// the working direction given to a bidirectional plug. Each mark is noted when it is
// set, so clearing the marks costs what the session marked, not the size of the sheet.
#pragma once

#include <cstdint>
#include <vector>

#include "fbdc/netlist/NetworkTables.h"

// The marks set since they were last cleared (kept by the compilation).
struct SessionNotes {
  std::vector<uint16_t> visited;
  std::vector<uint16_t> explored;
  std::vector<uint16_t> exploredNodes;
  std::vector<uint16_t> turned;
};

// The component's visit counter, noted for clearing.
uint8_t& VisitCounter(uint16_t component);
// Sets the plug's explored mark.
void MarkExplored(uint16_t plug);
// Notes what the ground's exploration found at the node it has ended.
void MarkNodeExplored(uint16_t node, NodeVerdict verdict);
// Gives the plug a working direction for the session.
void TurnPlug(uint16_t plug, char direction);
// Clears the explored mark of every plug and node.
void ClearExploreMarks();
// Clears the visit counter of every component and the explored mark of every plug
// and node.
void ClearVisitMarks();
// Clears every mark and makes each plug declared bidirectional undirected again.
void ResetSessionMarks();
