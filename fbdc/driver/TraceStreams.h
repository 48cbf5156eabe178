// The trace files' streams as a compilation keeps them: the open files and what is
// gathered for them, handed with the room of their buffers to the next compilation;
// and the block where the lines of the running trace gather.
#pragma once

#include <cstdint>
#include <memory>

namespace trace {

struct Streams;
struct StreamsDeleter {
  void operator()(Streams* streams) const;
};
using StreamsHolder = std::unique_ptr<Streams, StreamsDeleter>;
StreamsHolder MakeStreams();

// Where the lines of the running trace gather: the next one is written from `end` on,
// up to `limit` at most, and a line that ends at `full` or past it has the block
// written out. `count` counts the lines. A line of fewer than `inLineDepths` depth
// levels is written in line; there are none while the running trace is closed, so
// that one test tells a line of a closed trace too.
struct LineBlock {
  char* end = nullptr;
  char* limit = nullptr;
  char* full = nullptr;
  uint32_t count = 0;
  uint32_t inLineDepths = 0;
};

}  // namespace trace
