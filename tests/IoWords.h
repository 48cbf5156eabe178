// The words the end-to-end fixtures wire: contacts on %IX0.k, coils on %QX80.k.
#pragma once

#include <cstdint>

inline constexpr uint32_t kInputs = 0;    // %IX0.k
inline constexpr uint32_t kOutputs = 80;  // %QX80.k
