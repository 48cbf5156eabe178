// Lists of table indices noted as a compilation goes (the edits since a save, the marks
// of a session, the members of a family): appended to at every note, grown only now
// and then.
#pragma once

#include <cstdint>
#include <vector>

// Growing a list is out of line, so that a note into a list with room keeps no
// registers of its own.
[[gnu::noinline]] inline void NoteBeyondRoom(std::vector<uint16_t>& notes, uint16_t entry) { notes.push_back(entry); }

inline void NoteIndex(std::vector<uint16_t>& notes, uint16_t entry) {
  if (notes.size() == notes.capacity()) return NoteBeyondRoom(notes, entry);
  notes.push_back(entry);
}
