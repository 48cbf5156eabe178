/*
 * Converts between a spin control's double and its integer position through the scale and origin
 * that SetRange computes. The setters derive the position from the value, whereas Step derives the
 * value from the position. Both directions are nudged by an epsilon that follows the number of
 * decimals.
 */
#include "qzstudio/controls/SpinValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Format.h"

int SpinValue::SetRange(double maximum, double minimum, double step) {
  if (maximum < minimum) return 0;
  maximum_ = maximum;
  minimum_ = minimum;
  step_ = step;
  const double n = std::ceil((maximum - minimum) / step);
  if (minimum == 0.0) {
    maxPosition_ = static_cast<int32_t>(n);
    minPosition_ = 0;
  } else {
    maxPosition_ = static_cast<int32_t>(n / 2);
    minPosition_ = static_cast<int32_t>(-n / 2);
  }
  if (maxPosition_ > kPositionLimit || minPosition_ < -kPositionLimit) return 0;
  const int32_t span = maxPosition_ - minPosition_;
  scale_ = span != 0 ? (maximum - minimum) / span : 1.0;
  // From -10 to 10 in steps of 0.5, n is 40, positions run from -20 to 20, the scale is 0.5 and
  // the origin 0.
  origin_ = minimum - minPosition_ * scale_;
  RecalcEpsilon();
  return 1;
}

void SpinValue::SetDecimals(int decimals) {
  decimals_ = decimals;
  RecalcEpsilon();
}

void SpinValue::RecalcEpsilon() { epsilon_ = decimals_ > 0 ? 1.0 / std::pow(10.0, decimals_ + 1) : 0.0; }

int32_t SpinValue::SetValue(double value) {
  value_ = std::clamp(value, minimum_, maximum_);
  position_ = static_cast<int16_t>(ValueToPos(value_));
  return ValueToPos(value);
}

void SpinValue::SetValueUnclamped(double value) {
  value_ = value;
  position_ = static_cast<int16_t>(ValueToPos(value_));
}

int16_t SpinValue::Step(int32_t delta) {
  const int32_t position = std::clamp(position_ + delta, minPosition_, maxPosition_);
  // The nudge stays below the last shown decimal, but at the top position it would pass the
  // maximum, hence the second clamp.
  value_ = std::clamp(RoundAway(position * scale_ + origin_), minimum_, maximum_);
  position_ = static_cast<int16_t>(position);
  return position_;
}

int32_t SpinValue::ValueToPos(double value) const {
  // 0.3 / 0.1 comes out just under 3 and would truncate to 2 without the nudge. Clamping comes
  // before the cast, as converting an out-of-range double is undefined.
  const double position = std::trunc(RoundAway((value - origin_) / scale_));
  return static_cast<int32_t>(std::clamp(position, -2147483648.0, 2147483647.0));
}

std::string SpinValue::DefaultFormat() const { return platform::Format("%%.%df", decimals_); }

std::string SpinValue::FormatValue(std::string_view format) const { return platform::Format(format, value_); }

double SpinValue::ParseValue(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string_view::npos) return 0.0;
  text.remove_prefix(start);
  // from_chars accepts a minus but no plus, so the plus is dropped here; "+-5" is refused, or it
  // would read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return 0.0;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0.0;
}
