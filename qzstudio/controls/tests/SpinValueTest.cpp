/*
 * Exercises SpinValue, which ties a whole-number position, as an up-down control uses it, to a
 * real value within a range. SetRange takes maximum, minimum and step in that order and derives
 * the position limits and the scale. Step moves the position, and the value follows it for reading
 * and formatting.
 */
#include <gtest/gtest.h>

#include "qzstudio/controls/SpinValue.h"

namespace {

TEST(SpinValue, RangesGivePositionsAndScale) {
  // A range that starts at 0 counts its positions from 0: 40 / 0.1 = 400. The other ranges are
  // centred on their middle: 400 to 20000 by 10 has 1960 steps, so positions run from -980 to 980
  // with 10200 at 0.
  const struct {
    double maximum, minimum, step;
    int32_t minPosition, maxPosition;
    double scale;
  } cases[] = {
      {20000.0, 400.0, 10.0, -980, 980, 10.0},
      {40.0, 0.0, 0.1, 0, 400, 0.1},
      {100.0, 0.0, 1.0, 0, 100, 1.0},
      {5.0, -5.0, 0.5, -10, 10, 0.5},
  };
  for (const auto& c : cases) {
    SpinValue spin;
    EXPECT_EQ(spin.SetRange(c.maximum, c.minimum, c.step), 1);
    EXPECT_EQ(spin.GetMinPosition(), c.minPosition) << c.maximum;
    EXPECT_EQ(spin.GetMaxPosition(), c.maxPosition) << c.maximum;
    EXPECT_NEAR(spin.GetScale(), c.scale, 1e-12);
    spin.SetValue(c.minimum);
    EXPECT_EQ(spin.GetPosition(), c.minPosition);
    spin.Step(c.maxPosition - c.minPosition);
    EXPECT_EQ(spin.GetPosition(), c.maxPosition);
    EXPECT_DOUBLE_EQ(spin.GetValue(), c.maximum);
    spin.Step(5);  // beyond the last position
    EXPECT_EQ(spin.GetPosition(), c.maxPosition);
    EXPECT_DOUBLE_EQ(spin.GetValue(), c.maximum);
  }
}

// Without SetDecimals the format has three decimals. Ten steps of 0.1 are counted as position 10.
TEST(SpinValue, StepsShowTheirDecimals) {
  SpinValue defaults;
  defaults.Step(1);
  EXPECT_EQ(defaults.FormatValue(defaults.DefaultFormat()), "1.000");
  SpinValue tenths;
  tenths.SetRange(40.0, 0.0, 0.1);
  tenths.SetDecimals(2);
  for (int i = 0; i < 10; ++i) tenths.Step(1);
  EXPECT_EQ(tenths.DefaultFormat(), "%.2f");
  EXPECT_EQ(tenths.FormatValue(tenths.DefaultFormat()), "1.00");
  EXPECT_EQ(tenths.GetPosition(), 10);
}

TEST(SpinValue, SetValueClampsAndRefusedRangesChangeNothing) {
  SpinValue spin;
  // The return value and the stored value differ here: 150 is returned, while GetValue is held at
  // the maximum of 100.
  EXPECT_EQ(spin.SetValue(150.0), 150);  // the up-down control takes the unclamped position
  EXPECT_DOUBLE_EQ(spin.GetValue(), 100.0);
  EXPECT_EQ(spin.FormatValue(spin.DefaultFormat()), "100.000");
  // The maximum comes first, so this range is upside down. It is refused with 0, and the largest
  // position stays 100.
  EXPECT_EQ(spin.SetRange(1.0, 2.0, 1.0), 0);
  EXPECT_EQ(spin.GetMaxPosition(), 100);
  EXPECT_EQ(spin.SetRange(100000.0, 0.0, 1.0), 0);  // 100000 positions
  EXPECT_EQ(spin.GetMaxPosition(), 100000);
  EXPECT_DOUBLE_EQ(spin.GetScale(), 1.0);
  EXPECT_EQ(spin.SetRange(70000.0, 10.0, 1.0), 0);  // 34995 on each side
  EXPECT_DOUBLE_EQ(spin.GetScale(), 1.0);
  spin.SetValueUnclamped(1e6);
  EXPECT_DOUBLE_EQ(spin.GetValue(), 1e6);
}

// Reads the longest number at the front and ignores the rest, so "12.5kg" is 12.5. The comma is no
// decimal point, which makes "2,5" 2. Text without a number gives 0 and no error, so it looks the
// same as a typed zero.
TEST(SpinValue, ParsesNumbersInTheCLocale) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1.5", 1.5}, {"  2,5", 2.0}, {"+3", 3.0},      {"-1e2", -100.0},
               {"abc", 0.0}, {"", 0.0},      {"12.5kg", 12.5}, {"+-4", 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SpinValue::ParseValue(c.text), c.value) << c.text;
}

}  // namespace
