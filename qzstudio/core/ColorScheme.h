// Colour tables of the IDE (32 entries indexed by colour id, each with a used flag)
// and the three built-in colour schemes.
#pragma once

#include <cstdint>

#include "commons/xml/IDEConfiguration.h"

inline constexpr int kColorTableSize = 32;
inline constexpr int kColorSchemeItems = 22;

// The colour of an entry of the configuration's colour table (0 for an id outside 0 to 31).
uint32_t GetColor(int id);

// 1 when every id used in both tables has the same colour in both; else 0.
int CompareColorTables(const DisplayColour* a, const DisplayColour* b);

// Clears the whole table, then marks each of the first `count` items used with its colour.
void LoadColorScheme(DisplayColour* table, const DefaultColourRow* items, int count);

// The 22 items of scheme 1, 2 or 3 (each list ends with id 255); null for any other.
const DefaultColourRow* GetColorScheme(int scheme, int* count);

// LoadColorScheme with that scheme; nothing for an unknown scheme.
void ApplyColorScheme(DisplayColour* table, int scheme);
