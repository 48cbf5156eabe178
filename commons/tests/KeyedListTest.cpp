// The keyed lists of the compilers and the text hash they share with HashTable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/archive/HashTable.h"
#include "commons/archive/KeyedList.h"
#include "commons/archive/TextHash.h"

namespace {

struct Item {
  int payload = 0;
};

TEST(TextHash, SumsSignedBytesAndDoublesEveryFourth) {
  struct Case {
    const char* text;
    uint16_t hash;
  };
  const Case cases[] = {{"A", 130}, {"AB", 196}, {"ABCDE", 800}, {"\x80", 65280}, {"", 0}};
  HashTable table;
  ASSERT_EQ(table.Create(1000), 1000);
  HashIndex index;
  ASSERT_EQ(index.Create(1000, 250), 1);
  for (const Case& c : cases) {
    EXPECT_EQ(TextHash(c.text), c.hash) << c.text;
    EXPECT_EQ(table.Hash(c.text), c.hash % 1000) << c.text;
    EXPECT_EQ(index.HashName(c.text), c.hash % 1000) << c.text;
  }
}

TEST(HashIndex, RefusesMoreThan32000Buckets) {
  HashIndex index;
  EXPECT_EQ(index.Create(32001, 0), 0);
  EXPECT_EQ(index.Create(32000, 0), 1);
  // Slot 32000 means "none": buckets and overflow together stay below it.
  EXPECT_EQ(index.Create(32000, 8000), 0);
}

TEST(KeyedList, AConstantNumberKeyFillsOnlyTheOverflowArea) {
  KeyedList<Item> list;
  ASSERT_EQ(list.Create(500), 1);
  for (int i = 1; i <= 126; ++i) ASSERT_NE(list.Add(("n" + std::to_string(i)).c_str(), 0), nullptr) << i;
  EXPECT_EQ(list.Add("n127", 0), nullptr);
  EXPECT_EQ(list.GetCount(), 126);
  // The refused item's name was indexed before its number failed: it finds nothing,
  // and later items still find their own records.
  EXPECT_EQ(list.FindText("n127"), nullptr);
  EXPECT_EQ(list.FindText("n126"), list.GetAt(125));
}

TEST(KeyedList, RunningKeysTimesSixteenLetOnlyTheTextIndexLimit) {
  KeyedList<Item> list;
  ASSERT_EQ(list.Create(500), 1);
  for (uint16_t i = 0; i < 150; ++i) {
    uint16_t index = 0;
    Item* item = list.Add(("blk" + std::to_string(i)).c_str(), uint32_t{i} * 16, &index);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(index, i);
    item->payload = i;
  }
  for (uint16_t i = 0; i < 150; ++i) {
    EXPECT_EQ(list.FindText(("blk" + std::to_string(i)).c_str())->payload, i);
    EXPECT_EQ(list.FindValue(uint32_t{i} * 16)->payload, i);
  }
  EXPECT_EQ(list.FindText("blk150"), nullptr);
  EXPECT_EQ(list.FindValue(150 * 16), nullptr);
}

TEST(KeyedList, EqualKeysFindTheFirstItem) {
  KeyedList<Item> list;
  ASSERT_EQ(list.Create(10), 1);
  list.Add("same", 1)->payload = 1;
  list.Add("same", 1)->payload = 2;
  EXPECT_EQ(list.FindText("same")->payload, 1);
  EXPECT_EQ(list.FindValue(1)->payload, 1);
  EXPECT_EQ(list.GetAt(1)->payload, 2);
}

TEST(KeyedList, EmptyKeepsTheCapacityAndClearUncreates) {
  KeyedList<Item> list;
  ASSERT_EQ(list.Create(10), 1);
  for (int i = 0; i < 10; ++i) ASSERT_NE(list.Add(nullptr, static_cast<uint32_t>(i * 16)), nullptr);
  EXPECT_EQ(list.Add(nullptr, 160), nullptr);  // full
  list.Empty();
  uint16_t index = 99;
  EXPECT_NE(list.Add("x", 0, &index), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.FindValue(16), nullptr);
  list.Clear();
  EXPECT_EQ(list.Add("y", 0), nullptr);
  EXPECT_EQ(list.FindText("x"), nullptr);
  EXPECT_EQ(list.Create(0), 0);
  ASSERT_EQ(list.Create(5), 1);
  EXPECT_NE(list.Add("y", 0), nullptr);
}

// Items are handed out as pointers the callers keep: filling the list to its capacity
// moves none of them, and after Empty the items made anew start fresh (default) at
// index 0, over and over.
TEST(KeyedList, ItemsStayInPlaceAndStartFreshAfterEmpty) {
  constexpr uint16_t kCapacity = 300;
  KeyedList<Item> list;
  ASSERT_EQ(list.Create(kCapacity), 1);
  for (int round = 0; round < 3; ++round) {
    std::vector<Item*> made;
    for (uint16_t i = 0; i < kCapacity; ++i) {
      Item* item = list.Add(nullptr, uint32_t{i} * 16);
      ASSERT_NE(item, nullptr) << round << " " << i;
      EXPECT_EQ(item->payload, 0) << "a new item is a default one";
      item->payload = round * 1000 + i;
      made.push_back(item);
    }
    EXPECT_EQ(list.Add("one more", 99999), nullptr);
    for (uint16_t i = 0; i < kCapacity; ++i) {
      EXPECT_EQ(list.GetAt(i), made[i]) << i;
      EXPECT_EQ(list.FindValue(uint32_t{i} * 16), made[i]) << i;
      EXPECT_EQ(made[i]->payload, round * 1000 + i);
    }
    list.Empty();
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.FindValue(0), nullptr);
  }
}

// A list made again starts empty whether it keeps its capacity (and its room) or takes
// another: no old key is found, indexes start at 0 and it holds the capacity asked.
TEST(KeyedList, MadeAgainItIsEmptyWithTheCapacityAsked) {
  for (const uint16_t next : {uint16_t{12}, uint16_t{7}, uint16_t{20}}) {
    KeyedList<Item> list;
    ASSERT_EQ(list.Create(12), 1);
    for (uint16_t i = 0; i < 12; ++i) {
      const std::string name = "old" + std::to_string(i);
      ASSERT_NE(list.Add(name.c_str(), uint32_t{i} * 16), nullptr);
      list.GetAt(i)->payload = 7;
    }
    ASSERT_EQ(list.Create(next), 1) << next;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), next);
    EXPECT_EQ(list.FindText("old0"), nullptr);
    EXPECT_EQ(list.FindValue(0), nullptr);
    for (uint16_t i = 0; i < next; ++i) {
      uint16_t index = 999;
      const std::string name = "new" + std::to_string(i);
      Item* item = list.Add(name.c_str(), uint32_t{i} * 16, &index);
      ASSERT_NE(item, nullptr) << next << " " << i;
      EXPECT_EQ(index, i);
      EXPECT_EQ(item->payload, 0) << "a new item is a default one";
    }
    EXPECT_EQ(list.Add(nullptr, 99999), nullptr) << "full at " << next;
  }
}

}  // namespace
