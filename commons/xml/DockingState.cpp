/*
 * Looks up pane records by docking set and id with a linear scan, and appends a new record when
 * FindOrAdd finds none.
 */
#include "commons/xml/DockingState.h"

DockingPaneState* DockingStateList::Find(uint8_t dockingSet, int32_t id) const {
  for (int i = 0; i < GetCount(); ++i) {
    DockingPaneState* state = Get(i);
    if (state != nullptr && state->dockingSet == dockingSet && state->id == id) return state;
  }
  return nullptr;
}

DockingPaneState* DockingStateList::FindOrAdd(uint8_t dockingSet, int32_t id, int32_t* added) {
  // Cleared first, so a found record and a failed append both report 0.
  if (added != nullptr) *added = 0;
  if (DockingPaneState* found = Find(dockingSet, id)) return found;
  DockingPaneState fresh;
  fresh.dockingSet = dockingSet;
  fresh.id = id;
  DockingPaneState* made = AddItemRetPtr(&fresh, nullptr);
  if (made != nullptr && added != nullptr) *added = 1;
  return made;
}
