#include "fbdc/analysis/SessionMarks.h"

#include <vector>

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/netlist/NetworkTables.h"

namespace {

SessionNotes& TheNotes() { return CurrentCompilation().sessionNotes; }

// Records past the table counts are left alone: they are made anew when added. The
// notes and the tables are handed down, reached once for all the lists; the records
// are reached through their first, which a mark written cannot move.
void ClearExplored(SessionNotes& notes, NetworkTables& t) {
  NetPlug* const plugs = t.plugs.data();
  const uint16_t count = t.plugCount;
  for (uint16_t p : notes.explored) {
    if (p < count) plugs[p].explored = 0;
  }
  notes.explored.clear();
}

void ClearVisited(SessionNotes& notes, NetworkTables& t) {
  NetComponent* const components = t.components.data();
  const uint16_t count = t.componentCount;
  for (uint16_t c : notes.visited) {
    if (c < count) components[c].visitCount = 0;
  }
  notes.visited.clear();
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
