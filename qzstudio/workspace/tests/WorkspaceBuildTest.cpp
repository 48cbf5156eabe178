// The open workspace as the build reads it: registration while open, its sheets and
// scripts in workspace order, and sheets loaded from an open document or the file.
#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

// Plays an open document for the build: the sheet pointer is borrowed and stays null until a test
// sets it, so the test must keep the sheet alive for as long as it is read.
class SheetDocument : public QZ3BaseDoc {
 public:
  SchemaEditor* GetSheet() override { return sheet; }
  SchemaEditor* sheet = nullptr;
};

// Counts through the visitor, which calls back once per component.
int ComponentCount(const SchemaEditor& sheet) {
  int count = 0;
  ForEachSheetComponent(sheet, [&count](const SchemaComponent&) { ++count; });
  return count;
}

// The build reaches the symbol library through a global, so it is set before a sheet is made and
// cleared in TearDown, before library_ goes away with the fixture.
class WorkspaceBuild : public wstest::WorkspaceFixture {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library_);
    SetSymbolLibrary(&library_);
    buildtest::SheetMaker main(library_);
    main.Place("TON", 96, 96);
    // Two blocks in the file against one in the edited sheet further down: the count tells which
    // of the two a load used.
    main.Place("TON", 96, 160);
    ASSERT_TRUE(main.Save(Path("Main.dfb")));
    // The file exists, so loading it fails on its contents and not on a missing file.
    qztest::WriteWholeFile(Path("Broken.dfb"), "not a sheet");
    TakeErrors();  // what saving the test library's symbols reports
  }
  void TearDown() override { SetSymbolLibrary(nullptr); }

  std::string Path(const std::string& name) const { return folder_.path() + name; }

  // Workspace(Variables Plant(Source Files(Main Calc Logic(Broken))))
  void BuildPlant() {
    // The ids 7, 8 and 9 are handed out in tree order. Calc.bas is never written, and Main alone
    // gets a document, which is attached but not yet marked as opened.
    ws_.CreateDefaultTree(0, nullptr, 1);
    TreeNode project = kNoNode, sources = kNoNode, logic = kNoNode;
    ws_.AddProject("Plant", &project, &sources);
    const std::string folder = folder_.path();
    ws_.AddSheetItem(nullptr, sources, "Main", Path("Main.dfb").c_str(), folder.c_str(), &document_, 7, kSheetTemplate);
    ws_.AddScriptItem(nullptr, sources, "Calc", Path("Calc.bas").c_str(), folder.c_str(), nullptr, 8, kScriptTemplate);
    ws_.AddFolder(sources, "Logic", &logic);
    ws_.AddSheetItem(nullptr, logic, "Broken", Path("Broken.dfb").c_str(), folder.c_str(), nullptr, 9, kSheetTemplate);
  }

  qztest::TempFolder folder_;
  LibraryV200 library_;
  SheetDocument document_;
};

TEST_F(WorkspaceBuild, TheOpenWorkspaceIsTheBuilds) {
  BuildPlant();
  const std::vector<BuildWorkspaceItem> items = ws_.Items();
  ASSERT_EQ(items.size(), 3u) << "sheets and scripts only";
  const std::pair<uint8_t, std::string> expected[] = {
      {kWorkspaceSheetItem, "Main"}, {kWorkspaceScriptItem, "Calc"}, {kWorkspaceSheetItem, "Broken"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].type, expected[i].first) << i;
    EXPECT_EQ(items[i].name, expected[i].second) << i;
    EXPECT_EQ(items[i].fileName, Path(expected[i].second + (i == 1 ? ".bas" : ".dfb"))) << i;
    // Ids run on from 7 in the order BuildPlant gave them: Main 7, Calc 8, Broken 9.
    EXPECT_EQ(items[i].id, 7 + i) << i;
  }

  EXPECT_EQ(GetBuildWorkspace(), nullptr) << "a workspace still being made is not open";
  const std::string file = Path("plant.qzw");
  ASSERT_EQ(ws_.SaveWorkspaceFile(file.c_str()), 1);
  ws_.Close();
  // Loading is what registers the workspace. Saving the tree did not, and Close takes the
  // registration away again.
  ASSERT_EQ(ws_.LoadWorkspaceFile(file.c_str()), 1);
  EXPECT_EQ(GetBuildWorkspace(), &ws_);
  EXPECT_EQ(ws_.Items().size(), 3u);
  ws_.Close();
  EXPECT_EQ(GetBuildWorkspace(), nullptr);

  // The same path now holds text that is no workspace, so this load gets as far as reading the
  // file and fails there.
  qztest::WriteWholeFile(file, "not a workspace");
  EXPECT_EQ(ws_.LoadWorkspaceFile(file.c_str()), 0);
  EXPECT_EQ(GetBuildWorkspace(), nullptr) << "a failed load opens nothing";
  TakeErrors();
}

