/*
 * The tests exercise the slot table behind a sheet: which slot an insert gets, how a group is
 * chained, when an item counts as alive and what the dump prints. Each test starts on a fresh
 * sheet of ten slots with its own list of reported faults, so it can also check that nothing was
 * reported. Single expectations pin indexes and counts, and ExpectConsistent then checks the table
 * as a whole.
 */
#include <gtest/gtest.h>

#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using namespace sheettest;

// The fault list is declared ahead of the sheet, so it is built first and destroyed last. A failed
// Init ends SetUp with a fatal failure, and the test body does not run.
class SchemaDatabase : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sheet.Init(10)); }
  FaultCatcher faults;
  TestSheet sheet;
};

TEST_F(SchemaDatabase, FreedSlotIsReusedBeforeTheNextNewOne) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Insert(sheet, Obj("o" + std::to_string(i))), i);
  sheet.DeleteItem(5);
  EXPECT_EQ(sheet.GetActiveCount(), 9);
  EXPECT_FALSE(sheet.IsItemDeleted(5));  // not in use
  ExpectConsistent(sheet);
  EXPECT_EQ(Insert(sheet, Obj("again")), 5);

  // Twenty slots leave room past the ten in use: the first insert fills the hole at 5, the second
  // has to step over 6 to 9 and take 10.
  ASSERT_TRUE(sheet.Init(20));
  for (int i = 0; i < 10; ++i) Insert(sheet, Obj("o"));
  sheet.DeleteItem(5);
  EXPECT_EQ(Insert(sheet, Obj("five")), 5);
  EXPECT_EQ(Insert(sheet, Obj("ten")), 10);
  ExpectConsistent(sheet);
  EXPECT_TRUE(faults.codes.empty());
}

TEST_F(SchemaDatabase, FullDatabaseRefusesAndChangesNothing) {
  for (int i = 0; i < 10; ++i) Insert(sheet, Obj("o"));
  TestObject extra;
  // 77 is no slot of this sheet, so finding it unchanged shows that a refused insert leaves the
  // output index alone. The refusal is the return value 1.
  uint16_t index = 77;
  EXPECT_EQ(sheet.InsertObject(kItemInUse, 0, kNeverDeleted, index, &extra), 1);
  EXPECT_EQ(index, 77);
  EXPECT_EQ(sheet.GetActiveCount(), 10);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  EXPECT_EQ(faults.traces, std::vector<std::string>{"ERROR : DATABASE FULL\n"});
  EXPECT_EQ(extra.GetDatabaseIndex(), kNoIndex);
  ExpectConsistent(sheet);
}

TEST_F(SchemaDatabase, MembersStandInReverseOrderBehindThePrimary) {
  const uint16_t p = Insert(sheet, Obj("P"));
  const uint16_t a = Insert(sheet, Obj("A"), 0, p);
  const uint16_t b = Insert(sheet, Obj("B"), 0, p);
  const uint16_t c = Insert(sheet, Obj("C"), 0, p);
  EXPECT_EQ(Chain(sheet, p), (std::vector<uint16_t>{p, c, b, a}));
  EXPECT_TRUE(sheet.IsPrimary(p));
  EXPECT_FALSE(sheet.IsPrimary(a));
  // In the chain b stands between c and a, yet its link and groupHead both name the primary, so
  // neither field gives the chain order.
  EXPECT_EQ(sheet.GetItem(b)->link, p);
  EXPECT_EQ(sheet.GetItem(b)->groupHead, p);
  EXPECT_EQ(sheet.GetItem(p)->flags, kItemInUse | kItemPrimary);

  sheet.GetObject(b)->SetOrderWord(85);
  sheet.GetItem(b)->order = 85;
  EXPECT_EQ(sheet.FindGroupMember(p, 85), sheet.GetObject(b));
  EXPECT_EQ(sheet.FindGroupMember(a, 85), nullptr);  // not a primary

  sheet.DeleteItem(b);  // a member leaves its chain
  EXPECT_EQ(Chain(sheet, p), (std::vector<uint16_t>{p, c, a}));
  ExpectConsistent(sheet);
  sheet.DeleteGroup(p);
  EXPECT_EQ(sheet.GetActiveCount(), 0);
  ExpectConsistent(sheet);
}

