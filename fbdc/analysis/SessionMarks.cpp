#include "fbdc/analysis/SessionMarks.h"

#include <vector>

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/netlist/NetworkTables.h"

namespace {

SessionNotes& TheNotes() { return CurrentCompilation().sessionNotes; }

// Clears the mark of each noted record, and the notes. Records past the table count
// are left alone: they are made anew when added. The records are reached through
// the first, read once: a mark written cannot move it.
template <class Record>
void ClearNoted(std::vector<uint16_t>& notes, std::vector<Record>& table, uint16_t count, uint8_t Record::*mark) {
  Record* const records = table.data();
  for (uint16_t i : notes) {
    if (i < count) records[i].*mark = 0;
  }
  notes.clear();
}

// The notes and the tables are handed down, reached once for all the lists.
void ClearExplored(SessionNotes& notes, NetworkTables& t) {
  ClearNoted(notes.explored, t.plugs, t.plugCount, &NetPlug::explored);
}

void ClearVisited(SessionNotes& notes, NetworkTables& t) {
  ClearNoted(notes.visited, t.components, t.componentCount, &NetComponent::visitCount);
  ClearExplored(notes, t);
}

}  // namespace

uint8_t& VisitCounter(uint16_t component) {
  uint8_t& counter = GetNetwork().components[component].visitCount;
  if (counter == 0) NoteIndex(TheNotes().visited, component);
  return counter;
}

void MarkExplored(uint16_t plug) {
  NetPlug& record = GetNetwork().plugs[plug];
  if (record.explored) return;
  record.explored = 1;
  NoteIndex(TheNotes().explored, plug);
}

void TurnPlug(uint16_t plug, char direction) {
  GetNetwork().plugs[plug].workDirection = direction;
  NoteIndex(TheNotes().turned, plug);
}

void ClearExploreMarks() { ClearExplored(TheNotes(), GetNetwork()); }

void ClearVisitMarks() { ClearVisited(TheNotes(), GetNetwork()); }

void ResetSessionMarks() {
  SessionNotes& notes = TheNotes();
  NetworkTables& t = GetNetwork();
  for (uint16_t p : notes.turned) {
    if (p < t.plugCount && t.plugs[p].direction == 'B') t.plugs[p].workDirection = 'B';
  }
  notes.turned.clear();
  ClearVisited(notes, t);
}
