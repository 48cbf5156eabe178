/*
 * Drives a sheet of tagged test objects through recorded steps and checks what undo, redo and the
 * limits of the history do to them. A step is a change made at the current time, a history entry
 * for that time, and an advance of the clock; Place does all three in one AddObject call, other
 * tests make the calls themselves. Undo and redo then move the sheet between those times, and
 * LiveTags shows which objects exist at the one reached. ExpectConsistent closes the tests that
 * hide, copy or purge objects.
 */
#include <gtest/gtest.h>

#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"

namespace {

using namespace sheettest;
using Tags = std::vector<std::string>;

class SchemaHistory : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sheet.Init(200)); }

  // One placement step, recorded and selected.
  uint16_t Place(const std::string& tag, platform::Point at = {0, 0}) {
    // Starts as kNoIndex so that a placement that fails gives no usable index. The object is
    // released into the call, so the sheet has to take ownership of it.
    uint16_t index = kNoIndex;
    EXPECT_EQ(sheet.AddObject(Obj(tag, {at}).release(), 0, true, index, true), 0);
    return index;
  }
  // One time per entry, in history order, so a time with two entries shows up twice.
  std::vector<uint32_t> Times() const {
    std::vector<uint32_t> times;
    for (int i = 0; i < sheet.GetHistoryCount(); ++i) times.push_back(sheet.GetHistoryEntry(i).time);
    return times;
  }

  FaultCatcher faults;
  TestSheet sheet;
};

TEST_F(SchemaHistory, FullHistoryDropsTheOldestTimeOnly) {
  // The clock advances before each record, giving nine entries with times 1 to 9. The history
  // holds eight, so time 1 has to go.
  for (int t = 1; t <= 9; ++t) {
    sheet.AdvanceTime(false);
    sheet.RecordHistory(ET_DELETE, nullptr);
  }
  EXPECT_EQ(Times(), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));

  // Clear also sets the clock back, so the times count from 1 again below.
  sheet.Clear();
  sheet.AdvanceTime(false);
  sheet.RecordHistory(ET_MODIFY, nullptr);
  sheet.RecordHistory(ET_SELECT, nullptr);
  // Two entries of time 1 and six of times 2 to 7 fill the eight places exactly. The next record
  // must not leave half of time 1 behind, so the count falls to seven.
  for (int t = 2; t <= 7; ++t) {
    sheet.AdvanceTime(false);
    sheet.RecordHistory(ET_DELETE, nullptr);
  }
  ASSERT_EQ(sheet.GetHistoryCount(), 8);
  sheet.AdvanceTime(false);
  sheet.RecordHistory(ET_DELETE, nullptr);  // both entries of time 1 go together
  EXPECT_EQ(Times(), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SchemaHistory, UndoAndRedoOfPlacements) {
  Place("a");
  Place("b");
  EXPECT_EQ(LiveTags(sheet), (Tags{"a", "b"}));
  EXPECT_FALSE(sheet.CanRedo());
  ASSERT_TRUE(sheet.CanUndo());
  sheet.Undo();
  EXPECT_EQ(LiveTags(sheet), (Tags{"a"}));
  EXPECT_TRUE(sheet.CanRedo());
  sheet.Redo();
  EXPECT_EQ(LiveTags(sheet), (Tags{"a", "b"}));
  EXPECT_EQ(sheet.GetSelectionCount(), 1);  // the selection of the step came back
  sheet.Undo();
  sheet.Undo();
  EXPECT_TRUE(LiveTags(sheet).empty());
  EXPECT_FALSE(sheet.CanUndo());
  EXPECT_EQ(sheet.Undo(), 0);

  // A new step drops what could have been redone, for good.
  Place("c");
  EXPECT_EQ(LiveTags(sheet), (Tags{"c"}));
  EXPECT_FALSE(sheet.CanRedo());
  // A count of 1 shows that the undone a and b gave up their slots and are not merely hidden.
  EXPECT_EQ(sheet.GetActiveCount(), 1);
  ExpectConsistent(sheet);
}

TEST_F(SchemaHistory, ModifyWorksOnCopiesThatUndoHidesAndRedoShows) {
  const uint16_t p = Place("P", {10, 10});
  Insert(sheet, Obj("label", {{12, 12}}, kSchemaReference), 0, p);
  sheet.SelectOnly(p);
  sheet.SelectItem(p, true);
  // The returned time names this modification and has to be handed to EndModify. Selecting P took
  // its label along, so two entries get copies.
  const uint32_t t = sheet.StartModify();
  for (int pos = 0; pos < sheet.GetSelectionCount(); ++pos) {
    const SelectionEntry& e = sheet.GetSelectionEntry(pos);
    ASSERT_NE(e.copy, kNoIndex);
    // The copy is moved, not the original: undo shows the original again, so a change to it would
    // spoil the earlier state.
    sheet.MoveObject(e.copy, 100, 0);
  }
  EXPECT_TRUE(sheet.EndModify(t));
  ExpectConsistent(sheet);
  // Collects the x of the first pick of what exists at the current time. The move by 100 turns 10
  // and 12 into 110 and 112, and undo has to bring back the old pair.
  const auto xs = [&] {
    std::vector<int32_t> v;
    uint16_t i = 0;
    for (SchemaItem* item = sheet.GetFirstItem(i, kMaskInUse, kAtCurrentTime); item;
         item = sheet.GetNextItem(i, kMaskInUse, kAtCurrentTime)) {
      v.push_back(item->object->GetPick(0)->x);
    }
    return v;
  };
  EXPECT_EQ(xs(), (std::vector<int32_t>{110, 112}));
  EXPECT_EQ(sheet.GetSelectionCount(), 2);
  EXPECT_TRUE(sheet.IsSelected(sheet.GetSelectionObjectIndex(0)));
  sheet.Undo();
  EXPECT_EQ(xs(), (std::vector<int32_t>{10, 12}));
  sheet.Redo();
  EXPECT_EQ(xs(), (std::vector<int32_t>{110, 112}));
  ExpectConsistent(sheet);
}

