// The rules of the PWM parameters page without a window: the frequency and steps
// choices, what a stored record shows, and the combination the board cannot run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pwm_parameters {

// The record the page edits: frequency in Hz and steps.
struct PwmRecord {
  int32_t frequency = 0;
  int32_t steps = 0;
};

using Choices = std::vector<std::pair<std::string, int32_t>>;
Choices FrequencyChoices();
Choices StepsChoices();

// The choices a stored record shows: 0 stands for 100 Hz and 64 steps.
PwmRecord Shown(const PwmRecord& stored);

inline constexpr const char* kUnsupportedText =
    "This combination of values is not supported,best default values will be set";
inline constexpr int32_t kFallbackSteps = 512;
// False when the frequency is below 1 KHz with fewer than 512 steps (no choice
// counts as 0).
bool Supported(int32_t frequency, int32_t steps);

}  // namespace pwm_parameters
