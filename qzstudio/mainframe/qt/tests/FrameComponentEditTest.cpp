// The main frame's component-edit units: kCmdEditComponent from the workspace tree makes a
// white sheet document of mode 'L' tied to a new item named with the first free
// "Unit%d" (an item or a file of the name takes it); closing the unit's window
// leaves its item without a document.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <filesystem>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

namespace {

// The constructor opens a sample and keeps the tree node of its source folder, which EditComponent
// sends along with the posted command as the place for the new unit. The command is handled later
// by the event loop, so EditComponent waits until the workspace counts one more component before
// it looks the item up. Tests then follow that item to its document and the window around it.
class FrameComponentEditTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameComponentEditTest() {
    const std::string workspace = OpenSample("start_stop");
    EXPECT_FALSE(workspace.empty());
    folder = std::filesystem::path(workspace).parent_path().string() + "/";
    sources = GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode;
  }
  // The unit that kCmdEditComponent makes under Source Files.
  WorkspaceItem* EditComponent() {
    const int before = GetWorkspaceManager().CountOfType(WSITEM_COMPONENT);
    frame_->Post(kCmdEditComponent, 0, static_cast<intptr_t>(sources));
    qztest::PumpUntil([before] { return GetWorkspaceManager().CountOfType(WSITEM_COMPONENT) > before; });
    WorkspaceItem* made = nullptr;
    WorkspaceWalk walk(GetWorkspaceManager());
    for (auto item = walk.First(); item; item = walk.Next()) {
      // The item is looked up again by its tree node, so the caller gets the manager's own item
      // and can watch it change. Later matches replace earlier ones: with Unit1 and Unit2 present,
      // the last in walk order is returned, and null if there is none.
      if (item->type == WSITEM_COMPONENT) made = GetWorkspaceManager().GetItemByTreeItem(item->treeNode);
    }
    return made;
  }

  std::string folder;
  TreeNode sources = kNoNode;
};

TEST_F(FrameComponentEditTest, ANewUnitIsAWhiteComponentSheetNamedUnit1) {
  // Cleared first, so that the modified flag checked below can only come from the new unit.
  GetWorkspaceManager().SetModified(0);
  WorkspaceItem* item = EditComponent();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->displayName, "Unit1");
  EXPECT_EQ(item->filePath, folder + "Unit1.fbl");
  EXPECT_EQ(item->templateId, kComponentTemplate);
  EXPECT_EQ(item->IsOpened(), 1);
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 1);
  auto* document = dynamic_cast<SchemaEditorDoc*>(item->document);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetTitle(), "Unit1");
  EXPECT_EQ(document->GetDocumentId(), item->documentId);
  EXPECT_EQ(document->GetWorkspaceItemState(), 1);
  EXPECT_EQ(frame_->GetActiveDocument(), document);
  EXPECT_EQ(document->GetMode(), 'L');
  EXPECT_EQ(document->GetBackView().GetMode(), 'L');
  // These colour slots are the ones turned white; the grid's slot, checked on the view below,
  // stays 0, which is black.
  for (const int index : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 26, 27})
    EXPECT_EQ(document->GetBackView().GetColor(index), 0xFFFFFFu) << index;
  auto* frame = dynamic_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(document));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetView().Painting().GetColor(5), 0u) << "the grid";
}

TEST_F(FrameComponentEditTest, TheNameIsTheFirstThatNoItemOrFileHas) {
  WorkspaceItem* first = EditComponent();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->displayName, "Unit1");
  EXPECT_EQ(EditComponent()->displayName, "Unit2") << "Unit1 is an item";
  // An empty file is enough, as only its name matters. Unit1 and Unit2 are items by now and Unit3
  // is taken on disk, so the next free number is 4.
  qztest::WriteWholeFile(folder + "Unit3.fbl", "");
  EXPECT_EQ(EditComponent()->displayName, "Unit4") << "Unit3.fbl is a file";
}

TEST_F(FrameComponentEditTest, ClosingTheUnitLeavesItsItemWithoutADocument) {
  WorkspaceItem* item = EditComponent();
  ASSERT_NE(item, nullptr);
  QMdiSubWindow* frame = frame_->GetDocumentFrame(item->document);
  ASSERT_NE(frame, nullptr);
  frame->close();
  // The document goes away through the event loop after close(), so the test pumps until the link
  // is cleared. The item itself outlives its window and can still be read.
  EXPECT_TRUE(qztest::PumpUntil([item] { return item->document == nullptr; }));
  EXPECT_EQ(item->IsOpened(), 0);
}

}  // namespace
