#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commons/archive/KeyIndexTable.h"

namespace {

TEST(KeyIndexTable, HashesFollowTheStoredRule) {
  KeyIndexTable table;
  ASSERT_EQ(table.Create(1000, 10), 1);
  EXPECT_EQ(table.HashName("AB"), (65 * 2 + 66) % 1000);
  // "ABCDE": doubled after the first and the fifth character.
  EXPECT_EQ(table.HashName("ABCDE"), ((65 * 2 + 66 + 67 + 68) + 69) * 2 % 1000);
  // Characters count as signed bytes.
  EXPECT_EQ(table.HashName("\xff"), static_cast<uint16_t>(-1 * 2) % 1000);
  EXPECT_EQ(table.HashValue(35), 2);
  for (int32_t key = 32; key <= 47; ++key) EXPECT_EQ(table.HashValue(key), 2) << key;
  EXPECT_EQ(table.HashValue(1230), 76);
}

TEST(KeyIndexTable, CollisionsFillTheOverflowInOrder) {
  KeyIndexTable table;
  ASSERT_EQ(table.Create(4, 2), 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 0), 0);   // bucket 0
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 64), 4);  // 64 / 16 = 4, bucket 0 again
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 1), 5);   // bucket 0 again
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 2), kKeyIndexNone);
  // The chain links the three entries.
  EXPECT_EQ(table.GetEntry(0)->GetNext(), 4);
  EXPECT_EQ(table.GetEntry(4)->GetPrevious(), 0);
  EXPECT_EQ(table.GetEntry(4)->GetNext(), 5);
  EXPECT_EQ(table.GetEntry(5)->GetNext(), kKeyIndexNone);
  ASSERT_NE(table.FindValue(1), nullptr);
  EXPECT_EQ(table.FindValue(1), table.GetEntry(5));
  EXPECT_EQ(table.FindValue(2), nullptr);
}

TEST(KeyIndexTable, ChainsLongerThanTheBucketCountStillGrow) {
  // Keys 0 to 15 share bucket 0; its chain runs through all five overflow positions,
  // more links than the table has buckets.
  KeyIndexTable table;
  ASSERT_EQ(table.Create(2, 5), 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 0), 0);
  for (int32_t key = 1; key < 6; ++key) EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, key), key + 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 6), kKeyIndexNone);  // overflow full
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 16), 1);             // its own bucket is free
  EXPECT_EQ(table.FindValue(5), table.GetEntry(6));
}

TEST(KeyIndexTable, RefusesOnceEveryBucketWasTaken) {
  KeyIndexTable table;
  ASSERT_EQ(table.Create(2, 5), 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 0), 0);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 16), 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 32), kKeyIndexNone);  // overflow still free
  EXPECT_EQ(table.GetOverflowInUse(), 0);
  EXPECT_EQ(table.Clear(), 1);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 32), 0);
}

TEST(KeyIndexTable, TextKeysAndSlots) {
  KeyIndexTable table;
  ASSERT_EQ(table.Create(16, 16), 1);
  const uint16_t position = table.Insert(kKeyKindText, "MOTOR_ON", 0);
  ASSERT_NE(position, kKeyIndexNone);
  table.GetEntry(position)->SetSlot(321);
  KeyIndexEntry* found = table.FindName("MOTOR_ON");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetSlot(), 321);
  EXPECT_EQ(found->GetKind(), kKeyKindText);
  EXPECT_EQ(table.FindName("motor_on"), nullptr);  // byte-wise
  EXPECT_EQ(table.FindValue(0), nullptr);          // a text entry is no numeric key
  // An empty text stores no text and never matches.
  const uint16_t empty = table.Insert(kKeyKindText, "", 0);
  ASSERT_NE(empty, kKeyIndexNone);
  EXPECT_EQ(table.GetEntry(empty)->GetText(), nullptr);
  EXPECT_EQ(table.FindName(""), nullptr);
  EXPECT_EQ(table.Insert('X', "A", 0), kKeyIndexNone);
}

