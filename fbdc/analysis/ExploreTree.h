// Phase 1 of a tree session: the network is walked backwards from a ground
// terminal through component inputs. Every node entered gets its links polarised
// (which carry power into it), bidirectional components are made one-way for the
// walk, a SUM block is placed where several outputs drive one node (a node whose
// type no runtime sum adds is refused), and components
// that start trees of their own (STATED-TREE) or end lost ones (LOST-TREE) are
// marked. The counters tell the caller whether the tree is sourced at all.
#pragma once

#include <array>
#include <cstdint>

#include "qzlang/MessageCodes.h"

// The counters of one exploration (a node's, a link's or the whole tree's).
enum TreeCounter : uint8_t {
  kCountEntry = 0,
  kCountNowhere = 1,
  kCountGrounded = 2,
  kCountSourced = 3,
  kCountState = 4,
  kCountSums = 5,
  kCountDirectGround = 6,
  kCountNothingToDrive = 8,
  kCountNoSources = 9,
  kCountOneToOne = 10,
  kCountSumDriven = 11,
  kCountStateDriven = 14,
  kCountPopulation = 15,
};
using TreeInfo = std::array<uint8_t, 16>;

// Resets the exploration depth; the driver calls it at the start of every session.
void ResetExploreDepth();
// Explores node `node` entered through link `entryLink`, reporting into `parent`
// (cleared first with `banner`). Components met get the state-tree group `group`. A
// node the ground's exploration has ended already (branches that leave one output and
// join again reach it once each) reports what was found there and is not explored again.
void ExploreTree(uint16_t node, uint8_t entryLink, TreeInfo& parent, bool banner, int16_t session, uint16_t group);
// A SUM of `type` in front of `node`: each driver moves to a node of its own with one
// SUM input, the SUM's output drives `node`. 0 or the failing step's status.
uint16_t AddSumBlock(int16_t session, const uint16_t drivers[], uint8_t count, uint16_t node, uint16_t type);
// Marks the components that end the lost tree behind link `link` of `node`.
void LostTreeTracking(uint16_t node, uint8_t link);