TEST_F(SchemaHistory, UndoneMemberOfAnOlderGroupIsRemovedByTheNextStep) {
  const uint16_t p = Place("P");
  // P was placed at time 0, so this is time 1. The label joins P's group one step later than P
  // itself, and the undo hides the label but not its group.
  const uint32_t t = sheet.GetCurrentTime();
  sheet.RecordHistory(ET_INSERT, nullptr);
  Insert(sheet, Obj("late label"), t, p);
  sheet.AdvanceTime(true);
  EXPECT_EQ(LiveTags(sheet), (Tags{"P", "late label"}));
  sheet.Undo();
  EXPECT_EQ(LiveTags(sheet), (Tags{"P"}));
  // The new step discards the undone label for good. It has to be unlinked from a group whose head
  // lives on, which the consistency check at the end covers.
  Place("Q");
  sheet.AdvanceTime(false);
  EXPECT_EQ(LiveTags(sheet), (Tags{"P", "Q"}));
  ExpectConsistent(sheet);
}

TEST_F(SchemaHistory, DeletedItemsComeBackByUndoAndArePurgedOnceOutOfReach) {
  const uint16_t a = Place("a");
  sheet.SelectOnly(a);
  sheet.SelectItem(a, true);
  sheet.DeleteSelection(true, 0);
  EXPECT_TRUE(LiveTags(sheet).empty());
  sheet.Undo();
  EXPECT_EQ(LiveTags(sheet), (Tags{"a"}));
  sheet.Redo();
  EXPECT_TRUE(LiveTags(sheet).empty());
  // Eight more steps fill the history, so no undo can reach the deletion any more and the hidden
  // object need not be kept.
  for (int i = 0; i < 8; ++i) Place("n" + std::to_string(i));
  EXPECT_EQ(sheet.GetActiveCount(), 8);  // purged, and its slot taken by the last placement
  EXPECT_EQ(static_cast<const TestObject*>(sheet.GetObject(a))->tag, "n7");
  ExpectConsistent(sheet);
}

TEST_F(SchemaHistory, CompactionKeepsEveryObjectAndUndoRedoExact) {
  // With the 20 placements below, the clock would reach 10005 if times were never renumbered. A
  // stamp under 100 afterwards proves that a compaction took place on the way.
  for (int i = 0; i < 9985; ++i) sheet.AdvanceTime(false);
  // Holds the empty sheet first, then the tags after each placement: 21 states. After one undo the
  // index is 21 - 1 - 1 = 19, the state with 19 objects.
  std::vector<Tags> states{LiveTags(sheet)};
  for (int i = 0; i < 20; ++i) {
    Place("p" + std::to_string(i));
    states.push_back(LiveTags(sheet));
  }
  ASSERT_LT(sheet.GetTimeStamp(), 100u) << "no compaction";
  EXPECT_EQ(LiveTags(sheet).size(), 20u);
  int undone = 0;
  while (sheet.CanUndo()) {
    sheet.Undo();
    ++undone;
    EXPECT_EQ(LiveTags(sheet), states[states.size() - 1 - static_cast<std::size_t>(undone)]) << undone;
  }
  // Only the eight steps still in the history can be undone, compaction or not.
  EXPECT_EQ(undone, 8);
  while (sheet.CanRedo()) sheet.Redo();
  EXPECT_EQ(LiveTags(sheet), states.back());
  EXPECT_EQ(sheet.GetSelectionCount(), 1);
  ExpectConsistent(sheet);
  EXPECT_TRUE(faults.codes.empty());
}

TEST_F(SchemaHistory, AdvanceTimeNotifiesAndSnapshotsRestoreFlags) {
  const uint16_t a = Place("a");
  EXPECT_EQ(sheet.netsChanged, 1);
  EXPECT_EQ(sheet.modified, 1);
  EXPECT_TRUE(sheet.IsSelected(a));
  // Clearing the selection and advancing without a record starts a time at which a is unselected.
  // The undo must restore the selected flag from the snapshot of the placement.
  sheet.SelectNone();
  sheet.AdvanceTime(false);
  EXPECT_FALSE(sheet.IsSelected(a));
  sheet.Undo();
  EXPECT_TRUE(sheet.IsSelected(a));
}

TEST_F(SchemaHistory, EventDumpShowsEntriesAndSnapshots) {
  Place("a");
  // One placement at time 0 leaves one used entry, an empty second one and the clock at 1. The
  // dump is matched in pieces, and a mismatch prints all of it.
  const std::string text = sheet.FormatEvents();
  EXPECT_NE(text.find("(*) EVENT (01) TIME=  0 : ET_SELECT - OBJECTS CREATED AT TIME 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("( ) EVENT (02) TIME=  0 : ET_NONE\n"), std::string::npos);
  EXPECT_NE(text.find("ACTIVE SELECTION : NONE\nEvent pos      = 1\nTotal selected = 1\nCurrent time   = 1\n\nStatus "
                      "History = 0\n\n"),
            std::string::npos);
  EXPECT_NE(text.find("      0 -- -- -- -- -- -- -- \n     ========================\n(00) D3 -- "), std::string::npos)
      << text;
}

}  // namespace
