#include "fbdc/codegen/PoolNames.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>

PoolNames::PoolNames(std::size_t limit) : limit_(limit), slots_(std::bit_ceil(2 * limit + 1)) { used_.reserve(limit); }

namespace {

// Eight bytes of a name from `at`, as one number.
uint64_t Word(const char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

uint64_t Mix(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x9E3779B97F4A7C15u; }

}  // namespace

// The names are labels of a few words: they are hashed eight bytes at a time, the last
// eight overlapping the ones before when the size is no multiple of eight, and the bits
// stirred at the end so that every byte reaches the low bits the table takes.
std::size_t PoolNames::First(std::string_view name) const {
  const char* const text = name.data();
  const std::size_t size = name.size();
  uint64_t hash = size;
  if (size < sizeof(uint64_t)) {
    for (std::size_t at = 0; at < size; ++at) hash = Mix(hash, static_cast<unsigned char>(text[at]));
  } else {
    for (std::size_t at = 0; at + sizeof(uint64_t) < size; at += sizeof(uint64_t)) hash = Mix(hash, Word(text + at));
    hash = Mix(hash, Word(text + size - sizeof(uint64_t)));
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return static_cast<std::size_t>(hash) & (slots_.size() - 1);
}

std::ptrdiff_t PoolNames::FindOrAdd(std::string_view name, std::span<const PoolEntry> pool) {
  std::size_t slot = First(name);
  for (; slots_[slot] != 0; slot = Next(slot)) {
    const std::size_t position = slots_[slot] - 1;
    if (position < pool.size() && Text(pool[position].nameAt, pool[position].nameSize) == name) {
      return static_cast<std::ptrdiff_t>(position);
    }
  }
  Remember(slot, pool.size());
  return -1;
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
