// The names of the current literal pool's words, so that a second load of a name
// takes the word the first one made. An open-addressed table of positions in the
// pool: a name is found by comparing it with the pool word's own name, so it is
// neither copied nor given a node of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fbdc/codegen/PcodeRecord.h"

class PoolNames {
 public:
  // Room for `limit` names; the table stays at most half full.
  explicit PoolNames(std::size_t limit);

  // The position in `pool` of the word that names `name`. When no word does, -1, and
  // `name` is remembered as the name of the word the caller adds next, at pool.size()
  // (nothing is remembered once `limit` names are): the name is hashed once.
  std::ptrdiff_t FindOrAdd(std::string_view name, std::span<const PoolEntry> pool);
  // Forgets every name (the pool's words went).
  void Clear();

 private:
  std::size_t First(std::string_view name) const;
  std::size_t Next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
  void Remember(std::size_t slot, std::size_t position);

  std::size_t limit_;
  std::vector<uint32_t> slots_;  // a position plus one; 0 is a free slot
  std::vector<uint32_t> used_;   // the slots taken, so a clear visits only them
};
