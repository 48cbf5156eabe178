/*
 * Builds a small archive of timers and channels, turns it into a tree over an in-memory store, and
 * checks what the tree, the week summary and the day list make of it. The tree tests share a
 * fixture that is set up afresh for each test, so changes to the archive do not carry over. The
 * colour and day list tests at the end need no archive and only compare results with expected
 * values.
 */
#include <gtest/gtest.h>

#include "platform/Format.h"
#include "qzstudio/dialogs/domotic/ClockPage.h"
#include "qzstudio/dialogs/domotic/TimerTree.h"
#include "qzstudio/dialogs/domotic/WeekSummary.h"

namespace {

class TimerTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint16_t t = 1; t <= 2; ++t) {
      PCTimGroup* group = archive.AddGroup(platform::Format("Timer#%d", t).c_str(), t);
      // Channel ids repeat in both timers, so a channel is only identified by its timer id and
      // channel id together.
      archive.AddEntry(group, "Channel#1", t, 1);
      archive.AddEntry(group, "Channel#2", t, 2);
    }
    // Build comes last because it makes nodes from the groups and entries already added, and
    // writes their handles back into the archive.
    root = timer_tree::Build(tree, archive);
  }
  // The store is declared before the tree because the tree is constructed from it.
  MemoryTree store;
  TreeControl tree{store};
  PCTimArchive archive;
  TreeNode root = kNoNode;
};

TEST_F(TimerTreeTest, NodesCarryKindAndIdsAndTheArchiveTheirHandles) {
  EXPECT_EQ(store.GetText(root), "Timers");
  EXPECT_EQ(archive.rootHandle, root);
  const TreeNode timer2 = archive.FindGroup(2)->handle;
  EXPECT_EQ(store.GetText(timer2), "Timer#2");
  // The timer id sits above bit 16 and the kind in the low byte: 2 and 0x54 here. The channel
  // below adds its id in bits 8 to 15, so timer 2, channel 1 and kind 0x43 make 0x20143.
  EXPECT_EQ(store.GetData(timer2), 0x20054);
  const TreeNode channel = timer_tree::FindChannelNode(tree, 2, 1);
  EXPECT_EQ(channel, archive.GetEntryHandle(2, 1));
  EXPECT_EQ(store.GetData(channel), 0x20143);
  EXPECT_TRUE(tree.IsExpanded(root));
  EXPECT_TRUE(tree.IsExpanded(timer2));
  EXPECT_EQ(tree.GetStateImageBits(channel), 3u << 12);

  timer_tree::Build(tree, archive);  // a rebuild replaces the nodes
  EXPECT_EQ(store.GetChildren(kNoNode).size(), 1u);
}

TEST_F(TimerTreeTest, OutputStatesSetTheChannelImages) {
  domotic::OutputStatesReply reply;
  // The last entry names a timer and channel that have no node; it must be passed over without
  // harm.
  reply.states = {{2, 1, true}, {1, 2, false}, {9, 9, true}};
  timer_tree::ShowOutputStates(tree, reply);
  int32_t image = -1, selected = -1;
  store.GetImages(timer_tree::FindChannelNode(tree, 2, 1), &image, &selected);
  EXPECT_EQ(image, 3);
  EXPECT_EQ(selected, 3);
  store.GetImages(timer_tree::FindChannelNode(tree, 1, 2), &image, &selected);
  EXPECT_EQ(image, 2);

  int32_t open = -1, closed = -1;
  EXPECT_EQ(timer_tree::ImagesOfKind(0x20054, &open, &closed), 1);
  EXPECT_EQ(open, 1);
  // An unknown kind returns 0 and leaves the outputs alone, so open still holds the 1 from the
  // call before.
  EXPECT_EQ(timer_tree::ImagesOfKind(0x20058, &open, &closed), 0);
  EXPECT_EQ(open, 1);
}

TEST_F(TimerTreeTest, SummaryShowsTimesAndDaysOfTheTimer) {
  // Channel 1's set time fills column 0 and channel 2's reset time column 3; the half of a time
  // not given reads as 00.
  archive.FindEntryById(1, 1)->programme.SetTime(1, WeekTimerRecord::kSetHour, 7);
  archive.FindEntryById(1, 2)->programme.SetTime(6, WeekTimerRecord::kResetMinute, 45);
  archive.SetGroupDays(1, 0x200);
  const WeekSummary summary = week_summary::OfTimer(archive, 1);
  EXPECT_EQ(summary[1].day, "Tue");
  EXPECT_EQ(summary[1].times[0], "07:00");
  EXPECT_EQ(summary[6].times[3], "00:45");
  EXPECT_EQ(summary[2].image, 0);
  EXPECT_EQ(summary[3].image, 1);

  for (const WeekSummary& none : {week_summary::Empty(), week_summary::OfTimer(archive, 7)}) {
    for (const WeekSummaryRow& row : none) {
      EXPECT_EQ(row.times[0], "**:**");
      EXPECT_EQ(row.times[3], "**:**");
      EXPECT_EQ(row.image, 1);
    }
  }
}

TEST(WeekSummaryColours, OnlyTheCurrentChannelsCellsOfTheCurrentDayStandOut) {
  for (int channel : {0, 1, 2}) {
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        uint32_t back = 0, text = 0;
        week_summary::CellColors(3, channel, row, column, back, text);
        // Columns 1 and 2 belong to channel 1, columns 3 and 4 to channel 2: (4 + 1) / 2 is 2.
        // Column 0 gives 0, which would match channel 0 without the extra checks.
        const bool lit = row == 3 && channel != 0 && (column + 1) / 2 == channel && column != 0;
        EXPECT_EQ(back, lit ? 0x400000u : 0xFFFFFFu) << channel << row << column;
        EXPECT_EQ(text, lit ? 0x80FFFFu : 0x200000u);
      }
    }
  }
}

TEST(DayList, FollowsTheMonthAndKeepsTheDayWhereItCan) {
  struct Case {
    int selected;
    uint16_t year;
    uint8_t month;
    int count;
    int after;
  };
  const Case cases[] = {{31, 2024, 2, 29, 29}, {31, 2023, 2, 28, 28}, {15, 2023, 2, 28, 15},
                        {28, 2023, 3, 31, 28}, {31, 2023, 4, 30, 30}, {31, 2065, 12, 31, 31}};
  for (const Case& c : cases) {
    const DayListState state = AdjustDayList(c.selected, c.year, c.month);
    // The month is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(state.count, c.count) << c.year << "/" << int{c.month};
    EXPECT_EQ(state.selected, c.after);
  }
}

}  // namespace
