// What the environment sheet edits: copies of the display record (its colour
// table), the sheet-setup record and the print margins, which its opener takes from
// the configuration and gives back after OK; and the rules of its three pages
// (colour items, presets, swatches, the clamps of the sizes and margins).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "commons/xml/IDEConfiguration.h"

// Indices of the sheet-setup record.
enum SheetSetupIndex : int {
  kSheetInUseX,
  kSheetInUseY,
  kSheetLargestX,
  kSheetLargestY,
  kSheetCurrentX,
  kSheetCurrentY,
  kSheetNewX,
  kSheetNewY,
  kSheetSetupCount,
};

// Indices of the margins.
enum MarginIndex : int { kMarginLeft, kMarginTop, kMarginRight, kMarginBottom, kMarginCount };

inline constexpr int16_t kSheetSizeSmallest = 400;
inline constexpr int16_t kSheetSizeLargest = 20000;
inline constexpr int16_t kMarginLargest = 4000;  // hundredths of a millimetre

struct EnvironmentCopies {
  DisplayOptions colors;
  int16_t sheetSetup[kSheetSetupCount] = {};
  int16_t margins[kMarginCount] = {};

  // The opener's copies: the size word 2317, the entries used in the configuration
  // (every other one cleared), the sheet setup with the in-use sizes 400 and the
  // largest 20000, the margins.
  void TakeFrom(const IdeOptionsSection& options);
  // Back after OK: the colours of the used entries, the sheet setup, the margins.
  void GiveTo(IdeOptionsSection& options) const;
};

// One row of the Colors page's list: its text and its colour-table entry.
struct ColorItem {
  const char* text;
  int entry;
};
std::span<const ColorItem> ColorItems();

// The presets in combo order: the scheme each stands for, -1 for "Custom".
struct ColorPreset {
  const char* text;
  int scheme;
};
std::span<const ColorPreset> ColorPresets();

// The index of the first preset whose scheme equals the table, else that of "Custom".
int MatchingPreset(const DisplayColour* table);
// The preset's scheme into the table; "Custom" changes nothing.
void ApplyPreset(DisplayColour* table, int presetIndex);

// The swatches of the list: for each item whose entry is used, in row order, its colour.
std::vector<uint32_t> SwatchColours(const DisplayColour* table);
inline constexpr int kSwatchSize = 12;
inline constexpr uint32_t kSwatchRing = 0x5C5C5C;
inline constexpr uint32_t kSwatchGround = 0xFFFFFF;
// A swatch's pixels row by row (0x00BBGGRR): white, a 10 x 10 square of the colour
// at pixels 1 to 10, its outer ring grey.
std::array<uint32_t, kSwatchSize * kSwatchSize> SwatchPixels(uint32_t colour);

// The Sheet Setup page's save: the spins' values truncated, the current size within
// the in-use size and the largest one, the new-project size within 400 and 20000.
void SaveSheetSizes(int16_t (&setup)[kSheetSetupCount], const double (&spins)[4]);
// The current size of a record that begins as the sheet-setup record does (in-use,
// largest and current sizes) from two spin values: truncated, then within the in-use
// size and the largest one.
void SaveCurrentSheetSize(int16_t* setup, double x, double y);
// The Printing Options page's save: millimetres x 100, truncated, within 0 and 4000.
int16_t MarginFromMillimetres(double millimetres);
