#include <gtest/gtest.h>

#include "commons/KeyIndexTable.h"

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
  EXPECT_EQ(table.Create(0, 10), 0);           // no bucket to hash into
  EXPECT_EQ(table.Create(31990, 11), 0);       // a position would reach 32000
  EXPECT_EQ(table.Create(31990, 10), 1);
  EXPECT_EQ(table.Destroy(), 0);
  EXPECT_EQ(table.GetEntry(0), nullptr);
}

}  // namespace
