// The sheet items of a print preview collected from the workspace: one per sheet in
// workspace order, with the texts of their page headers and two loaded renderers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commons/text/datetime.h"
#include "platform/File.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Every test starts from a fresh fixture whose library is loaded before the body runs; the fatal
// assertion in SetUp skips the body if loading fails. Members are destroyed in reverse order, so
// render and its sheet items go first, then the workspace that refers to the library, then the
// library itself.
class SheetCollection : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk); }

  LibraryV200 library;
  buildtest::WorkspaceDouble workspace{library, ""};
  FBD_Print render;
};

// Four entries go in and three items come out: the script with id 13 is passed over, while sheet
// 14, whose file does not exist, still gets an item with empty renderers. One unreadable sheet
// therefore neither fails the collection nor shifts the order of the others.
TEST_F(SheetCollection, OneItemPerSheetInWorkspaceOrderWithItsDate) {
  workspace.Add(kWorkspaceSheetItem, SampleSheet("blinker"), "Blink", 12);
  workspace.Add(kWorkspaceScriptItem, "/nowhere/script.bas", "Script", 13);
  workspace.Add(kWorkspaceSheetItem, "/nowhere/lost.dfb", "Lost", 14);
  workspace.Add(kWorkspaceSheetItem, SampleSheet("counter"), "Count", 15);
  // A stale list is emptied first.
  render.GetSheetItems().push_back(std::make_unique<PrintSheetItem>(1, "Old", "old.dfb", "01/01/2020 00:00:00"));

  // The clock is read on both sides of the collection because the second may change during it; the
  // lost sheet's time is then accepted if it equals either reading.
  const uint32_t before = GetCurrentDateTime();
  ASSERT_EQ(render.CollectSheets(&workspace, 1.0f), 1);
  const uint32_t after = GetCurrentDateTime();

  ASSERT_EQ(render.GetSheetCount(), 3);
  struct Expected {
    uint16_t id;
    const char* name;
    const char* file;
    bool loaded;
  };
  const Expected expected[] = {
      {12, "Blink", "blinker.dfb", true}, {14, "Lost", "lost.dfb", false}, {15, "Count", "counter.dfb", true}};
  for (int i = 0; i < 3; ++i) {
    PrintSheetItem& item = *render.GetSheetItems()[static_cast<std::size_t>(i)];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(item.GetDocumentId(), expected[i].id);
    EXPECT_EQ(item.GetSheetName(), expected[i].name);
    EXPECT_EQ(item.GetFileName(), expected[i].file);
    EXPECT_TRUE(item.IsIncluded());
    // Both renderers of an item are checked, since each holds its own loaded schema. For the lost
    // sheet both must have no active elements and must not be in printing state.
    for (SchemaEditorBackView* view : {&item.GetSheetView(), &item.GetAuxSheetView()}) {
      EXPECT_EQ(view->GetSchemaEditor().GetActiveCount() > 0, expected[i].loaded);
      EXPECT_EQ(view->IsPrinting(), expected[i].loaded);
    }
  }
  // A sheet file's own time stamp; the lost sheet has the time of the collection.
  EXPECT_EQ(render.GetSheetItems()[0]->GetDateText(), PrintSheetItem::FileDateText(SampleSheet("blinker")));
  char first[kDateTimeTextSize];
  char last[kDateTimeTextSize];
  const std::string lost = render.GetSheetItems()[1]->GetDateText();
  EXPECT_TRUE(lost == FormatDateTime(first, before) || lost == FormatDateTime(last, after)) << lost;
}

// The result 1 reports a completed collection, not a number of sheets: it is the same for a null
// workspace and for one that holds just a script. The null call must still drop the stale item.
TEST_F(SheetCollection, NoWorkspaceOrNoSheetsGiveAnEmptyList) {
  render.GetSheetItems().push_back(std::make_unique<PrintSheetItem>(1, "Old", "old.dfb", "01/01/2020 00:00:00"));
  EXPECT_EQ(render.CollectSheets(nullptr, 1.0f), 1);
  EXPECT_EQ(render.GetSheetCount(), 0);
  workspace.Add(kWorkspaceScriptItem, "/nowhere/script.bas", "Script", 13);
  EXPECT_EQ(render.CollectSheets(&workspace, 1.0f), 1);
  EXPECT_EQ(render.GetSheetCount(), 0);
}

TEST_F(SheetCollection, BlackAndWhiteReachesEveryRendererAndClearingEmptiesThem) {
  for (const char* name : {"blinker", "counter", "start_stop"})
    workspace.Add(kWorkspaceSheetItem, SampleSheet(name), name, 1);
  ASSERT_EQ(render.CollectSheets(&workspace, 1.0f), 1);
  // Switching on and then off means that a renderer which ignored the call would fail one of the
  // two rounds, whatever its initial mode.
  for (const bool on : {true, false}) {
    render.SetBlackAndWhite(on);
    for (const auto& item : render.GetSheetItems()) {
      EXPECT_EQ(item->GetSheetView().IsBlackAndWhite(), on);
      EXPECT_EQ(item->GetAuxSheetView().IsBlackAndWhite(), on);
    }
  }
  render.ClearSheets();
  for (const auto& item : render.GetSheetItems()) {
    EXPECT_EQ(item->GetSheetView().GetSchemaEditor().GetActiveCount(), 0);
    EXPECT_EQ(item->GetAuxSheetView().GetSchemaEditor().GetActiveCount(), 0);
  }
  // With three sheets collected, index 4 lies beyond the list and is refused with 0.
  EXPECT_EQ(render.AddSheet(4, workspace.items[0], workspace, 1.0f), 0);
  // The index names the place in the render's list, not in the workspace: items[2] is start_stop,
  // the third one added, and it must turn up at place 0, where blinker was collected before.
  EXPECT_EQ(render.AddSheet(0, workspace.items[2], workspace, 1.0f), 1);
  EXPECT_EQ(render.GetSheetItems()[0]->GetSheetName(), "start_stop");
}

}  // namespace
