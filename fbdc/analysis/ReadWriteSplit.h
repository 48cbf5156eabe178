// Phase 2 of a tree session: a node driven by one output and read by several
// inputs is cut. A WRITE block stores the driving output into a net-break variable
// and every input reads it through a READ block of its own, so that the code
// generator can evaluate the tree as nested expressions.
#pragma once

#include <cstdint>

// 0 when the phase ran through; 2006 when it stopped at a node whose type has no
// rank (REAL, DURATION32, ...) or when a cut could not be made. `castMayBeWanted`, when
// given, is false when the nodes as the phase leaves them want no CAST.
uint16_t ReadWriteSplit(int16_t session, bool* castMayBeWanted = nullptr);
// A READ block of `type` on a free node that takes over the input plug.
uint16_t InsertReadBlock(int16_t session, uint16_t plug, uint16_t type, uint16_t netBreak);
// A WRITE block of `type` whose input reads the node.
uint16_t InsertWriteBlock(int16_t session, uint16_t node, uint16_t type, uint16_t netBreak);
