// The names of a compilation's named literal pool words, and those of the current pool
// found again, so that a second load of a name takes the word the first one made.
//
// A word's name is kept here, not by the word: the texts lie one after another, each
// followed by a NUL character (so that one prints as far as its first NUL, as a C text
// does), until the compilation's records go (Reset). The current pool's names are found
// through an open-addressed table of positions in the pool: a name is compared with the
// text of the pool word there, so it is neither copied again nor given a node of its own.
// A word may be found by a number that stands for its name instead (its key), compared
// with the key the word keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fbdc/codegen/PcodeRecord.h"

class PoolNames {
 public:
  // Room for `limit` names of one pool; the table stays at most half full.
  explicit PoolNames(std::size_t limit);

  // The position in `pool` of the word that names `name`. When no word does, -1, and
  // `name` is remembered as the name of the word the caller adds next, at pool.size()
  // (nothing is remembered once `limit` names are): the name is hashed once.
  std::ptrdiff_t FindOrAdd(std::string_view name, std::span<const PoolEntry> pool);
  // The same for a word found by a number that stands for its name (`key`, not 0, kept by
  // the word the caller adds): the name need not be laid out to be found.
  std::ptrdiff_t FindOrAddKey(uint64_t key, std::span<const PoolEntry> pool);
  // Keeps `name` as the name of `entry` (an empty name takes no room); throws
  // std::bad_alloc when memory runs out.
  void Keep(std::string_view name, PoolEntry& entry);
  // The name of a word: `size` bytes from `at`, followed by a NUL character.
  std::string_view Text(uint32_t at, uint32_t size) const { return std::string_view(texts_).substr(at, size); }
  // Forgets every name of the pool (its words went); their texts stay.
  void Clear();
  // Forgets every name and drops every text (the records that printed them went).
  void Reset();

 private:
  std::size_t First(uint64_t hash) const { return static_cast<std::size_t>(hash) & (slots_.size() - 1); }
  // The position of the word in `pool` that `same` accepts, probed from `slot`; else -1,
  // the free slot met remembered for a word at pool.size().
  template <class Same>
  std::ptrdiff_t Probe(std::size_t slot, std::span<const PoolEntry> pool, const Same& same);
  std::size_t Next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
  void Remember(std::size_t slot, std::size_t position);

  std::size_t limit_;
  std::vector<uint32_t> slots_;  // a position plus one; 0 is a free slot
  std::vector<uint32_t> used_;   // the slots taken, so a clear visits only them
  std::string texts_;            // the names kept, each followed by a NUL character
};
