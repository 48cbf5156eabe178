/*
 * Finds a literal pool word by name or key through a linearly probed hash table, and appends name
 * texts to one string. A lookup that misses claims a free slot for position pool.size(), so the
 * caller must append that word next, with its name or key set, for later lookups to match it.
 * Entries refer to their texts by offset, which is why clearing the table leaves the string alone.
 */
#include "fbdc/codegen/PoolNames.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "fbdc/SpreadHash.h"

// A power of two lets a mask wrap the slot index, and exceeding twice the limit leaves a free slot
// to end each probe: limit 100 gives 201, rounded up to 256.
PoolNames::PoolNames(std::size_t limit) : limit_(limit), slots_(std::bit_ceil(2 * limit + 1)) { used_.reserve(limit); }

namespace {

uint64_t Mixed(uint64_t hash) { return hash ^ hash >> 29; }

// The name hashed eight bytes at a time, its last bytes (when it has eight at least) as
// the word that ends it, else one by one: a pool's names are labels of a few words.
uint64_t NameHash(std::string_view name) {
  const auto word = [&name](std::size_t at) {
    uint64_t bytes;
    std::memcpy(&bytes, name.data() + at, sizeof bytes);
    return bytes;
  };
  uint64_t hash = name.size();
  std::size_t at = 0;
  for (; at + sizeof(uint64_t) <= name.size(); at += sizeof(uint64_t)) hash = (hash ^ word(at)) * kSpreadMultiplier;
  // The last word may overlap bytes already hashed: for 11 bytes it starts at 3. Names under eight
  // bytes skip this, as the subtraction would wrap.
  if (at != name.size() && at != 0) return Mixed((hash ^ word(name.size() - sizeof(uint64_t))) * kSpreadMultiplier);
  for (; at < name.size(); ++at) hash = (hash ^ static_cast<unsigned char>(name[at])) * kSpreadMultiplier;
  return Mixed(hash);
}

}  // namespace

template <class Same>
std::ptrdiff_t PoolNames::Probe(std::size_t slot, std::span<const PoolEntry> pool, const Same& same) {
  for (; slots_[slot] != 0; slot = Next(slot)) {
    const std::size_t position = slots_[slot] - 1;
    // A remembered position may have no word yet, so it is checked before the pool is read.
    if (position < pool.size() && same(pool[position])) return static_cast<std::ptrdiff_t>(position);
  }
  Remember(slot, pool.size());
  return -1;
}

std::ptrdiff_t PoolNames::FindOrAdd(std::string_view name, std::span<const PoolEntry> pool) {
  return Probe(First(NameHash(name)), pool,
               [this, name](const PoolEntry& word) { return Text(word.nameAt, word.nameSize) == name; });
}

std::ptrdiff_t PoolNames::FindOrAddKey(uint64_t key, std::span<const PoolEntry> pool) {
  return Probe(First(Mixed(key * kSpreadMultiplier)), pool, [key](const PoolEntry& word) { return word.key == key; });
}

void PoolNames::Keep(std::string_view name, PoolEntry& entry) {
  entry.nameAt = 0;
  entry.nameSize = 0;
  if (name.empty()) return;
  const std::size_t at = texts_.size();
  if (at > std::numeric_limits<uint32_t>::max() - name.size() - 1) throw std::bad_alloc();
  texts_.append(name).push_back('\0');
  entry.nameAt = static_cast<uint32_t>(at);
  entry.nameSize = static_cast<uint32_t>(name.size());
}

void PoolNames::Remember(std::size_t slot, std::size_t position) {
  // Past the limit a name is not stored, so looking it up again misses again. The position bound
  // keeps position + 1 from wrapping to 0, the free mark.
  if (used_.size() >= limit_ || position >= std::numeric_limits<uint32_t>::max()) return;
  slots_[slot] = static_cast<uint32_t>(position + 1);
  used_.push_back(static_cast<uint32_t>(slot));
}

void PoolNames::Clear() {
  for (const uint32_t slot : used_) slots_[slot] = 0;
  used_.clear();
}

void PoolNames::Reset() {
  Clear();
  texts_.clear();
}
