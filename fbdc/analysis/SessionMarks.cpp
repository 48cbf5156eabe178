#include "fbdc/analysis/SessionMarks.h"

#include <vector>

#include "fbdc/Compilation.h"
#include "fbdc/IndexNotes.h"
#include "fbdc/netlist/NetworkTables.h"

namespace {

SessionNotes& TheNotes() { return CurrentCompilation().sessionNotes; }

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

// Records past the table counts are left alone: they are made anew when added.
void ClearExploreMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t p : TheNotes().explored) {
    if (p < t.plugCount) t.plugs[p].explored = 0;
  }
  TheNotes().explored.clear();
}

void ClearVisitMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t c : TheNotes().visited) {
    if (c < t.componentCount) t.components[c].visitCount = 0;
  }
  TheNotes().visited.clear();
  ClearExploreMarks();
}

void ResetSessionMarks() {
  NetworkTables& t = GetNetwork();
  for (uint16_t p : TheNotes().turned) {
    if (p < t.plugCount && t.plugs[p].direction == 'B') t.plugs[p].workDirection = 'B';
  }
  TheNotes().turned.clear();
  ClearVisitMarks();
}
