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

TEST(PoolNamesTest, FindsTheWordsItWasToldOf) {
  const std::vector<PoolEntry> pool = Pool({"__timer_q", "a_rather_long_symbol_name_beyond_any_small_text", "x"});
  PoolNames names(8);
  EXPECT_EQ(names.Find("x", pool), -1);
  for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_TRUE(names.Add(pool[i].name, i));
  for (std::size_t i = 0; i < pool.size(); ++i)
    EXPECT_EQ(names.Find(pool[i].name, pool), static_cast<std::ptrdiff_t>(i));
  EXPECT_EQ(names.Find("__timer", pool), -1);
  EXPECT_EQ(names.Find("", pool), -1);
}

TEST(PoolNamesTest, ForgetsEverythingAtAClearAndTakesNamesAgain) {
  const std::vector<PoolEntry> pool = Pool({"a", "b"});
  PoolNames names(4);
  ASSERT_TRUE(names.Add("a", 0));
  ASSERT_TRUE(names.Add("b", 1));
  names.Clear();
  EXPECT_EQ(names.Find("a", pool), -1);
  EXPECT_EQ(names.Find("b", pool), -1);
  ASSERT_TRUE(names.Add("b", 0));
  EXPECT_EQ(names.Find("b", Pool({"b"})), 0);
}

TEST(PoolNamesTest, RemembersNoMoreThanItsLimit) {
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back("name" + std::to_string(i));
  const std::vector<PoolEntry> pool = Pool(texts);
  PoolNames names(30);
  for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(names.Add(pool[i].name, i), i < 30);
  for (std::size_t i = 0; i < pool.size(); ++i)
    EXPECT_EQ(names.Find(pool[i].name, pool), i < 30 ? static_cast<std::ptrdiff_t>(i) : -1);
}

TEST(PoolNamesTest, AskedOfAShorterPoolItFindsNothingBeyondIt) {
  PoolNames names(4);
  ASSERT_TRUE(names.Add("gone", 3));
  EXPECT_EQ(names.Find("gone", Pool({"a"})), -1);
}

}  // namespace
