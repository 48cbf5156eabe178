/*
 * Checks what a document reports outward: item states to the workspace, titles to its frame and
 * its activation to the main frame. The fixture gives the shared workspace manager an in-memory
 * tree and collects the codes of raised errors instead of letting them go elsewhere. Small
 * recorders stand in for the frame and the main window, so a test can compare everything they
 * received, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

class TitleRecorder : public DocumentFrameLink {
 public:
  void UpdateFrameTitle(const std::string& title) override { titles.push_back(title); }
  std::vector<std::string> titles;
};

class FrameRecorder : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t, intptr_t lParam) override { posted.push_back({message, lParam}); }
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  std::vector<std::pair<uint32_t, intptr_t>> posted;
};

class BaseDoc : public ::testing::Test {
 protected:
  BaseDoc() : tree_(store_) {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) { errors_.push_back(report.code); });
    // The tree is attached before the default tree is created, so that the nodes land in store_,
    // where the test of the item states looks them up.
    GetWorkspaceManager().SetTreeCtrl(&tree_);
    GetWorkspaceManager().CreateDefaultTree(1, "P", 1);
  }
  ~BaseDoc() override {
    // The workspace is closed while its tree is still attached, then detached, because the manager
    // outlives this fixture's members.
    GetWorkspaceManager().Close();
    GetWorkspaceManager().SetTreeCtrl(nullptr);
    SetRaiseErrorHandler(previous_);
  }

  // Declared before tree_, which is built on it and must be destroyed first.
  MemoryTree store_;
  TreeControl tree_;
  std::vector<int> errors_;
  RaiseErrorHandler previous_;
};

TEST_F(BaseDoc, WorkspaceItemStateReachesTheItemOfTheId) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  // The path goes from the root to its second child, and from there to that one's first child, the
  // parent of the new sheet item.
  const TreeNode sources = store_.GetChildren(store_.GetChildren(store_.GetFirstRoot())[1])[0];
  ASSERT_EQ(workspace.AddSheetItem(nullptr, sources, "S", "/w/S.fbd", "/w", nullptr, 7, 88), 1);
  QZ3BaseDoc document;
  document.SetWorkspaceItemState(1);  // id 0
  EXPECT_EQ(document.GetWorkspaceItemState(), 1);
  document.SetDocumentId(8);  // no item has it
  document.SetWorkspaceItemState(0);
  EXPECT_EQ(document.GetWorkspaceItemState(), 0);
  // One error comes from id 0 and one from id 8. Both times the document kept the state it was
  // given.
  EXPECT_EQ(errors_, (std::vector<int>{1, 1}));
  document.SetDocumentId(7);
  document.SetWorkspaceItemState(1);
  EXPECT_EQ(workspace.GetItemById(7)->itemModified, 1);
  // The count is still two, so the report for id 7 raised nothing.
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(BaseDoc, NameBufferIsReusedWhenTheNameFitsAndEveryNameRetitles) {
  QZ3BaseDoc document;
  TitleRecorder frame;
  document.SetFirstView(&frame);
  EXPECT_EQ(document.GetDocumentName(), nullptr);
  document.SetDocumentName("Conveyor");
  const char* first = document.GetDocumentName();
  document.SetDocumentName("Belt");
  // "Belt" needs 5 bytes and the buffer has 9, so the address stays. The next name needs 20 and
  // gets a new buffer, after which the old pointer is no longer used.
  EXPECT_EQ(document.GetDocumentName(), first);
  EXPECT_STREQ(document.GetDocumentName(), "Belt");
  document.SetDocumentName("Conveyor belt drive");
  EXPECT_STREQ(document.GetDocumentName(), "Conveyor belt drive");
  EXPECT_EQ(frame.titles, (std::vector<std::string>{"Conveyor", "Belt", "Conveyor belt drive"}));
  // A title set directly leaves the name alone, so the two can differ.
  document.UpdateTitle(" *Debug* ");
  EXPECT_EQ(document.GetTitle(), " *Debug* ");
  EXPECT_STREQ(document.GetDocumentName(), "Conveyor belt drive");
}

TEST_F(BaseDoc, CreationNumberActivationAndNoSaveQuestion) {
  // The counter is shared by the whole process, so the test sets it. The document takes 41 as it
  // stands, and only in OnNewDocument; before that its number is 0.
  NewDocumentCounter() = 41;
  QZ3BaseDoc document;
  EXPECT_EQ(document.GetCreationNumber(), 0);
  EXPECT_EQ(document.OnNewDocument(), 1);
  EXPECT_EQ(document.GetCreationNumber(), 41);
  document.SetModifiedFlag(true);
  EXPECT_EQ(document.SaveModified(), 1);
  FrameRecorder mainFrame;
  SetMainFrame(&mainFrame);
  EXPECT_EQ(document.NotifyMainFrame(), 1);
  // The recorder is local, so it is taken out before the test ends.
  SetMainFrame(nullptr);
  ASSERT_EQ(mainFrame.posted.size(), 1u);
  EXPECT_EQ(mainFrame.posted[0].first, USERMSG_DOCUMENT_ACTIVATED);
  // The message carries the document's own address, by which the receiver can tell which one was
  // activated.
  EXPECT_EQ(mainFrame.posted[0].second, reinterpret_cast<intptr_t>(&document));
}

}  // namespace
