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
// normally closed contact, set and reset coils, a net break (a contact feeding two
// coils), a contact feeding a coil and a second contact, an r_trig block, rungs whose
// branches leave a contact and join again (each with its blocks in both orders) and,
// last, the probe block.
std::vector<LadderNetlist> LadderNetlists();

// A generated sheet of rungs of four components each, about `components` in all: a
// power rail, a contact, then a normally closed contact or an r_trig block in turn,
// and a coil.
std::string LadderRungs(int components);
// One rung of `count` normally open contacts in series (on %IX0.0 to %IX0.15 in turn)
// into a coil on %QX81.0.
std::string SeriesContacts(int count);
// `count` rungs, each a power rail into a coil (on %QX80.0 to %QX80.15 in turn).
std::string CoilRungs(int count);

// An input block on node 1, `length` adders each reading its node twice and driving
// the next, and an output block on node length + 1.
std::string NetlistAdderChain(int length);
