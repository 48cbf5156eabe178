/*
 * Checks the model behind a list whose cells are edited in place. Choices are stored per column as
 * texts with integer keys and are looked up by key or by the start of the text; an edit of the
 * cell set beforehand ends in a record for the owner, or in none. The last two tests cover static
 * geometry that needs no model: where the editor goes over a cell and how far it widens for its
 * text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qzstudio/controls/EditListModel.h"

namespace {

// The festivities page's "Day" column: "*Not Used*" (key 0) and the days 1 to 31.
EditListModel DayColumn(int column) {
  EditListModel model;
  // Added first, so it takes index 0 and each day's index equals its key: day 12 is entry 12 with
  // key 12.
  model.AddColumnChoice(column, "*Not Used*", 0);
  for (int day = 1; day <= 31; ++day) model.AddColumnChoice(column, std::to_string(day), day);
  return model;
}

TEST(EditListModel, ColumnTablesKeepTextsInOrderWithTheirKeys) {
  EditListModel model = DayColumn(1);
  const EditListChoiceTable* days = model.Table(1);
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->texts.size(), 32u);
  EXPECT_EQ(days->texts[12], "12");
  EXPECT_EQ(days->KeyAt(12), 12);
  // A column in range has a table even before a choice is added to it, here an empty one.
  EXPECT_EQ(model.Table(0)->texts.size(), 0u);
  // Columns 0 to 9 have tables; any other is refused and stores nothing.
  for (const int column : {10, 11, -1}) {
    EXPECT_EQ(model.AddColumnChoice(column, "x", 1), 0) << column;
    EXPECT_EQ(model.Table(column), nullptr) << column;
  }
  EXPECT_EQ(model.AddColumnChoice(9, "x", 1), 1);
}

TEST(EditListModel, OnlyTheFirst128TextsCarryTheirKeys) {
  EditListModel model;
  // The keys start at 1000, so a KeyAt of 0 can only mean a key that was not kept: entry 127 has
  // 1127, while entries 128 and 129 keep their texts but read as 0.
  for (int i = 0; i < 130; ++i) model.AddColumnChoice(3, "t" + std::to_string(i), 1000 + i);
  const EditListChoiceTable& table = *model.Table(3);
  EXPECT_EQ(table.texts.size(), 130u);
  EXPECT_EQ(table.KeyAt(127), 1127);
  EXPECT_EQ(table.KeyAt(128), 0);
  EXPECT_EQ(table.KeyAt(129), 0);
  // Key 0 is found first at the 129th entry, whose text the choice then shows.
  EXPECT_EQ(model.SetItemChoice(3, 0), "t128");
}

TEST(EditListModel, SetItemChoiceShowsTheFirstEntryWithTheKey) {
  EditListModel model = DayColumn(2);
  // This entry lands at index 32 with the key that index 12 already has. It also shows that the
  // lookup goes by key and not by position: key 32 finds no text below although entry 32 exists.
  model.AddColumnChoice(2, "twelve again", 12);
  const struct {
    int32_t key;
    const char* text;
  } kCases[] = {{12, "12"}, {0, "*Not Used*"}, {31, "31"}, {32, ""}, {-1, ""}};
  for (const auto& c : kCases) {
    EXPECT_EQ(model.SetItemChoice(2, c.key), c.text) << c.key;
    EXPECT_EQ(model.Table(2)->currentKey, c.key) << "an unknown key still becomes the current one";
  }
  EXPECT_EQ(model.SetItemChoice(10, 12), "");
}

TEST(EditListModel, PrefixSearchFindsTheFirstMatchingEntry) {
  const EditListModel model = DayColumn(1);
  const EditListChoiceTable& days = *model.Table(1);
  // Entries 10 to 19 begin with "1" too, but the lowest index wins; for the same reason the empty
  // prefix, which fits each text, gives 0.
  EXPECT_EQ(days.IndexStartingWith("1"), 1);
  EXPECT_EQ(days.IndexStartingWith("12"), 12);
  EXPECT_EQ(days.IndexStartingWith("*"), 0);
  EXPECT_EQ(days.IndexStartingWith(""), 0);
  EXPECT_EQ(days.IndexStartingWith("40"), -1);
}

TEST(EditListModel, EndOfEditRecords) {
  EditListModel model;
  // The cell is set once and EndEdit leaves it in place, so each record below carries 4 and 2. A
  // text is cut to 64 characters, and a choice record leaves its text empty because the key says
  // it all.
  model.SetEditCell(4, 2);
  const std::string long70(70, 'a');
  const struct {
    int editor;
    std::optional<std::string> text;
    int32_t key;
    std::optional<EditListRecord> record;
  } kCases[] = {
      {EditListModel::kTextEditorId, "Easter", 0, EditListRecord{EditListRecord::Kind::kText, 0, 4, 2, "Easter", 0}},
      {EditListModel::kTextEditorId, long70, 0,
       EditListRecord{EditListRecord::Kind::kText, 0, 4, 2, std::string(64, 'a'), 0}},
      // A text edit ended with Escape tells the owner nothing.
      {EditListModel::kTextEditorId, std::nullopt, 0, std::nullopt},
      {EditListModel::kChoiceEditorId, "12", 12, EditListRecord{EditListRecord::Kind::kChoice, 0, 4, 2, "", 12}},
      // A cancelled choice still reports its key.
      {EditListModel::kChoiceEditorId, std::nullopt, 7, EditListRecord{EditListRecord::Kind::kChoice, 0, 4, 2, "", 7}},
      {99, "x", 1, std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(model.EndEdit(c.editor, c.text, c.key), c.record) << c.editor;
}

TEST(EditListModel, EditorPlacement) {
  using platform::Rect;
  const struct {
    Rect cell;
    int32_t width;
    bool choice;
    Rect rect;
    int32_t scroll;
  } kCases[] = {
      {{10, 20, 90, 36}, 80, false, {10, 20, 90, 40}, 0},      // edit: 4 pixels taller
      {{10, 20, 90, 36}, 80, true, {10, 20, 90, 516}, 0},      // choice: 30 cell heights more
      {{150, 20, 230, 36}, 80, false, {150, 20, 200, 40}, 0},  // cut at the client's right edge
      {{-30, 20, 50, 36}, 80, false, {0, 20, 80, 40}, -30},    // scrolled into view from the left
      {{260, 20, 340, 36}, 80, false, {0, 20, 80, 40}, 260},   // ... and from the right
  };
  for (const auto& c : kCases) {
    // The client is 200 wide. For the 16 high cell the bottom is 36 + 4 = 40 for an edit and 36 +
    // 30 * 16 = 516 for a choice. A cell that starts inside the client is cut at 200, but one that
    // starts outside is put at 0 with its full width, and scroll then equals the cell's left.
    const EditListModel::Placement p = EditListModel::PlaceEditor(c.cell, c.width, 200, c.choice);
    EXPECT_EQ(p.rect, c.rect) << c.cell.left;
    EXPECT_EQ(p.scroll, c.scroll) << c.cell.left;
  }
}

TEST(EditListModel, TheTextEditGrowsToTheRightUpToTheClientEdge) {
  // The edit needs 5 pixels beyond the text's width: 76 + 5 = 81 gives a right edge of 10 + 81 =
  // 91. A text that fits leaves the edge at 90, and 400 would give 415, which is capped at 200.
  EXPECT_EQ(EditListModel::GrownRight(10, 90, 70, 200), 90);  // 75 fits into 80
  EXPECT_EQ(EditListModel::GrownRight(10, 90, 76, 200), 91);  // 81 does not
  EXPECT_EQ(EditListModel::GrownRight(10, 90, 400, 200), 200);
}

}  // namespace
