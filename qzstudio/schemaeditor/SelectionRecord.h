// How a selection was made: an area, a point, what was created at a time, the object
// at an index or everything. The sheet's history keeps these so that undo and redo
// restore selections by applying them again, and a sheet view reports the area or
// point its selection tools chose in one (the second byte then says whether the
// selection adds to the one before).
#pragma once

#include <cstdint>

struct SelectionRecord {
  enum Kind : uint8_t {
    SELECTION_NONE = 0,
    SELECTION_AREA = 1,
    SELECTION_POINT = 2,
    SELECTION_CREATED_AT_TIME = 3,
    SELECTION_OBJECT_AT_INDEX = 4,
    SELECTION_ALL = 5,
  };
  uint8_t kind = SELECTION_NONE;
  uint8_t hitMode = 0;  // POINT; a view's selection tools: 1 adds to the selection
  int16_t left = 0;     // AREA
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t x = 0;  // POINT
  int16_t y = 0;
  uint16_t objectIndex = 0;  // OBJECT_AT_INDEX
  uint32_t time = 0;         // CREATED_AT_TIME

  static SelectionRecord CreatedAt(uint32_t t) { return {SELECTION_CREATED_AT_TIME, 0, 0, 0, 0, 0, 0, 0, 0, t}; }
};
