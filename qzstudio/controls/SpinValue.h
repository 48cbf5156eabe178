// The value of a spin control: a double stepped between a minimum and a maximum in
// fixed steps. The control's integer position only counts steps; positions map to
// values through a scale and an origin. Numbers are written and read in the C
// locale, whatever the user's locale is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SpinValue {
 public:
  static constexpr int32_t kPositionLimit = 32767;

  // 0 (nothing changed) when maximum < minimum; 0 with the range and positions
  // stored but scale and origin kept when more than 32767 positions lie on a side of
  // 0; else 1.
  int SetRange(double maximum, double minimum, double step);
  void SetDecimals(int decimals);
  int GetDecimals() const { return decimals_; }

  // Value clamped to the range; the position follows it. Answers the position of
  // the unclamped value (the one the up-down control takes).
  int32_t SetValue(double value);
  // Value as given (no clamping), position following it.
  void SetValueUnclamped(double value);
  double GetValue() const { return value_; }
  bool IsInRange(double value) const { return value >= minimum_ && value <= maximum_; }

  // One step of `delta` positions, limited to the position range; answers the new position.
  int16_t Step(int32_t delta);

  int32_t ValueToPos(double value) const;
  int16_t GetPosition() const { return position_; }
  int32_t GetMaxPosition() const { return maxPosition_; }
  int32_t GetMinPosition() const { return minPosition_; }
  double GetScale() const { return scale_; }
  double GetOrigin() const { return origin_; }

  // "%.<decimals>f", and the value formatted with a printf format.
  std::string DefaultFormat() const;
  std::string FormatValue(std::string_view format) const;
  // Leading blanks, a sign and the longest number the text starts with; 0.0 when
  // it starts with none (as atof in the C locale).
  static double ParseValue(std::string_view text);

 private:
  double RoundAway(double value) const { return value > 0 ? value + epsilon_ : value - epsilon_; }
  void RecalcEpsilon();

  double value_ = 0.0;
  double step_ = 1.0;
  double maximum_ = 100.0;
  double minimum_ = 0.0;
  int32_t maxPosition_ = 100;
  int32_t minPosition_ = 0;
  double scale_ = 1.0;
  double origin_ = 0.0;
  double epsilon_ = 0.0001;
  int16_t position_ = 0;
  int decimals_ = 3;
};