TEST_F(SchemaDatabase, AliveRuleAndIteration) {
  // The life window excludes the creation time and includes the deletion time: created at 4 and
  // deleted at 7 means alive at 5, 6 and 7.
  EXPECT_FALSE(Schema::IsAlive(4, 4, kNeverDeleted));
  EXPECT_TRUE(Schema::IsAlive(5, 4, kNeverDeleted));
  EXPECT_TRUE(Schema::IsAlive(7, 4, 7));
  EXPECT_FALSE(Schema::IsAlive(8, 4, 7));
  EXPECT_FALSE(Schema::IsAlive(5, kFreeSlotTime, kFreeSlotTime));

  Insert(sheet, Obj("early"), 0);
  Insert(sheet, Obj("late"), 4);
  uint16_t index = 0;
  std::vector<uint16_t> seen;
  // At time 4 the item created at 0 is alive and the one created at 4 is not yet, so the pass
  // yields index 0 alone.
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, 4); item;
       item = sheet.GetNextItem(index, kMaskInUse, 4)) {
    seen.push_back(index);
  }
  EXPECT_EQ(seen, std::vector<uint16_t>{0});
  // Each nested loop needs its own cursor and index, or the inner pass would disturb the outer
  // one. At time 5 both items are alive: 2 x 2 = 4 pairs.
  Schema::Cursor outer;
  Schema::Cursor inner;
  int pairs = 0;
  for (SchemaItem* a = sheet.GetFirstItemEx(outer, index, kMaskInUse, 5); a;
       a = sheet.GetNextItemEx(outer, index, kMaskInUse, 5)) {
    uint16_t j = 0;
    for (SchemaItem* b = sheet.GetFirstItemEx(inner, j, kMaskInUse, 5); b;
         b = sheet.GetNextItemEx(inner, j, kMaskInUse, 5))
      ++pairs;
  }
  EXPECT_EQ(pairs, 4);
  EXPECT_EQ(sheet.GetFirstItem(index, kMaskSelectedPrimary, 5), nullptr);
}

TEST_F(SchemaDatabase, ClearEmptiesTheSheetAndKeepsTheTables) {
  Insert(sheet, Obj("x"));
  // Gives Clear a time step and a history entry to wipe, besides the item.
  sheet.AdvanceTime(false);
  sheet.RecordHistory(ET_DELETE, nullptr);
  sheet.Clear();
  EXPECT_EQ(sheet.GetItemCount(), 0);
  EXPECT_EQ(sheet.GetTimeStamp(), 0u);
  EXPECT_EQ(sheet.GetHistoryCount(), 0);
  EXPECT_EQ(sheet.GetCapacity(), 10);
  EXPECT_EQ(Insert(sheet, Obj("y")), 0);
  sheet.Free();
  EXPECT_EQ(sheet.GetCapacity(), 0);
  EXPECT_FALSE(sheet.Init(0));
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
}

TEST_F(SchemaDatabase, DumpIsByteExact) {
  const uint16_t p = Insert(sheet, Obj("Motor", {{10, 20}}), 0);
  sheet.GetItem(p)->flags |= kItemSelected;
  Insert(sheet, Obj("Label", {{1, 2}}, kSchemaReference), 0, p);
  // An item without picks gets no PICKS part. Deleted at its creation time, it keeps its row and
  // slot: the size is 3, the active total 2.
  const uint16_t gone = Insert(sheet, Obj("Gone", {}), 0);
  sheet.SetDeletionTime(0, gone);
  sheet.AdvanceTime(false);
  qztest::TempFile file("dump.txt");
  sheet.DumpDatabase(file.c_str());
  const std::string expected =
      "\n***** DATABASE CONTENTS *****\n"
      "[U] = In use\n[.] = Deleted\n[S] = Selected\n[P] = Primary\n[E] = Evidenced\n[M] = Under Modify\n"
      "+-----+--+-----+--------------+----------+-----+-----+---+---------+\n"
      "|Idx  |Ty|Ord. | Description  |  Flags   |Prim.|Cnt. |DEL|Time Win.|\n"
      "+-----+--+-----+--------------+----------+-----+-----+---+---------+\n"
      "|00000|21|00 00|Motor         |U P S - - |     |00001|---|0000-INF.| PICKS :  P=(10,20),A=(6,16)-(14,24)\n"
      "|00001|25|00 00|Label         |U - - - - |00000|00002|---|0000-INF.| PICKS :  P=(1,2),A=(-3,-2)-(5,6)\n"
      "|00002|21|00 00|Gone          |U P - - - |     | ----|DEL|0000-0000|\n"
      "+-----+--+-----+--------------+----------+-----+-----+---+---------+\n"
      "\nFirst Hole  : 3\nMax Size    : 3\nTotal Active: 2\n"
      "\n***** EVENT LIST *****\n";
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  // The event heading is already part of the expected text, so it is cut from FormatEvents before
  // the remainders are compared.
  EXPECT_EQ(text.substr(expected.size()),
            sheet.FormatEvents().substr(std::string("\n***** EVENT LIST *****\n").size()));
}

}  // namespace
