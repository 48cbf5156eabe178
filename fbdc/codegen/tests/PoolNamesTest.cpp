#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbdc/codegen/PoolNames.h"

namespace {

// A pool of words named `texts`, their names kept by `names`.
std::vector<PoolEntry> Pool(PoolNames& names, const std::vector<std::string>& texts) {
  std::vector<PoolEntry> pool(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) names.Keep(texts[i], pool[i]);
  return pool;
}

// Asks for `name` as the pool does: a word not found is added behind the others.
std::ptrdiff_t Take(PoolNames& names, std::vector<PoolEntry>& pool, const std::string& name) {
  const std::ptrdiff_t known = names.FindOrAdd(name, pool);
  if (known < 0) names.Keep(name, pool.emplace_back());
  return known;
}

TEST(PoolNamesTest, FindsTheWordsOfNamesAskedBefore) {
  const std::vector<std::string> texts = {"__timer_q", "a_rather_long_symbol_name_beyond_any_small_text", "x"};
  std::vector<PoolEntry> pool;
  PoolNames names(8);
  for (const std::string& text : texts) EXPECT_EQ(Take(names, pool, text), -1) << text;
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Take(names, pool, texts[i]), static_cast<std::ptrdiff_t>(i));
  EXPECT_EQ(Take(names, pool, "__timer"), -1);
  EXPECT_EQ(Take(names, pool, ""), -1);
  EXPECT_EQ(pool.size(), 5u);
}

TEST(PoolNamesTest, ForgetsEverythingAtAClearAndTakesNamesAgain) {
  std::vector<PoolEntry> pool;
  PoolNames names(4);
  ASSERT_EQ(Take(names, pool, "a"), -1);
  ASSERT_EQ(Take(names, pool, "b"), -1);
  names.Clear();
  EXPECT_EQ(names.FindOrAdd("a", Pool(names, {"a", "b"})), -1);
  names.Clear();
  pool.clear();
  EXPECT_EQ(Take(names, pool, "b"), -1);
  EXPECT_EQ(Take(names, pool, "b"), 0);
}

TEST(PoolNamesTest, RemembersNoMoreThanItsLimit) {
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back("name" + std::to_string(i));
  std::vector<PoolEntry> pool;
  PoolNames names(30);
  for (const std::string& text : texts) ASSERT_EQ(Take(names, pool, text), -1);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(names.FindOrAdd(texts[i], pool), i < 30 ? static_cast<std::ptrdiff_t>(i) : -1);
}

TEST(PoolNamesTest, AskedOfAShorterPoolItFindsNothingBeyondIt) {
  PoolNames names(4);
  ASSERT_EQ(names.FindOrAdd("gone", Pool(names, {"a", "b", "c"})), -1);  // remembered at position 3
  EXPECT_EQ(names.FindOrAdd("gone", Pool(names, {"a"})), -1);
}

// The texts of a pool's words outlive the pool (their records print them later) and
// each ends at a NUL character, so a name holding one prints as far as it; Reset drops
// them all and the next texts start from the beginning again.
TEST(PoolNamesTest, KeepsEveryWordsTextUntilReset) {
  const std::vector<std::string> texts = {"__sym_a", std::string("b\0c", 3), "", "a_name_longer_than_any_small_text"};
  PoolNames names(8);
  for (int round = 0; round < 2; ++round) {
    std::vector<PoolEntry> pool = Pool(names, texts);
    names.Clear();
    EXPECT_EQ(names.FindOrAdd("__sym_a", Pool(names, {"x"})), -1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string_view text = names.Text(pool[i].nameAt, pool[i].nameSize);
      EXPECT_EQ(text, texts[i]) << i;
      if (!text.empty()) {
        EXPECT_EQ(text.data()[text.size()], '\0') << i;
      }
    }
    EXPECT_EQ(pool[2].nameSize, 0u) << "an empty name takes no room";
    EXPECT_EQ(std::string_view(names.Text(pool[1].nameAt, pool[1].nameSize).data()), "b");
    names.Reset();
    EXPECT_EQ(Pool(names, {"z"})[0].nameAt, 0u);
    names.Reset();
  }
}

// Names of every size around the eight bytes hashed at a time, alike but for one byte
// (the first, one in the middle or the last), each find their own word.
TEST(PoolNamesTest, NamesAlikeButForOneByteFindTheirOwnWords) {
  std::vector<std::string> texts;
  for (std::size_t size = 1; size <= 40; ++size) {
    for (const std::size_t changed : {std::size_t{0}, size / 2, size - 1}) {
      for (const char c : {'a', 'b'}) {
        std::string text(size, 'x');
        text[changed] = c;
        texts.push_back(text);
      }
    }
  }
  std::vector<PoolEntry> pool;
  PoolNames names(texts.size());
  std::vector<std::ptrdiff_t> first(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::ptrdiff_t known = Take(names, pool, texts[i]);
    first[i] = known >= 0 ? known : static_cast<std::ptrdiff_t>(pool.size() - 1);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::ptrdiff_t found = names.FindOrAdd(texts[i], pool);
    ASSERT_GE(found, 0) << texts[i];
    EXPECT_EQ(found, first[i]) << texts[i];
    EXPECT_EQ(names.Text(pool[found].nameAt, pool[found].nameSize), texts[i]);
  }
}

// Keys alike but for one field (the kind, the sheet or the instance number, in the bits
// the printer gives them) each keep their own word, found again by the key alone while
// the pool lasts, even where their probes cross; a key remembered for a word the pool does
// not reach (a shorter pool) finds nothing, and a clear forgets them all.
TEST(PoolNamesTest, KeysAlikeButForOneFieldFindTheirOwnWords) {
  std::vector<uint64_t> keys;
  for (const uint64_t kind : {1, 2, 3, 255})
    for (const uint64_t sheet : {0, 1, 2, 0xFFFF})
      for (const uint64_t instance : {0, 1, 5, 0xFFFF}) keys.push_back(kind << 32 | sheet << 16 | instance);
  std::vector<PoolEntry> pool;
  PoolNames names(keys.size());
  for (const uint64_t key : keys) {
    ASSERT_EQ(names.FindOrAddKey(key, pool), -1) << key;
    pool.emplace_back().key = key;
  }
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(names.FindOrAddKey(keys[i], pool), static_cast<std::ptrdiff_t>(i)) << keys[i];
  EXPECT_EQ(names.FindOrAddKey(keys[0], std::span(pool).first(0)), -1);
  names.Clear();
  EXPECT_EQ(names.FindOrAddKey(keys[1], pool), -1) << "a clear forgets the keys";
}

// A key finds no word but its own: with one word remembered in a table of four slots, keys
// that differ from its key in one field only, many of them probing its slot, find nothing.
TEST(PoolNamesTest, AKeyFindsNoWordButItsOwn) {
  constexpr uint64_t kKind = uint64_t{1} << 32;
  constexpr uint64_t kSheet = 1 << 16;
  constexpr uint64_t kKept = kKind | 2 * kSheet | 5;
  PoolNames names(1);
  std::vector<PoolEntry> pool;
  ASSERT_EQ(names.FindOrAddKey(kKept, pool), -1);
  pool.emplace_back().key = kKept;
  ASSERT_EQ(names.FindOrAddKey(kKept, pool), 0);
  for (const uint64_t field : {kKind, kSheet, uint64_t{1}}) {
    for (uint64_t n = 1; n < 64; ++n) {
      const uint64_t key = kKept + n * field;
      EXPECT_EQ(names.FindOrAddKey(key, pool), -1) << key;
    }
  }
}

}  // namespace