TEST(KeyIndexTable, DuplicatesFindTheOneNearerTheBucket) {
  KeyIndexTable table;
  ASSERT_EQ(table.Create(4, 4), 1);
  const uint16_t first = table.Insert(kKeyKindText, "K", 0);
  const uint16_t second = table.Insert(kKeyKindText, "K", 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(table.FindName("K"), table.GetEntry(first));
}

TEST(KeyIndexTable, SizesAreChecked) {
  KeyIndexTable table;
  EXPECT_EQ(table.Create(32001, 0), 0);
  EXPECT_EQ(table.Insert(kKeyKindValue, nullptr, 1), kKeyIndexNone);
  EXPECT_EQ(table.FindValue(1), nullptr);
  EXPECT_EQ(table.Create(0, 10), 0);      // no bucket to hash into
  EXPECT_EQ(table.Create(31990, 11), 0);  // a position would reach 32000
  EXPECT_EQ(table.Create(31990, 10), 1);
  EXPECT_EQ(table.Destroy(), 0);
  EXPECT_EQ(table.GetEntry(0), nullptr);
}

// Random keys against a model of the table: which insertions are refused, and that
// every key keeps finding the slot of its first entry.
TEST(KeyIndexTable, AgreesWithAModelOverRandomKeys) {
  std::mt19937 random(1234);
  for (int round = 0; round < 50; ++round) {
    const uint16_t buckets = static_cast<uint16_t>(1 + random() % 40);
    const uint16_t overflow = static_cast<uint16_t>(random() % 30);
    KeyIndexTable table;
    ASSERT_EQ(table.Create(buckets, overflow), 1);
    std::set<uint16_t> takenBuckets;
    int overflowUsed = 0;
    std::map<std::string, uint16_t> firstSlotOfName;
    std::map<int32_t, uint16_t> firstSlotOfValue;
    for (uint16_t slot = 0; slot < 120; ++slot) {
      const bool text = random() % 2 == 0;
      const std::string name = "K" + std::to_string(random() % 60);
      const int32_t value = static_cast<int32_t>(random() % 2000);
      const uint16_t bucket = text ? table.HashName(name.c_str()) : table.HashValue(value);
      const bool bucketFree = takenBuckets.count(bucket) == 0;
      const bool refused = takenBuckets.size() == buckets || (!bucketFree && overflowUsed == overflow);
      const uint16_t position = table.Insert(text ? kKeyKindText : kKeyKindValue, name.c_str(), value);
      ASSERT_EQ(position == kKeyIndexNone, refused) << "round " << round << " slot " << slot;
      if (refused) continue;
      EXPECT_EQ(position, bucketFree ? bucket : buckets + overflowUsed);
      table.GetEntry(position)->SetSlot(slot);
      if (bucketFree) {
        takenBuckets.insert(bucket);
      } else {
        ++overflowUsed;
      }
      if (text) {
        firstSlotOfName.emplace(name, slot);
      } else {
        firstSlotOfValue.emplace(value, slot);
      }
    }
    for (const auto& [name, slot] : firstSlotOfName) {
      ASSERT_NE(table.FindName(name.c_str()), nullptr) << name;
      EXPECT_EQ(table.FindName(name.c_str())->GetSlot(), slot) << name;
    }
    for (const auto& [value, slot] : firstSlotOfValue) {
      ASSERT_NE(table.FindValue(value), nullptr) << value;
      EXPECT_EQ(table.FindValue(value)->GetSlot(), slot) << value;
    }
    EXPECT_EQ(table.FindName("absent"), nullptr);
    EXPECT_EQ(table.FindValue(5000), nullptr);
  }
}

// Entries are handed out as pointers: more insertions move none of them, and Clear
// empties every position taken (buckets and overflow) so the next round starts as the
// first did.
TEST(KeyIndexTable, EntriesStayInPlaceAndClearEmptiesEveryPosition) {
  struct Case {
    uint16_t buckets;
    uint16_t overflow;
  };
  for (const Case c : {Case{1, 0}, Case{3, 7}, Case{64, 16}, Case{500, 125}}) {
    KeyIndexTable table;
    ASSERT_EQ(table.Create(c.buckets, c.overflow), 1);
    const int positions = c.buckets + c.overflow;
    for (int round = 0; round < 2; ++round) {
      std::vector<std::pair<uint16_t, KeyIndexEntry*>> taken;
      for (int32_t key = 0; key < 4 * positions; ++key) {
        const uint16_t position = table.Insert(kKeyKindValue, nullptr, key);
        if (position == kKeyIndexNone) continue;
        KeyIndexEntry* entry = table.GetEntry(position);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetValue(), key);
        EXPECT_EQ(entry->GetNext(), kKeyIndexNone) << "a new entry ends its chain";
        entry->SetSlot(static_cast<uint16_t>(key));
        taken.emplace_back(position, entry);
      }
      EXPECT_EQ(table.GetOverflowInUse(), c.overflow) << "the overflow area is full";
      EXPECT_EQ(taken.size(), std::size_t{table.GetBucketsInUse()} + c.overflow);
      for (const auto& [position, entry] : taken) {
        EXPECT_EQ(table.GetEntry(position), entry) << position;
        EXPECT_EQ(table.FindValue(entry->GetValue()), entry) << position;
        EXPECT_EQ(entry->GetSlot(), entry->GetValue());
      }
      EXPECT_EQ(table.Clear(), 1);
      for (int position = 0; position < positions; ++position) {
        EXPECT_EQ(table.GetEntry(static_cast<uint16_t>(position)), nullptr) << position;
      }
      EXPECT_EQ(table.FindValue(0), nullptr);
      EXPECT_EQ(table.GetBucketsInUse(), 0);
    }
  }
}

// A table made again is empty whether it keeps its sizes (and its room) or takes new
// ones: no old key is found, every bucket is free and the overflow area fills anew.
TEST(KeyIndexTable, MadeAgainItIsEmptyWithTheSizesAsked) {
  struct Case {
    uint16_t buckets;
    uint16_t overflow;
  };
  for (const Case next : {Case{8, 2}, Case{8, 3}, Case{9, 2}, Case{1, 0}}) {
    KeyIndexTable table;
    ASSERT_EQ(table.Create(8, 2), 1);
    for (int32_t key = 0; key < 5; ++key) ASSERT_NE(table.Insert(kKeyKindValue, nullptr, key * 16), kKeyIndexNone);
    ASSERT_NE(table.Insert(kKeyKindText, "old", 0), kKeyIndexNone);
    ASSERT_EQ(table.Create(next.buckets, next.overflow), 1) << next.buckets << "/" << next.overflow;
    EXPECT_EQ(table.FindName("old"), nullptr);
    EXPECT_EQ(table.FindValue(0), nullptr);
    EXPECT_EQ(table.GetBucketsInUse(), 0);
    EXPECT_EQ(table.GetOverflowInUse(), 0);
    int taken = 0;
    for (int32_t key = 0; key < 40; ++key) {
      const uint16_t position = table.Insert(kKeyKindValue, nullptr, 0);  // one bucket, then the overflow
      if (position == kKeyIndexNone) break;
      EXPECT_LT(position, next.buckets + next.overflow);
      ++taken;
    }
    EXPECT_EQ(taken, 1 + next.overflow);
  }
}

}  // namespace
