// The sheet of one on-delay timer of T#2S that the timing tests and their benchmarks
// run on the simulated controller's link program: %QX80.0 = TON(%IX0.0, T#2S).Q.
#pragma once

#include <chrono>

#include "data/SampleSheets.h"

inline constexpr std::chrono::milliseconds kOnDelayPreset{2000};

inline const SampleSheet& OnDelaySheet() {
  static const SampleSheet sheet = {"Main",
                                    {{"INPUT", "%IX0.0", 0, 32},       // 0
                                     {"TON", "T1", 120, 32},           // 1
                                     {"IDENT32", "T#2S", 48, 56},      // 2
                                     {"OUTPUT", "%QX80.0", 280, 32}},  // 3
                                    {{0, "OUT", 1, "IN", 0}, {2, "OUT", 1, "PT", 104}, {1, "Q", 3, "IN", 0}}};
  return sheet;
}
