// Phase 3 of a tree session: where the powered output that drives a node and an
// input that reads it have different IEC types, a CAST block converts between them.
#pragma once

#include <cstdint>

// Every mismatched input of every node of the session gets its CAST; always 0. A
// caller that knows none is wanted (ReadWriteSplit tells) says so in `mayBeWanted`.
uint16_t PlaceCastBlocks(int16_t session, bool mayBeWanted = true);
// A CAST from `source` to `target`: its input joins `node`, its output takes over
// the plug on a free node. 0 or the failing step's status.
uint16_t InsertCastBlock(int16_t session, uint16_t plug, uint16_t node, uint16_t source, uint16_t target);
