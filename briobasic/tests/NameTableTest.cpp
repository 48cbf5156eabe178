// Name tables: buckets, the overflow area and first-match lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/NameTable.h"
#include "commons/archive/TextHash.h"

namespace brio {
namespace {

// Exercises a hash table of fixed size that puts a record in its name's bucket, or in a separate
// overflow area once that bucket is taken. Create must succeed before Insert can store anything.
// Colliding() supplies names that share one bucket, which lets a test fill the overflow area
// exactly, and the tag tells the records apart.
struct Record {
  int tag = 0;
};

// `count` four-letter names that all hash to the bucket of "mmmm": the hash of four
// characters is 2a + b + c + d.
std::vector<std::string> Colliding(std::size_t count) {
  std::vector<std::string> names;
  const int sum = 5 * 'm';
  for (char a = 'a'; a <= 'z' && names.size() < count; ++a) {
    for (char b = 'a'; b <= 'z' && names.size() < count; ++b) {
      for (char c = 'a'; c <= 'z' && names.size() < count; ++c) {
        // Solves the hash sum for the last letter. The sum is 5 * 109 = 545, so "akz" needs 545 -
        // 194 - 107 - 122 = 122, which gives "akzz", the first name found.
        const int d = sum - 2 * a - b - c;
        if (d >= 'a' && d <= 'z') names.push_back(std::string{a, b, c, static_cast<char>(d)});
      }
    }
  }
  EXPECT_EQ(TextHash(names.back().c_str()), TextHash("mmmm"));
  return names;
}

TEST(NameTableTest, Sizes) {
  NameTable<Record> table;
  // A refused size returns 1 and leaves the table without storage, so lookups and inserts give
  // null.
  EXPECT_EQ(table.Create(32001), 1);
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_EQ(table.Insert("x"), nullptr);
  ASSERT_EQ(table.Create(1000), 0);
  EXPECT_EQ(table.GetBucketCount(), 1000);
  EXPECT_EQ(table.GetOverflowSize(), 250);
}

TEST(NameTableTest, CollisionsFillTheOverflowInOrder) {
  NameTable<Record> table;
  ASSERT_EQ(table.Create(1000), 0);
  const std::vector<std::string> names = Colliding(252);
  for (std::size_t i = 0; i < 251; ++i) {
    uint16_t slot = 0;
    Record* record = table.Insert(names[i].c_str(), &slot);
    ASSERT_NE(record, nullptr) << i;
    record->tag = static_cast<int>(i);
    // The first name gets its own bucket; the others take overflow slots in order, from 1000 for i
    // = 1 to 1249 for i = 250.
    EXPECT_EQ(slot, i == 0 ? TextHash(names[0].c_str()) % 1000 : 999 + i);
  }
  for (std::size_t i = 0; i < 251; ++i) {
    ASSERT_NE(table.Find(names[i].c_str()), nullptr);
    EXPECT_EQ(table.Find(names[i].c_str())->tag, static_cast<int>(i));
  }
  EXPECT_EQ(table.GetNext(1000), 1001);
  EXPECT_EQ(table.GetPrevious(1001), 1000);
  EXPECT_EQ(table.Insert(names[251].c_str()), nullptr);  // the overflow area is full
  EXPECT_NE(table.Insert("free"), nullptr);              // a free bucket still takes one
  EXPECT_EQ(table.GetOverflowInUse(), 250);
}

TEST(NameTableTest, DuplicatesFindTheFirstAndRecreatingEmpties) {
  NameTable<Record> table;
  ASSERT_EQ(table.Create(1000), 0);
  Record* first = table.Insert("dup");
  // Insert does not look for an existing name: it adds a second record, which Find never reaches
  // because it stops at the first.
  Record* second = table.Insert("dup");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(table.Find("dup"), first);
  EXPECT_EQ(table.Find("Dup"), nullptr);
  // Creating again discards the old records along with the old size.
  ASSERT_EQ(table.Create(10), 0);
  EXPECT_EQ(table.Find("dup"), nullptr);
  table.Destroy();
  EXPECT_EQ(table.Insert("dup"), nullptr);
}

}  // namespace
}  // namespace brio