TEST_F(WorkspaceBuild, SheetsComeFromTheOpenDocumentOrTheFile) {
  BuildPlant();
  const BuildWorkspaceItem main{kWorkspaceSheetItem, "", "Main", 7};
  SchemaEditor sheet;
  // document_ is attached to item 7, but its sheet is still null and the item is not opened, so
  // the two components can come from Main.dfb alone.
  ASSERT_EQ(ws_.LoadItemSheet(sheet, main), 1);
  EXPECT_EQ(ComponentCount(sheet), 2) << "not opened: read from the file";
  EXPECT_EQ(sheet.GetLibrary(), &library_);

  // This sheet is never saved. One component, width 1200 and right rail 1180 exist in memory only,
  // and edited must outlive the load below because document_ holds a bare pointer to it.
  buildtest::SheetMaker edited(library_);
  edited.Place("TON", 96, 96);
  edited.sheet->ApplyPageSetup(1200, 800, 16, 1180, false);
  document_.sheet = edited.sheet.get();
  // The opened flag switches the source: the same item now loads from document_ instead of the
  // file.
  ws_.GetItemById(7)->SetOpened(1);
  SchemaEditor copy;
  ASSERT_EQ(ws_.LoadItemSheet(copy, main), 1);
  EXPECT_EQ(ComponentCount(copy), 1) << "opened: the document's sheet, unsaved edits and all";
  EXPECT_EQ(copy.GetSheetWidth(), 1200);
  EXPECT_EQ(copy.GetNodeManager().GetRightRail(), 1180);
  EXPECT_EQ(TakeErrors(), std::vector<int>{});
}

TEST_F(WorkspaceBuild, SheetsThatCannotBeLoaded) {
  BuildPlant();
  struct Case {
    BuildWorkspaceItem item;
    int error;
  };
  // Item 9 is in the workspace but its file cannot be read as a sheet, while id 40 was never
  // handed out. The two failures report different codes.
  const Case cases[] = {
      {{kWorkspaceSheetItem, "Broken.dfb", "Broken", 9}, codes::kSheetFault},  // not a sheet file
      {{kWorkspaceSheetItem, "Gone.dfb", "Gone", 40}, -5},                     // no such item
  };
  for (const Case& c : cases) {
    SchemaEditor sheet;
    EXPECT_EQ(ws_.LoadItemSheet(sheet, c.item), 0) << c.item.name;
    // The list must match exactly, so a failure reports one error and not a chain of them.
    EXPECT_EQ(TakeErrors(), std::vector<int>{c.error}) << c.item.name;
  }
  // Item 7 is still in the tree and not opened, so once its file is gone there is nothing to load
  // from. The code is -5, as for an unknown item, and not kSheetFault.
  std::remove(Path("Main.dfb").c_str());
  SchemaEditor sheet;
  EXPECT_EQ(ws_.LoadItemSheet(sheet, {kWorkspaceSheetItem, "", "Main", 7}), 0);
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5}) << "a missing file";
}

}  // namespace
