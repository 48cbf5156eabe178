#include "fbdc/analysis/SessionMarks.h"

#include <type_traits>
#include <vector>

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/netlist/NetworkTables.h"

namespace {

// Clears the mark of each noted record, and the notes. Records past the table count
// are left alone: they are made anew when added. The records are reached through
// the first, read once: a mark written cannot move it. The mark may be a field of a
// part of the record.
template <class Record>
void ClearNoted(std::vector<uint16_t>& notes, std::vector<Record>& table, uint16_t count,
                std::type_identity_t<uint8_t Record::*> mark) {
  Record* const records = table.data();
  for (uint16_t i : notes) {
    if (i < count) records[i].*mark = 0;
  }
  notes.clear();
}

// The notes and the tables are handed down, reached once for all the lists.
void ClearExplored(SessionNotes& notes, NetworkTables& t) {
  ClearNoted(notes.explored, t.plugs, t.plugCount, &NetPlug::explored);
  ClearNoted(notes.exploredNodes, t.nodes, kNodeCapacity, &NetNode::explored);
}

void ClearVisited(SessionNotes& notes, NetworkTables& t) {
  ClearNoted(notes.visited, t.components, t.componentCount, &NetComponent::visitCount);
  ClearExplored(notes, t);
}

}  // namespace

// A mark and its note are reached through the compilation once.
uint8_t& VisitCounter(uint16_t component) {
  Compilation& c = CurrentCompilation();
  uint8_t& counter = c.network.components[component].visitCount;
  if (counter == 0) NoteIndex(c.sessionNotes.visited, component);
  return counter;
}

void MarkExplored(uint16_t plug) {
  Compilation& c = CurrentCompilation();
  NetPlug& record = c.network.plugs[plug];
  if (record.explored) return;
  record.explored = 1;
  NoteIndex(c.sessionNotes.explored, plug);
}

void MarkNodeExplored(uint16_t node, NodeVerdict verdict) {
  Compilation& c = CurrentCompilation();
  uint8_t& mark = c.network.nodes[node].explored;
  if (mark == kNodeUnexplored) NoteIndex(c.sessionNotes.exploredNodes, node);
  mark = verdict;
}

void TurnPlug(uint16_t plug, char direction) {
  Compilation& c = CurrentCompilation();
  c.network.plugs[plug].workDirection = direction;
  NoteIndex(c.sessionNotes.turned, plug);
}

void ClearExploreMarks() {
  Compilation& c = CurrentCompilation();
  ClearExplored(c.sessionNotes, c.network);
}

void ClearVisitMarks() {
  Compilation& c = CurrentCompilation();
  ClearVisited(c.sessionNotes, c.network);
}

void ResetSessionMarks() {
  Compilation& c = CurrentCompilation();
  SessionNotes& notes = c.sessionNotes;
  NetworkTables& t = c.network;
  for (uint16_t p : notes.turned) {
    if (p < t.plugCount && t.plugs[p].direction == 'B') t.plugs[p].workDirection = 'B';
  }
  notes.turned.clear();
  ClearVisited(notes, t);
}
