/*
 * A hash table with string keys is tested through its chains, its overflow area and its sort
 * stack. An entry goes to its home bucket, and one that collides goes to an overflow slot,
 * numbered after the buckets and linked by previous and next slot. The sort stack holds the
 * entries in order of insertion until Sort arranges them by key. Removal closes gaps in both
 * places by moving the last entry, so the tests check links and positions afterwards. The Add
 * functions return true on failure, and Create has to come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/archive/HashTable.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Keys "K0", "K1", ... whose home bucket is `bucket`.
std::vector<std::string> KeysInBucket(const HashTable& table, uint16_t bucket, size_t count) {
  // The table must already have its size, because the bucket depends on it. The same size gives
  // the same keys in the same order. The search gives up after 100000 tries, so the list can be
  // shorter than asked for.
  std::vector<std::string> keys;
  for (int i = 0; keys.size() < count && i < 100000; ++i) {
    std::string key = "K" + std::to_string(i);
    if (table.Hash(key.c_str()) == bucket) keys.push_back(key);
  }
  return keys;
}

// Fills a key with spaces to the column width of the dump. The key may have at most 24 characters,
// as the unsigned subtraction would wrap for a longer one.
std::string Pad24(const std::string& key) { return key + std::string(24 - key.size(), ' '); }

// The quarter is cut to a whole number: 100 gives 25, but 3 gives no overflow slot at all. A size
// above 32767 is refused with 0, and a table can be created again with another size.
TEST(HashTable, CreateSizesTheOverflowAreaAtAQuarter) {
  HashTable table;
  EXPECT_EQ(table.Create(100), 100);
  EXPECT_EQ(table.GetOverflowSize(), 25);
  EXPECT_EQ(table.GetFreeBuckets(), 100);
  EXPECT_EQ(table.Create(3), 3);
  EXPECT_EQ(table.GetOverflowSize(), 0);
  EXPECT_EQ(table.Create(32768), 0);
  EXPECT_EQ(table.Create(32767), 32767);
}

TEST(HashTable, HashDoublesAtEveryFourthCharacterAndSignsTheBytes) {
  HashTable table;
  table.Create(1000);
  // The first character is doubled and the second just added: 65 * 2 + 66 = 196, which is below
  // the size of 1000 and so is the bucket itself.
  EXPECT_EQ(table.Hash("AB"), 196);
  // "ABCDE": ((65*2)+66+67+68+69)*2 = 800.
  EXPECT_EQ(table.Hash("ABCDE"), 800);
  // A byte above 0x7F counts as negative: 0xFF is -1, doubled to 0xFFFE.
  EXPECT_EQ(table.Hash("\xFF"), 65534 % 1000);
}

// A false result means that the entry went in. A null text is stored as an empty one.
TEST(HashTable, InsertsOfEveryKindAreFound) {
  HashTable table;
  table.Create(50);
  const uint8_t block[3] = {1, 2, 3};
  EXPECT_FALSE(table.AddInteger("int", -7));
  EXPECT_FALSE(table.AddNumber("num", 123456));
  EXPECT_FALSE(table.AddText("txt", "hello"));
  EXPECT_FALSE(table.AddText("empty", nullptr));
  EXPECT_FALSE(table.AddData("dat", block, 3));
  EXPECT_EQ(table.GetCount(), 5);
  EXPECT_EQ(table.Find("int")->GetInteger(), -7);
  EXPECT_EQ(table.Find("num")->GetNumber(), 123456);
  EXPECT_STREQ(table.Find("txt")->GetText(), "hello");
  EXPECT_STREQ(table.Find("empty")->GetText(), "");
  EXPECT_EQ(table.FindData("dat")[2], 3);
  EXPECT_EQ(table.Find("dat")->GetKind(), HashTableEntry::kData);
  EXPECT_EQ(table.Find("missing"), nullptr);
  EXPECT_EQ(table.FindData("missing"), nullptr);
  // Find returns the stored entry and not a copy, so the change is seen by the next search.
  table.Find("int")->SetInteger(9);
  EXPECT_EQ(table.Find("int")->GetInteger(), 9);
}

// True means refused: first because the table has no buckets yet, then because the key is empty or
// null.
TEST(HashTable, EmptyKeysAndUncreatedTablesRefuseInserts) {
  HashTable table;
  EXPECT_TRUE(table.AddInteger("a", 1));
  table.Create(10);
  EXPECT_TRUE(table.AddInteger("", 1));
  EXPECT_TRUE(table.AddInteger(nullptr, 1));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.Find(""), nullptr);
}

// A quarter of 3 is 0, so the second key of the bucket has nowhere to go.
TEST(HashTable, WithoutOverflowSlotsTheFirstCollisionFails) {
  HashTable table;
  table.Create(3);
  const auto keys = KeysInBucket(table, 1, 2);
  EXPECT_FALSE(table.AddInteger(keys[0].c_str(), 1));
  EXPECT_TRUE(table.AddInteger(keys[1].c_str(), 2));
  EXPECT_EQ(table.GetCount(), 1);
}

// Eight buckets bring two overflow slots. The loop fills all buckets but the last, so one is still
// free when the first collision comes.
TEST(HashTable, OverflowWorksUntilNoBucketIsFree) {
  HashTable table;
  table.Create(8);
  for (uint16_t bucket = 0; bucket < 7; ++bucket) {
    ASSERT_FALSE(table.AddInteger(KeysInBucket(table, bucket, 1)[0].c_str(), bucket));
  }
  const auto colliding = KeysInBucket(table, 3, 3);
  // The loop already inserted the first key of this list, as the same search finds it, so the
  // collisions begin with the second.
  EXPECT_FALSE(table.AddInteger(colliding[1].c_str(), 100));
  EXPECT_EQ(table.GetOverflowUsed(), 1);
  EXPECT_EQ(table.Find(colliding[1].c_str())->GetPrev(), 3);
  ASSERT_FALSE(table.AddInteger(KeysInBucket(table, 7, 1)[0].c_str(), 7));
  EXPECT_EQ(table.GetFreeBuckets(), 0);
  // One overflow slot is still unused, yet the insert fails, because a collision is accepted only
  // while some bucket is free.
  EXPECT_TRUE(table.AddInteger(colliding[2].c_str(), 101));
  EXPECT_EQ(table.GetOverflowUsed(), 1);
  EXPECT_EQ(table.GetCount(), 9);
}

// The third key needs a second overflow slot. The refused key must leave no trace in the count or
// in the chain.
TEST(HashTable, FullOverflowAreaFailsAndLeavesTheTableUnchanged) {
  HashTable table;
  table.Create(4);  // one overflow slot
  const auto keys = KeysInBucket(table, 2, 3);
  EXPECT_FALSE(table.AddInteger(keys[0].c_str(), 0));
  EXPECT_FALSE(table.AddInteger(keys[1].c_str(), 1));
  EXPECT_TRUE(table.AddInteger(keys[2].c_str(), 2));
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.Find(keys[2].c_str()), nullptr);
}

// Two chains take overflow slots in turn, so that closing the gap has to move an entry whose
// neighbours are in other slots. The chain of bucket 5 runs 5, 40, 42 and that of bucket 9 runs 9,
// 41.
TEST(HashTable, RemovingTheHomeOfAChainRelinksTheRest) {
  HashTable table;
  table.Create(40);  // ten overflow slots: 40 .. 49
  const auto other = KeysInBucket(table, 9, 2);
  const auto chain = KeysInBucket(table, 5, 3);
  ASSERT_FALSE(table.AddInteger(other[0].c_str(), 0));
  ASSERT_FALSE(table.AddInteger(chain[0].c_str(), 1));
  ASSERT_FALSE(table.AddInteger(chain[1].c_str(), 2));  // slot 40
  ASSERT_FALSE(table.AddInteger(other[1].c_str(), 3));  // slot 41
  ASSERT_FALSE(table.AddInteger(chain[2].c_str(), 4));  // slot 42

  table.Remove(chain[0].c_str());
  // The second entry moves into the bucket, the last overflow entry into slot 40.
  EXPECT_EQ(table.GetSlot(5), table.Find(chain[1].c_str()));
  EXPECT_EQ(table.GetSlot(40), table.Find(chain[2].c_str()));
  EXPECT_EQ(table.GetSlot(42), nullptr);
  EXPECT_EQ(table.GetOverflowUsed(), 2);
  EXPECT_EQ(table.GetSlot(5)->GetPrev(), HashTable::kNone);
  // The chain is now 5, 40: the entry that moved out of slot 42 is reached through the updated
  // link, and its own link leads back to 5.
  EXPECT_EQ(table.GetSlot(5)->GetNext(), 40);
  EXPECT_EQ(table.GetSlot(40)->GetPrev(), 5);
  EXPECT_EQ(table.Find(other[1].c_str())->GetInteger(), 3);
  EXPECT_EQ(table.Find(chain[0].c_str()), nullptr);
  EXPECT_EQ(table.GetCount(), 4);

  // Every sort-stack position still names its entry's slot.
  for (uint16_t slot = 0; slot < 50; ++slot) {
    // The 50 slots are the 40 buckets and the ten overflow slots. A position at or above the count
    // would mean that an entry was not updated when the stack shrank.
    if (const HashTableEntry* entry = table.GetSlot(slot)) {
      EXPECT_EQ(entry->GetStackPosition() < table.GetCount(), true);
    }
  }
  // Emptying the table takes overflow entries first and home entries last, after which each bucket
  // and overflow slot must be free again.
  table.Remove(chain[2].c_str());
  table.Remove(other[1].c_str());
  table.Remove(chain[1].c_str());
  table.Remove(other[0].c_str());
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetFreeBuckets(), 40);
  EXPECT_EQ(table.GetOverflowUsed(), 0);
  // Removing a key that isn't there, even from an empty table, does nothing.
  table.Remove("absent");
}

// Equal keys share a bucket, so the second goes to the overflow area behind the first. Find and
// Remove both take the first of the chain, which makes the older entry hide the newer one until it
// is removed.
TEST(HashTable, DuplicateKeysAreKeptAndFoundInOrder) {
  HashTable table;
  table.Create(16);
  ASSERT_FALSE(table.AddInteger("dup", 1));
  ASSERT_FALSE(table.AddInteger("dup", 2));
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.Find("dup")->GetInteger(), 1);
  table.Remove("dup");
  EXPECT_EQ(table.Find("dup")->GetInteger(), 2);
  table.Remove("dup");
  EXPECT_EQ(table.Find("dup"), nullptr);
}

TEST(HashTable, RemovalReordersTheSortStackAndSortOrdersByKey) {
  HashTable table;
  table.Create(16);
  for (const char* key : {"C", "A", "B"}) ASSERT_FALSE(table.AddInteger(key, 0));
  // The last entry of the stack fills the gap: C, A, B becomes B, A. The order of insertion is
  // therefore lost after a removal, and Sort has to be called before the entries are read in key
  // order.
  table.Remove("C");
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_NE(table.DumpText().find("Stack pos   0 Rel.Stack   0 Key=<B>\n"
                                  "Stack pos   1 Rel.Stack   1 Key=<A>\n"),
            std::string::npos);
  EXPECT_EQ(table.Sort(), 2);
  EXPECT_STREQ(table.GetSorted(0)->GetKey(), "A");
  EXPECT_STREQ(table.GetSorted(1)->GetKey(), "B");
  EXPECT_EQ(table.GetSorted(2), nullptr);
}

// The byte 0xE9 sorts after the letters as an unsigned value; as a signed one it would be negative
// and come first. Capitals come before small letters, so "Zeta" precedes "alpha".
TEST(HashTable, SortUsesUnsignedByteOrder) {
  HashTable table;
  table.Create(16);
  for (const char* key : {"\xE9t\xE9", "zeta", "Zeta", "alpha"}) ASSERT_FALSE(table.AddText(key, key));
  ASSERT_EQ(table.Sort(), 4);
  EXPECT_STREQ(table.GetSorted(0)->GetKey(), "Zeta");
  EXPECT_STREQ(table.GetSorted(1)->GetKey(), "alpha");
  EXPECT_STREQ(table.GetSorted(2)->GetKey(), "zeta");
  EXPECT_STREQ(table.GetSorted(3)->GetKey(), "\xE9t\xE9");
}

// The buckets follow from the hash: A gives 130, C 134 and B 132, and modulo 4 that is 2, 2 and 0.
// C therefore lands in slot 4, the one overflow slot. The pair in brackets is the previous and
// next slot, with 65535 for none. Two of three entries are in the main table, which gives 66%
// after cutting.
TEST(HashTable, DumpShowsStatisticsChainsOverflowAndSortStack) {
  HashTable table;
  table.Create(4);  // "A" and "C" share bucket 2, "B" lives in bucket 0
  for (const char* key : {"A", "C", "B"}) ASSERT_FALSE(table.AddInteger(key, 0));
  const std::string expected =
      "----- Statisticals -----\n"
      "Table size              : 4\n"
      "Used entries            : 3\n"
      "Main table usage        : 2\n"
      "Free entries            : 2\n"
      "Overflow table size     : 1\n"
      "Overflow table used     : 1\n"
      "Hash table usage factor : 66%\n"
      "----- Hash Table -----\n"
      "(000) Entry    0 Key=<" +
      Pad24("B") +
      "> (65535/65535) StackPos= 2\n"
      "(001) Entry    2 Key=<" +
      Pad24("A") +
      "> (65535/   4) StackPos= 0\n"
      "(002)\t\t Collision    4 Key=<" +
      Pad24("C") +
      "> (   2/65535) StackPos= 1\n"
      "----- Overflow Table -----\n"
      "Key=<C> at pos 4 related to sort stack 1\n"
      "----- End of overflow table 1/1/1 -----\n"
      "----- Sort Stack -----\n"
      "Stack pos   0 Rel.Stack   0 Key=<A>\n"
      "Stack pos   1 Rel.Stack   1 Key=<C>\n"
      "Stack pos   2 Rel.Stack   2 Key=<B>\n"
      "----- End -----\n";
  // The whole text is compared, so any change to spacing or wording in the dump has to be made
  // here too.
  EXPECT_EQ(table.DumpText(), expected);

  const qztest::TempFile dump("hashtabl.dmp");
  // Dump returns 0 when the file was written and 1 when it could not be opened.
  ASSERT_EQ(table.Dump(dump.c_str()), 0);
  EXPECT_EQ(qztest::ReadWholeFile(dump.path()), expected);
  EXPECT_EQ(table.Dump("/nonexistent-folder/hashtabl.dmp"), 1);
}

// With no entries there is no share to work out, and the factor must still come out as 0. A table
// that was never created leaves out the hash table section.
TEST(HashTable, DumpOfAnEmptyTableShowsAZeroUsageFactor) {
  HashTable table;
  table.Create(10);
  const std::string text = table.DumpText();
  EXPECT_NE(text.find("Hash table usage factor : 0%\n"), std::string::npos);
  EXPECT_NE(text.find("----- Sort Stack -----\n----- End -----\n"), std::string::npos);
  HashTable none;
  EXPECT_EQ(none.DumpText().find("----- Hash Table -----"), std::string::npos);
}

// After Clear the table takes entries again without another Create, and all ten buckets are free.
TEST(HashTable, ClearKeepsTheSizeAndEmptiesTheTable) {
  HashTable table;
  table.Create(10);
  for (const char* key : {"a", "b", "c", "d"}) ASSERT_FALSE(table.AddInteger(key, 1));
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetFreeBuckets(), 10);
  EXPECT_EQ(table.Find("a"), nullptr);
  EXPECT_FALSE(table.AddInteger("a", 2));
  EXPECT_EQ(table.Find("a")->GetInteger(), 2);
}

}  // namespace
