// The family of a tree session: every component reached backwards from the
// session's terminal, and the ground terminals among them, each of which is then
// explored in turn. After each ground the family's visit counters are cleared and
// its bidirectional components are made undirected again.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::size_t kMaxGrounds = 10;
inline constexpr std::size_t kMaxFamily = 200;
inline constexpr uint8_t kMaxWalkDepth = 64;
// A link visited by a family walk.
inline constexpr uint16_t kLinkFamilyVisited = 0x0800;

// Empties the ground and family lists.
// The family walk of a compilation: its ground terminals and members, and its depth.
struct FamilyState {
  std::vector<uint16_t> grounds;
  std::vector<uint16_t> members;
  uint8_t depth = 0;
};

void ResetFamily();
// Lists the terminal and walks its family from the terminal's node and link;
// false when the walk gave up (2099 or 707 pushed).
bool FamilyGrouping(uint8_t family, uint16_t terminal, uint16_t node, uint16_t link);
// false after 707 when the list is full.
bool AddGroundTerminal(uint8_t family, uint16_t component);
bool AddFamilyMember(uint8_t family, uint16_t component);
bool FamilyWalk(uint8_t family, uint16_t node, uint16_t entryLink);
void ListGroundTerminals(uint8_t family);
const std::vector<uint16_t>& GetGroundTerminals();
const std::vector<uint16_t>& GetFamilyMembers();
// Clears the visit counters of the family, and gives the first two plugs of every
// bidirectional member the working direction 'B'.
void FamilyEndProcessing();
