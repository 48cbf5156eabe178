/*
 * Lists the PWM choices, fills in values for a record not yet set, and tells which combinations
 * are allowed.
 */
#include "qzstudio/dialogs/dpagedconfiguration/PwmParameters.h"

namespace pwm_parameters {

Choices FrequencyChoices() {
  return {{"100 Hz", 100},   {"1 KHz", 1000},   {"10 KHz", 10000},
          {"25 KHz", 25000}, {"50 KHz", 50000}, {"100 KHz", 100000}};
}

Choices StepsChoices() {
  Choices choices;
  for (int32_t steps : {64, 128, 256, 512, 1024}) choices.emplace_back(std::to_string(steps) + " Steps", steps);
  return choices;
}

PwmRecord Shown(const PwmRecord& stored) {
  // Each field is replaced on its own, so a stored 0 and 256 show as 100 and 256.
  return {stored.frequency == 0 ? 100 : stored.frequency, stored.steps == 0 ? 64 : stored.steps};
}

// The step minimum applies only below 1000 Hz; 1000 itself takes any step count.
bool Supported(int32_t frequency, int32_t steps) { return !(frequency < 1000 && steps < kFallbackSteps); }

}  // namespace pwm_parameters
