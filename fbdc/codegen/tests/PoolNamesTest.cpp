#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbdc/codegen/PoolNames.h"

namespace {

std::vector<PoolEntry> Pool(const std::vector<std::string>& names) {
  std::vector<PoolEntry> pool(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) pool[i].name = names[i];
  return pool;
}

// Asks for `name` as the pool does: a word not found is added behind the others.
std::ptrdiff_t Take(PoolNames& names, std::vector<PoolEntry>& pool, const std::string& name) {
  const std::ptrdiff_t known = names.FindOrAdd(name, pool);
  if (known < 0) pool.emplace_back().name = name;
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
  EXPECT_EQ(names.FindOrAdd("a", Pool({"a", "b"})), -1);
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
  ASSERT_EQ(names.FindOrAdd("gone", Pool({"a", "b", "c"})), -1);  // remembered at position 3
  EXPECT_EQ(names.FindOrAdd("gone", Pool({"a"})), -1);
}

}  // namespace
