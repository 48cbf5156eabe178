// The docking layer's record of one pane or toolbar, and the list it keeps them in.
#pragma once

#include <cstdint>

#include "commons/text/tptrlist.h"

// Docking sets.
enum : uint8_t { DOCKINGSET_EDIT = 1, DOCKINGSET_RUN = 2 };

struct DockingRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct DockingPaneState {
  void Clear() { *this = DockingPaneState(); }

  uint8_t dockingSet = 0;
  int32_t id = 0;  // pane or toolbar id
  int32_t floating = 0;
  DockingRect floatingRect;
  DockingRect dockedRect;
  int32_t row = 0;
  int32_t column = 0;
  uint8_t extra[5] = {0, 0, 0, 0, 0};
};

class DockingStateList : public kQT_ClassPtrList<DockingPaneState> {
 public:
  // First record of that set and id, or null.
  DockingPaneState* Find(uint8_t dockingSet, int32_t id) const;
  // The found record, or a cleared one with set and id appended (*added = 1);
  // null when the list cannot grow.
  DockingPaneState* FindOrAdd(uint8_t dockingSet, int32_t id, int32_t* added);
};
