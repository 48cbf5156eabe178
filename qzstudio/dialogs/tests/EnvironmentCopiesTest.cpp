/*
 * Checks the working copies of colours, sheet sizes and margins that are taken from the options,
 * edited and given back. Options() builds the source section, TakeFrom() fills the copies from it
 * and GiveTo() writes them into a section again. The other tests work on the colour table or the
 * sheet setup directly: presets, swatches and the limits applied on saving.
 */
#include <gtest/gtest.h>

#include "qzstudio/core/ColorScheme.h"
#include "qzstudio/dialogs/EnvironmentCopies.h"

namespace {

// Indices into ColorPresets(), counted from 0: the table that ApplyColorScheme() fills for scheme
// 1 is expected to match preset 0.
constexpr int kOldPaper = 0;
constexpr int kWorkstation = 1;
constexpr int kCustom = 2;

IdeOptionsSection Options() {
  IdeOptionsSection options;
  ApplyColorScheme(options.display.colours, 1);
  options.display.colours[0] = {1, 0x111111};   // used, without an item
  options.display.colours[30] = {0, 0x222222};  // not used
  options.newpagecx = 2000;
  options.newpagecy = 1500;
  options.sheetSizes[kSheetCurrentX] = 1000;
  options.sheetSizes[kSheetCurrentY] = 800;
  options.prt_marginL = 1200;
  options.prt_marginT = 1000;
  options.prt_marginR = 800;
  options.prt_marginB = 600;
  return options;
}

TEST(EnvironmentCopiesTest, TheOpenerCopiesUsedEntriesAndGivesThemBack) {
  const IdeOptionsSection options = Options();
  EnvironmentCopies copies;
  // An entry left from earlier use: TakeFrom() must reset it to 0, 0, since the source marks entry
  // 30 as not used, and must not copy the source's 0x222222 either.
  copies.colors.colours[30] = {1, 0x333333};  // stale
  copies.TakeFrom(options);
  EXPECT_EQ(copies.colors.size, 2317u);
  EXPECT_EQ(copies.colors.colours[0].present, 1);
  EXPECT_EQ(copies.colors.colours[0].colour, 0x111111u);
  EXPECT_EQ(copies.colors.colours[30].present, 0);
  EXPECT_EQ(copies.colors.colours[30].colour, 0u);
  // In pairs of X and Y: in use 400, the upper limit 20000, the current size and the size of new
  // sheets. Options() sets only the last two pairs.
  const int16_t setup[] = {400, 400, 20000, 20000, 1000, 800, 2000, 1500};
  for (int i = 0; i < kSheetSetupCount; ++i) EXPECT_EQ(copies.sheetSetup[i], setup[i]) << i;
  const int16_t margins[] = {1200, 1000, 800, 600};
  for (int i = 0; i < kMarginCount; ++i) EXPECT_EQ(copies.margins[i], margins[i]) << i;

  copies.colors.colours[2].colour = 0x000000;
  copies.colors.colours[30].colour = 0x444444;  // unused in the copy: not given back
  copies.sheetSetup[kSheetNewX] = 3000;
  copies.margins[kMarginBottom] = 0;
  // A second, unedited section as the target, so that whatever differs from Options() afterwards
  // was written by GiveTo().
  IdeOptionsSection back = Options();
  copies.GiveTo(back);
  EXPECT_EQ(back.display.colours[2].colour, 0u);
  EXPECT_EQ(back.display.colours[30].colour, 0x222222u);
  EXPECT_EQ(back.newpagecx, 3000);
  EXPECT_EQ(back.sheetSizes[kSheetInUseX], 400);
  EXPECT_EQ(back.prt_marginB, 0);
}

TEST(EnvironmentCopiesTest, PresetsMatchTheirSchemesAndOneChangedColourIsCustom) {
  EnvironmentCopies copies;
  copies.TakeFrom(Options());
  // Entry 0 was overwritten with 0x111111 in Options(), yet the preset still matches, because that
  // entry has no item.
  EXPECT_EQ(MatchingPreset(copies.colors.colours), kOldPaper);

  ApplyPreset(copies.colors.colours, kWorkstation);
  EXPECT_EQ(copies.colors.colours[2].colour, 0x000000u);  // world background black
  EXPECT_EQ(copies.colors.colours[2].present, 1);
  EXPECT_EQ(MatchingPreset(copies.colors.colours), kWorkstation);

  // Flipping the lowest bit of one entry is enough to lose the match.
  copies.colors.colours[9].colour ^= 1;
  EXPECT_EQ(MatchingPreset(copies.colors.colours), kCustom);
  // Applying the custom preset must leave the table alone, so the colours are kept here for
  // comparison.
  DisplayColour before[32];
  std::copy(std::begin(copies.colors.colours), std::end(copies.colors.colours), before);
  ApplyPreset(copies.colors.colours, kCustom);
  for (int n = 0; n < 32; ++n) EXPECT_EQ(copies.colors.colours[n].colour, before[n].colour) << n;
  EXPECT_EQ(MatchingPreset(copies.colors.colours), kCustom);
  EXPECT_STREQ(ColorPresets()[kWorkstation].text, "70's Workstation");
}

TEST(EnvironmentCopiesTest, SwatchesFollowTheUsedItemsInRowOrder) {
  DisplayColour table[32] = {};
  ApplyColorScheme(table, 2);
  EXPECT_EQ(ColorItems().size(), 22u);
  EXPECT_EQ(SwatchColours(table).size(), 22u);
  // An unused entry gets no swatch and the later ones move up: index 2 showed entry 5 before and
  // now shows entry 6, while index 1 stays at entry 4.
  table[5].present = 0;  // "Grid dots color", row 2
  const std::vector<uint32_t> colours = SwatchColours(table);
  ASSERT_EQ(colours.size(), 21u);
  EXPECT_EQ(colours[1], table[4].colour);
  EXPECT_EQ(colours[2], table[6].colour);

  const auto pixels = SwatchPixels(0x0000FF);
  const auto at = [&pixels](int x, int y) { return pixels[y * kSwatchSize + x]; };
  // From the edge inwards: coordinate 0 or 11 lies on a white ring, 1 or 10 on a grey one, and 2
  // to 9 hold the colour itself.
  const struct {
    int x, y;
    uint32_t colour;
  } cases[] = {{0, 0, 0xFFFFFF}, {11, 5, 0xFFFFFF}, {5, 11, 0xFFFFFF}, {1, 1, 0x5C5C5C}, {10, 10, 0x5C5C5C},
               {1, 6, 0x5C5C5C}, {6, 10, 0x5C5C5C}, {2, 2, 0x0000FF},  {9, 9, 0x0000FF}, {5, 5, 0x0000FF}};
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(EnvironmentCopiesTest, SizesAndMarginsAreClampedOnSave) {
  // Sizes are held within 400 to 20000 and lose their fraction, so 1234.9 gives 1234 and 19999.5
  // gives 19999. The limits must apply before the value is narrowed, as 1e9 does not fit an
  // int16_t.
  const struct {
    double spins[4];  // current X, current Y, new X, new Y
    int16_t expected[4];
  } cases[] = {
      {{300, 500, 300, 25000}, {400, 500, 400, 20000}},
      {{25000.9, 399.99, 400, 20000}, {20000, 400, 400, 20000}},
      {{1234.9, 20000, 19999.5, 401}, {1234, 20000, 19999, 401}},
      {{-5, 1e9, -1e9, 8000}, {400, 20000, 400, 8000}},
  };
  for (const auto& c : cases) {
    int16_t setup[kSheetSetupCount] = {400, 400, 20000, 20000, 0, 0, 0, 0};
    SaveSheetSizes(setup, c.spins);
    // Relies on current X, current Y, new X and new Y being neighbours in the setup array, in the
    // order of the spins.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(setup[kSheetCurrentX + i], c.expected[i]) << c.spins[i];
    EXPECT_EQ(setup[kSheetInUseX], 400);
  }
  // Millimetres times 100, held within 0 to 4000: 12.5 gives 1250, while 41 would give 4100 and is
  // cut to 4000.
  const struct {
    double millimetres;
    int16_t hundredths;
  } margins[] = {{12.5, 1250}, {41, 4000}, {40, 4000}, {0, 0}, {-1, 0}, {0.05, 5}, {12.0, 1200}};
  for (const auto& m : margins) EXPECT_EQ(MarginFromMillimetres(m.millimetres), m.hundredths) << m.millimetres;
}

}  // namespace
