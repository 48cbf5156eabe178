// Ladder sheets as netlists for the compiler's tests and the end-to-end runs, each
// with what its coils do: contacts on %IX0.k (word 0), coils on %QX80.k (word 80),
// the probe's result assigned to %MW100 (word 100).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr uint32_t kLadderInputWord = 0;
inline constexpr uint32_t kLadderCoilWord = 80;
inline constexpr uint32_t kLadderProbeWord = 100;

struct LadderNetlist {
  const char* name;  // also the name of its golden sheet file
  std::string blocks;
  // Per cycle the input word set before it and the output word expected after it.
  std::vector<std::pair<uint16_t, uint16_t>> truth;
  uint32_t outputWord = kLadderCoilWord;
};

// A coil on the rail, a contact into a coil, series and parallel contacts, a
// normally closed contact, set and reset coils, a net break, an r_trig block and the
// probe block.
std::vector<LadderNetlist> LadderNetlists();
