/*
 * Drives WatchSectionsEdit, the logic behind the watch sections dialog, without a window. The
 * editor works on two lists it is given: the copy, whose sections it adds, renames and removes,
 * and the live manager, whose watches decide whether a section may go. Adding takes two calls, New
 * to enter the mode and Update to give the name, and the list grows only at the second. A call
 * answers with the text of the box to show, empty when it succeeded, and reports the selected row
 * through its argument.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qzstudio/dialogs/WatchSectionsEdit.h"
#include "qzstudio/dialogs/tests/WatchSectionLists.h"

namespace {

using qztest::AddSection;
using qztest::Codes;

class WatchSectionsEditTest : public ::testing::Test {
 protected:
  // The editor already exists when this body runs, so its rows are filled here, after the three
  // sections are in the list.
  WatchSectionsEditTest() {
    AddSection(copy, 0, "Watch Section");
    AddSection(copy, 1, "Pumps");
    AddSection(copy, 2, "Valves");
    edit.FillRows();
  }
  // Rows are looked up by code because a removal shifts the later ones: without code 1, code 2
  // moves from row 2 to row 1.
  int RowOf(uint8_t code) const {
    for (std::size_t i = 0; i < edit.Rows().size(); ++i) {
      if (edit.Rows()[i].code == code) return static_cast<int>(i);
    }
    return -1;
  }
  // A watch of the live manager in the section of that code.
  void Watch(uint8_t code) {
    WatchEntry entry;
    // The mask has one bit for each section code, so code 2 gives 4.
    entry.sectionMask = 1u << code;
    live.AppendEntry(&entry);
  }

  WatchSectionList copy;
  WatchManager live;
  // Declared after copy and live because it is built from them and sees later changes to both.
  WatchSectionsEdit edit{copy, live};
};

// The steps of the dialog in order, each with the box it shows and the codes left.
TEST_F(WatchSectionsEditTest, RemovingNamingAndTheLowestFreeCode) {
  struct Step {
    const char* what;
    std::function<std::string()> run;
    std::string box;
    std::vector<int> codes;
  };
  // The steps share this row by reference: a removal sets it, and the following Update writes the
  // row of the section it added.
  int row = -1;
  const std::vector<Step> steps = {
      {"remove 1",
       [&] {
         row = RowOf(1);
         return edit.Remove(row);
       },
       "",
       {0, 2}},
      {"remove 2",
       [&] {
         row = RowOf(2);
         return edit.Remove(row);
       },
       "",
       {0}},
      {"remove the default",
       [&] {
         row = RowOf(0);
         return edit.Remove(row);
       },
       "Can't remove the default watch section",
       {0}},
      {"new", [&] { return edit.New(); }, "", {0}},
      {"name it", [&] { return edit.Update(row, "Heaters"); }, "", {0, 1}},
      {"new again", [&] { return edit.New(); }, "", {0, 1}},
      {"an existing name",
       [&] { return edit.Update(row, "Heaters"); },
       "A section with this name already exists",
       {0, 1}},
      {"a bad character", [&] { return edit.Update(row, "Heaters!"); }, "Invalid section name", {0, 1}},
      {"another", [&] { return edit.Update(row, "Fans"); }, "", {0, 1, 2}},
      {"remove all", [&] { return edit.RemoveAll(); }, "", {0}},
  };
  // The order counts, since a step starts from what the previous ones left. With only code 0 left,
  // "Heaters" takes 1 and "Fans" then takes 2. "Fans" needs no further New, because the two
  // refused names leave the editor in its new mode.
  for (const Step& step : steps) {
    EXPECT_EQ(step.run(), step.box) << step.what;
    EXPECT_EQ(Codes(copy), step.codes) << step.what;
    EXPECT_EQ(edit.Rows().size(), step.codes.size()) << step.what;
  }
  EXPECT_STREQ(copy.Get(0)->GetName(), "Watch Section");
  EXPECT_EQ(edit.Rows()[0].name, "Watch Section");
}

TEST_F(WatchSectionsEditTest, ANewSectionIsSelectedAndRenamingKeepsItsCode) {
  int row = -1;
  ASSERT_EQ(edit.New(), "");
  EXPECT_EQ(edit.GetMode(), WatchSectionsEdit::kNew);
  ASSERT_EQ(edit.Update(row, "Motor 2"), "");
  // The fixture's codes 0 to 2 fill rows 0 to 2, so the new section gets code 3 at row 3 and is
  // shown as number 4.
  EXPECT_EQ(row, 3);
  EXPECT_EQ(edit.Rows()[3].code, 3);
  EXPECT_EQ(edit.Rows()[3].number, "4");
  EXPECT_EQ(edit.GetMode(), WatchSectionsEdit::kIdle);
  row = RowOf(1);
  edit.Modify();
  ASSERT_EQ(edit.Update(row, "Valves"), "");  // a name in use is fine when renaming
  EXPECT_STREQ(copy.FindById(1)->GetName(), "Valves");
  EXPECT_EQ(edit.Rows()[static_cast<std::size_t>(row)].name, "Valves");
  EXPECT_EQ(edit.SelectedName(row), "Valves");
}

TEST_F(WatchSectionsEditTest, SectionsHoldingWatchesStay) {
  Watch(2);
  int row = RowOf(2);
  EXPECT_EQ(edit.Remove(row), "This section contains watches, remove all the watches before delete");
  // One section in use refuses the whole removal: section 1 holds no watch, yet it is still there
  // to be removed next.
  EXPECT_EQ(edit.RemoveAll(), "Sections contain watches, remove all the watches before delete");
  row = RowOf(1);
  EXPECT_EQ(edit.Remove(row), "");
  EXPECT_EQ(row, -1);
  EXPECT_EQ(Codes(copy), (std::vector<int>{0, 2}));
  EXPECT_EQ(edit.Rows()[1].number, "3");  // the numbers are not written again
}

TEST_F(WatchSectionsEditTest, ThirtyTwoSectionsAreTheMost) {
  // Codes 3 to 31 add 29 sections to the fixture's three, which makes 32. They go straight into
  // the list, past the editor's check for equal names, so the rows are filled again.
  for (uint8_t code = 3; code < 32; ++code) AddSection(copy, code, "More");
  edit.FillRows();
  EXPECT_EQ(edit.New(), "Sorry, max number of sections reached");
  EXPECT_EQ(edit.GetMode(), WatchSectionsEdit::kIdle);
}

// UpdateControls as a function of the mode, the selection and the typed name.
TEST_F(WatchSectionsEditTest, TheControlsFollowModeSelectionAndName) {
  struct Case {
    int mode;
    int row;
    const char* name;
    WatchSectionsControls expected;
  };
  // The fifth flag follows the name: in mode 1 it is off for an empty name and for the existing
  // "Pumps", but on for "pumps", as case counts. In mode 2 "Pumps" is accepted again.
  const Case cases[] = {
      {0, -1, "", {true, false, false, true, false, false, true}},
      {0, 1, "", {true, true, true, true, false, false, true}},
      {1, 1, "", {false, false, false, false, false, true, false}},
      {1, -1, "Fans", {false, false, false, false, true, true, false}},
      {1, -1, "Pumps", {false, false, false, false, false, true, false}},
      {1, -1, "pumps", {false, false, false, false, true, true, false}},
      {2, 1, "Pumps", {false, false, false, false, true, true, false}},
  };
  for (const Case& c : cases) {
    // A fresh editor for each case keeps the mode of one from reaching the next. New without
    // Update leaves the shared list as it was.
    WatchSectionsEdit machine(copy, live);
    machine.FillRows();
    if (c.mode == 1) machine.New();
    if (c.mode == 2) machine.Modify();
    const WatchSectionsControls got = machine.UpdateControls(c.row, c.name);
    const WatchSectionsControls& e = c.expected;
    // Compared as vectors, so that a mismatch prints all seven flags.
    EXPECT_EQ((std::vector<bool>{got.newSection, got.modify, got.remove, got.removeAll, got.update, got.name, got.ok}),
              (std::vector<bool>{e.newSection, e.modify, e.remove, e.removeAll, e.update, e.name, e.ok}))
        << c.mode << " " << c.row << " " << c.name;
  }
}

}  // namespace
