// The text replies of the ASCII family that the download prologue waits for: the
// quiet-time drain and the result line "[n],L=OK" of a star command.
#pragma once

#include <cstdint>

namespace plclink {

class Channels;

// Discards incoming bytes until none has come for `quietMs` (or none at all within
// `firstMs`). Counts with slot 0.
void DrainUntilQuiet(Channels& channels, int channel, uint32_t firstMs, uint32_t quietMs);

// 1 when a result line "[digits],<letter>=OK..." ended by a carriage return arrived,
// else 0. Tabs, line feeds and carriage returns are not stored; a line that breaks
// the shape, or a 63rd stored character, fails at once. A line of the right shape
// whose text is not OK keeps the wait going until its time-out, and no later line is
// accepted (the stored text is kept). `letter` receives the line's letter.
int WaitForResultLine(Channels& channels, int channel, char* letter, uint32_t firstMs, uint32_t nextMs);

}  // namespace plclink
