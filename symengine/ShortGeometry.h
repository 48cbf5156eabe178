// Small geometry records of symbols, in 16-bit symbol coordinates.
#pragma once

#include <cstdint>

struct tagSHORTPOINT {
  int16_t x = 0;
  int16_t y = 0;
};

// A symbol outline.
struct tagSHORTRECT {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

// A pin position: edge letter 'T', 'B', 'L' or 'R', the slot along the edge, and
// the point.
struct tagPIN {
  char edge = 0;
  uint8_t index = 0;
  int16_t x = 0;
  int16_t y = 0;
};
