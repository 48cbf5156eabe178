/*
 * Carries colours, sheet sizes and margins from the configuration into a working copy and back,
 * and holds the rules for editing that copy. TakeFrom must run before GiveTo, which writes back
 * whatever the copy then holds. Preset and swatch functions work directly on a colour table, the
 * save functions on a sheet-setup record.
 */
#include "qzstudio/dialogs/EnvironmentCopies.h"

#include <algorithm>
#include <cmath>

#include "qzstudio/core/ColorScheme.h"

namespace {

constexpr ColorItem kColorItems[] = {
    {"World background color", 2},     {"Sheet foreground color", 4},     {"Grid dots color", 5},
    {"Reference grid color", 6},       {"Reference Text color", 8},       {"Wire color", 9},
    {"Selected Wire color", 10},       {"Power bars color", 11},          {"Node OK color", 13},
    {"Node Not-OK color", 14},         {"Node number color", 12},         {"Node number background", 15},
    {"Node number border", 16},        {"Reference text foreground", 17}, {"Reference text selected", 18},
    {"Reference text evidenced", 19},  {"Component color", 20},           {"Component color selected", 21},
    {"Component color evidenced", 22}, {"Component color xor", 23},       {"Pin bounds color", 24},
    {"Component body text", 25},
};

// "Custom" must stay last: MatchingPreset returns the last index when no other preset fits. Its
// scheme of -1 makes ApplyPreset leave the table alone.
constexpr ColorPreset kPresets[] = {{"Old Paper", 1}, {"70's Workstation", 2}, {"Custom", -1}};

int16_t Truncate(double value) {
  // The limits are applied while the value is still a double, because casting one outside the
  // int16_t range is undefined; 40000.7 becomes 32767.
  const double t = std::trunc(value);
  return static_cast<int16_t>(std::clamp(t, -32768.0, 32767.0));
}

int16_t Clamp(int16_t value, int16_t low, int16_t high) { return std::min(std::max(value, low), high); }

}  // namespace

void EnvironmentCopies::TakeFrom(const IdeOptionsSection& options) {
  colors = DisplayOptions{};
  colors.size = DisplayOptions::kRecordSize;
  for (int n = 0; n < 32; ++n) {
    if (options.display.colours[n].present != 0) colors.colours[n] = {1, options.display.colours[n].colour};
  }
  // This copy has to come first: the lines below replace the in-use, largest and new sizes, so
  // only the current size is kept from it.
  std::copy(std::begin(options.sheetSizes), std::end(options.sheetSizes), sheetSetup);
  sheetSetup[kSheetNewX] = options.newpagecx;
  sheetSetup[kSheetNewY] = options.newpagecy;
  sheetSetup[kSheetInUseX] = sheetSetup[kSheetInUseY] = kSheetSizeSmallest;
  sheetSetup[kSheetLargestX] = sheetSetup[kSheetLargestY] = kSheetSizeLargest;
  margins[kMarginLeft] = options.prt_marginL;
  margins[kMarginTop] = options.prt_marginT;
  margins[kMarginRight] = options.prt_marginR;
  margins[kMarginBottom] = options.prt_marginB;
}

void EnvironmentCopies::GiveTo(IdeOptionsSection& options) const {
  for (int n = 0; n < 32; ++n) {
    // Only the colour is written, and only for entries marked present; the configuration's own
    // present marks are not touched.
    if (colors.colours[n].present != 0) options.display.colours[n].colour = colors.colours[n].colour;
  }
  // The first six entries end with the current size; the new-project size, at indices 6 and 7,
  // goes to fields of its own.
  std::copy(sheetSetup, sheetSetup + 6, options.sheetSizes);
  options.newpagecx = sheetSetup[kSheetNewX];
  options.newpagecy = sheetSetup[kSheetNewY];
  options.prt_marginL = margins[kMarginLeft];
  options.prt_marginT = margins[kMarginTop];
  options.prt_marginR = margins[kMarginRight];
  options.prt_marginB = margins[kMarginBottom];
}

std::span<const ColorItem> ColorItems() { return kColorItems; }

std::span<const ColorPreset> ColorPresets() { return kPresets; }

int MatchingPreset(const DisplayColour* table) {
  const int custom = static_cast<int>(std::size(kPresets)) - 1;
  for (int index = 0; index < custom; ++index) {
    DisplayColour scratch[kColorTableSize];
    int count = 0;
    const DefaultColourRow* items = GetColorScheme(kPresets[index].scheme, &count);
    LoadColorScheme(scratch, items, count);
    // A nonzero result means the tables are equal, the reverse of memcmp. Each scheme is loaded
    // into a scratch table, so the caller's stays unchanged.
    if (CompareColorTables(scratch, table) != 0) return index;
  }
  return custom;
}

void ApplyPreset(DisplayColour* table, int presetIndex) {
  if (presetIndex < 0 || presetIndex >= static_cast<int>(std::size(kPresets))) return;
  if (kPresets[presetIndex].scheme > 0) ApplyColorScheme(table, kPresets[presetIndex].scheme);
}

std::vector<uint32_t> SwatchColours(const DisplayColour* table) {
  std::vector<uint32_t> colours;
  for (const ColorItem& item : kColorItems) {
    // Skipping unused entries can make the result shorter than the item list, and a swatch's index
    // then differs from its row's.
    if (table[item.entry].present != 0) colours.push_back(table[item.entry].colour);
  }
  return colours;
}

std::array<uint32_t, kSwatchSize * kSwatchSize> SwatchPixels(uint32_t colour) {
  std::array<uint32_t, kSwatchSize * kSwatchSize> pixels;
  for (int y = 0; y < kSwatchSize; ++y) {
    for (int x = 0; x < kSwatchSize; ++x) {
      // Of the 12 pixels in a line, 0 and 11 are ground, and 1 and 10 belong to the ring, which
      // leaves 8 x 8 pixels for the colour.
      const bool inside = x >= 1 && x <= 10 && y >= 1 && y <= 10;
      const bool ring = inside && (x == 1 || x == 10 || y == 1 || y == 10);
      pixels[y * kSwatchSize + x] = ring ? kSwatchRing : inside ? colour : kSwatchGround;
    }
  }
  return pixels;
}

void SaveSheetSizes(int16_t (&setup)[kSheetSetupCount], const double (&spins)[4]) {
  // The spins come as current x, current y, new x, new y. A new size of 399.9 is truncated to 399,
  // then raised to 400.
  SaveCurrentSheetSize(setup, spins[0], spins[1]);
  setup[kSheetNewX] = Clamp(Truncate(spins[2]), kSheetSizeSmallest, kSheetSizeLargest);
  setup[kSheetNewY] = Clamp(Truncate(spins[3]), kSheetSizeSmallest, kSheetSizeLargest);
}

void SaveCurrentSheetSize(int16_t* setup, double x, double y) {
  // The upper limit is applied last, so the largest size wins if a record's in-use size exceeds
  // it. Only the first six entries are touched, so a shorter record will do.
  setup[kSheetCurrentX] = std::min(std::max(Truncate(x), setup[kSheetInUseX]), setup[kSheetLargestX]);
  setup[kSheetCurrentY] = std::min(std::max(Truncate(y), setup[kSheetInUseY]), setup[kSheetLargestY]);
}

int16_t MarginFromMillimetres(double millimetres) {
  // 12.345 mm gives 1234, 50 mm is cut from 5000 to 4000, and a negative margin becomes 0.
  const double hundredths = std::trunc(millimetres * 100.0);
  return static_cast<int16_t>(std::clamp(hundredths, 0.0, static_cast<double>(kMarginLargest)));
}
