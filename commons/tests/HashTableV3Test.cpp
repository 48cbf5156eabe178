// The compilers' text-keyed table: numbered reports, hook, chain limit, sort, dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/archive/HashTableV3.h"
#include "commons/streams/RaiseError.h"

namespace {

// Collects what RaiseError reports during a test: codes and sources grow in step, one entry in
// each per report, in the order in which the calls failed.
class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this and outlives SetUp, so TearDown has to replace it before the
    // fixture is destroyed.
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) {
      codes.push_back(r.code);
      // A std::string can't be built from a null pointer, so a report without a source is kept as
      // an empty text.
      sources.push_back(r.source ? r.source : "");
    });
  }
  void TearDown() override { SetRaiseErrorHandler({}); }
  std::vector<int> codes;
  std::vector<std::string> sources;
};

class Refusing : public HashTableV3 {
 public:
  std::vector<std::string> offered;

 protected:
  // The key is recorded before the decision, so refused keys appear in offered too; a result other
  // than 0 refuses the insertion.
  int OnInsert(const char* key, uint16_t) override {
    offered.push_back(key);
    return std::string(key) == "no" ? 1 : 0;
  }
};

using HashTableV3Test = Reports;

TEST_F(HashTableV3Test, StoresFindsAndRemoves) {
  HashTableV3 table;
  ASSERT_EQ(table.Create(16), 0);
  EXPECT_EQ(table.AddInteger("A", 7), 0);
  EXPECT_EQ(table.Insert("B", 2, nullptr), 0);
  const int32_t value = 9;
  EXPECT_EQ(table.Insert("C", 3, &value), 0);
  EXPECT_EQ(table.Find("A")->GetInteger(), 7);
  EXPECT_EQ(table.Find("C")->GetInteger(), 0);  // only type 1 keeps a value
  EXPECT_EQ(table.Remove("B"), 0);
  EXPECT_EQ(table.Find("B"), nullptr);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(table.Remove("B"), HashTableV3::kKeyNotFound);
  EXPECT_EQ(table.GetCount(), 2);
  // Slot 15 is the last of the 16 and holds nothing; the two failed removals give 5806 and then
  // 5805.
  EXPECT_EQ(table.RemoveAt(15), HashTableV3::kEmptySlot);
  EXPECT_EQ(codes, (std::vector<int>{5806, 5805}));
  EXPECT_EQ(sources, (std::vector<std::string>{"hashtbv3", "hashtbv3"}));
}

TEST_F(HashTableV3Test, ReportsFullTablesAndLongChains) {
  // Single letters hash to even numbers: bucket 0 of 2; "AC" (197) and "AE" (199)
  // to bucket 1. A chain may take as many steps as the table has buckets.
  HashTableV3 table;
  // The overflow area is sized by Create, so the percentage has to be set before it.
  table.SetOverflowPercent(200);
  ASSERT_EQ(table.Create(2), 0);
  for (const char* key : {"A", "C", "E", "G"}) EXPECT_EQ(table.AddInteger(key, 1), 0) << key;
  EXPECT_EQ(table.AddInteger("I", 1), HashTableV3::kChainTooLong);
  EXPECT_EQ(table.AddInteger("AC", 1), 0);  // bucket 1: the main table is now full
  EXPECT_EQ(table.AddInteger("AE", 1), HashTableV3::kTableFull);
  HashTableV3 small;
  ASSERT_EQ(small.Create(4), 0);  // one overflow slot
  EXPECT_EQ(small.AddInteger("A", 1), 0);
  // "A", "E" and "I" hash eight apart and meet in one bucket of 4: "A" takes the main slot, "E"
  // the only overflow slot, and "I" finds no room.
  EXPECT_EQ(small.AddInteger("E", 1), 0);
  EXPECT_EQ(small.AddInteger("I", 1), HashTableV3::kTableFull);
  EXPECT_EQ(HashTableV3().Create(0), HashTableV3::kCreateFailed);
  // The three tables share one handler, so their codes form a single list in call order.
  EXPECT_EQ(codes, (std::vector<int>{5804, 5802, 5802, 5800}));
}

TEST_F(HashTableV3Test, TheHookSeesEveryInsertionAndMayRefuse) {
  Refusing table;
  ASSERT_EQ(table.Create(8), 0);
  EXPECT_EQ(table.AddInteger("yes", 1), 0);
  EXPECT_EQ(table.AddInteger("no", 1), HashTableV3::kRefused);
  EXPECT_EQ(table.Find("no"), nullptr);
  EXPECT_EQ(table.offered, (std::vector<std::string>{"yes", "no"}));
  EXPECT_EQ(codes, std::vector<int>{5807});
}

TEST_F(HashTableV3Test, SortsByKeyAndDumps) {
  // Buckets of 8: "A" 2, "B" 4, "C" 6, "G" 6 (chained into overflow slot 8).
  HashTableV3 table;
  ASSERT_EQ(table.Create(8), 0);
  // The keys go in out of order, so that "ABCG" below can only come from the sort.
  for (const char* key : {"C", "A", "G", "B"}) ASSERT_EQ(table.AddInteger(key, 0), 0);
  ASSERT_EQ(table.Sort(), 4);
  std::string order;
  for (uint16_t i = 0; i < 4; ++i) order += table.GetSorted(i)->GetKey();
  EXPECT_EQ(order, "ABCG");
  // Unused buckets get no line. "C" and "G" point at each other through 8 and 6, the free count
  // covers the main table only (8 - 3), and the sort stack lists the keys as inserted, even after
  // Sort.
  EXPECT_EQ(table.DumpText(),
            "----- Statisticals -----\n"
            "Table size              : 8\n"
            "Main table usage        : 3\n"
            "Free entries            : 5\n"
            "Overflow table size     : 2\n"
            "Overflow table used     : 1\n"
            "----- Hash Table -----\n"
            "(000) [P] Entry    2 Key=<A                       > ( * / * )\n"
            "(001) [P] Entry    4 Key=<B                       > ( * / * )\n"
            "(002) [P] Entry    6 Key=<C                       > ( * /8)\n"
            "(003)    [S]       8 Key=<G                       > (6/ * )\n"
            "----- Overflow Table -----\n"
            "Key=<G> at pos 8\n"
            "----- End of overflow table 1/1/1 -----\n"
            "----- Sort Stack -----\n"
            "Stack pos   0 Rel.Stack   0 Key=<C>\n"
            "Stack pos   1 Rel.Stack   1 Key=<A>\n"
            "Stack pos   2 Rel.Stack   2 Key=<G>\n"
            "Stack pos   3 Rel.Stack   3 Key=<B>\n"
            "----- End -----\n");
  EXPECT_TRUE(codes.empty());
}

}  // namespace
