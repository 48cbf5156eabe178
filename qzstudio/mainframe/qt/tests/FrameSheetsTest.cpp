// The main frame's commands on sheets: find into the find tab, going to a point from
// the Output pane, the menu of a document's tab, the page properties of an empty
// sheet, a resized sheet written by Save All and the generated files shown read-only.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <filesystem>

#include "qzstudio/controls/qt/kQC_OutputWindow.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/EnvironmentCopies.h"
#include "qzstudio/dialogs/FindRequest.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/dialogs/SheetSizeRecord.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"

namespace {

using qztest::PumpUntil;

// Drives the main frame over the "blinker" sample, opened anew for each test. A test sends a
// command or message to the frame, and where a dialog would ask the user, a ScopedDialog puts a
// runner under the dialog's id that fills in its record and returns the result code. The outcome
// is then read back from the workspace item, the document, the panes or the files on disk. The
// item's document pointer is null until the sheet is opened, so it serves as the sign of an open
// sheet.
class FrameSheetsTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameSheetsTest() {
    EXPECT_TRUE(initialised_);
    EXPECT_FALSE(OpenSample("blinker").empty());
  }
  // Looks the item up on each call, so the state read is current after a command. The result is
  // dereferenced unchecked: the workspace must hold a sheet.
  static WorkspaceItem& Sheet() { return *GetWorkspaceManager().GetItemByType(WSITEM_SHEET); }
  bool NoDocuments() const {
    // Objects released with deleteLater go away only when their DeferredDelete event is delivered.
    // Sending those events here, for all receivers, lets the list be judged after the closed
    // documents are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame_->GetDocuments().empty();
  }
};

TEST_F(FrameSheetsTest, FindListsTheHitsAndTheirCount) {
  SchemaEditor sheet;
  // A separate copy of the sheet supplies the text to search for, so the test depends on no fixed
  // reference name.
  ASSERT_EQ(GetWorkspaceManager().LoadItemSheet(sheet, {kWorkspaceSheetItem, "", "", Sheet().documentId}), 1);
  std::string reference;
  ForEachSheetComponent(sheet, [&reference](const SchemaComponent& c) {
    // Keeps the first reference that isn't empty; later components find the string filled and
    // leave it.
    if (reference.empty() && c.reference.GetStrLength() > 0) reference = c.reference.GetSafeString();
  });
  ASSERT_FALSE(reference.empty());
  ScopedDialog find(kDialogFind, DialogTable::Runner<FindRequest>([&reference](QWidget*, FindRequest& request) {
                      request = MakeFindRequest(reference.c_str(), FindOptions(true, true));
                      // The braces turn Qt's enum value into a plain int, which becomes the
                      // lambda's return type.
                      return int{QDialog::Accepted};
                    }));
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdFind));
  const std::string text = frame_->GetOutputPane()->FindWindow().GetAllText();
  EXPECT_NE(text.find("Sheet " + Sheet().displayName + ", found reference " + reference + " in component "),
            std::string::npos)
      << text;
  // Only the wording of the closing line is checked, so the number of hits in the sample may
  // change.
  EXPECT_NE(text.find("occurrence(s) have been found"), std::string::npos) << text;
}

TEST_F(FrameSheetsTest, GoingToASourcePointOpensTheSheetAndMarksIt) {
  SchemaEditor sheet;
  ASSERT_EQ(GetWorkspaceManager().LoadItemSheet(sheet, {kWorkspaceSheetItem, "", "", Sheet().documentId}), 1);
  platform::Point centre;
  // Each component overwrites the point, so the last one visited gives the target.
  ForEachSheetComponent(sheet, [&centre](const SchemaComponent& c) { centre = c.GetCenter(); });
  // Packs the point into one message parameter, x in the low 16 bits and y in the next 16: x 100
  // and y 50 give 50 * 65536 + 100 = 3276900. The mask on x keeps the sign bits of a negative
  // value out of y's half.
  const intptr_t point = (centre.x & 0xFFFF) | (centre.y & 0xFFFF) << 16;
  // Must come before the other message, which opens the sheet and would leave nothing to tell the
  // two apart.
  frame_->Send(USERMSG_GOTO_SOURCE_IF_OPEN, Sheet().documentId, point);
  EXPECT_EQ(Sheet().document, nullptr) << "only an open sheet";
  frame_->Send(USERMSG_GOTO_SOURCE, Sheet().documentId, point);
  ASSERT_NE(Sheet().document, nullptr);
  EXPECT_GE(Sheet().document->GetSheet()->GetSelectionCount(), 1);
}

TEST_F(FrameSheetsTest, TheDocumentMenuClosesOrSaves) {
  std::vector<int> kinds;
  int answer = kCmdCloseDocument;
  // Takes the place of the popup: picks the action whose data is the wanted command id. If none
  // matches, it records the menu's size and returns null, as a dismissed menu would, so an empty
  // list later proves the command was offered.
  frame_->Sheets().SetDocumentMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      if (action->data().toInt() == answer) return action;
    }
    kinds.push_back(static_cast<int>(menu.actions().size()));
    return nullptr;
  });
  ASSERT_NE(frame_->OpenItemDocumentById(Sheet().documentId), nullptr);
  frame_->Send(USERMSG_DOCUMENT_CONTEXTMENU, 999, 0);
  EXPECT_NE(Sheet().document, nullptr) << "an unknown item does nothing";
  frame_->Send(USERMSG_DOCUMENT_CONTEXTMENU, Sheet().documentId, 0);
  EXPECT_EQ(Sheet().document, nullptr);
  // The item lets go of its document at once, but the frame's list is empty only after the
  // deferred deletion, hence the wait.
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); }));
  EXPECT_TRUE(kinds.empty()) << "the menu offered close";
}

TEST_F(FrameSheetsTest, PagePropertiesOfAnEmptySheet) {
  ScopedDialog named(kDialogNewSheet, DialogTable::Runner<NameEntry>([](QWidget*, NameEntry& entry) {
                       entry.name = "Empty";
                       return int{QDialog::Accepted};
                     }));
  // The last parameter carries the tree node of the folder that receives the new sheet.
  frame_->Send(kCmdNewSheet, 0,
               static_cast<intptr_t>(GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode));
  WorkspaceItem* item =
      GetWorkspaceManager().GetItemByPath(GetWorkspaceManager().GetFolderWithBackslash() + "Empty.dfb");
  ASSERT_NE(item, nullptr);
  SchemaEditor& sheet = *item->document->GetSheet();
  const int width = sheet.GetSheetWidth();
  struct Case {
    double x, y;
    int16_t width;
    bool resized;
  };
  // The first case confirms the present size and so changes nothing; its width of 0 is never
  // compared. In the others a width of 100 is raised to the minimum of 400, and 30000 is cut to
  // the maximum of 20000.
  const Case cases[] = {{static_cast<double>(width), static_cast<double>(sheet.GetSheetHeight()), 0, false},
                        {100, 100, 400, true},
                        {30000, 500, 20000, true}};
  for (const Case& c : cases) {
    SheetSizeRecord shown;
    ScopedDialog page(kDialogPageProperties, DialogTable::Runner<SheetSizeRecord>([&](QWidget*, SheetSizeRecord& r) {
                        // Copied before Save, so the limits checked below are those the command
                        // handed to the dialog.
                        shown = r;
                        r.Save(c.x, c.y);
                        return kIdSheetOk;
                      }));
    // Cleared for each case, so that the flag read afterwards comes from this case alone.
    GetWorkspaceManager().SetModified(0);
    EXPECT_EQ(frame_->Sheets().PagePropertiesCommand(item->treeNode), c.resized ? 1 : 0);
    EXPECT_EQ(shown.sizes[0], 400);
    EXPECT_EQ(shown.sizes[1], 400);
    EXPECT_EQ(shown.sizes[2], 20000);
    EXPECT_EQ(GetWorkspaceManager().IsModified(), c.resized ? 1 : 0);
    if (c.resized) {
      EXPECT_EQ(sheet.GetSheetWidth(), c.width);
    }
  }
}

TEST_F(FrameSheetsTest, TheGeneratedFilesShowReadOnly) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  const std::string folder = workspace.GetFolderWithBackslash();
  std::filesystem::create_directories(folder + "Lst");
  qztest::WriteWholeFile(folder + "Lst/diag.txt", "line 1\r\nline 2\r\n");
  workspace.RemoveItem(workspace.GetItemByType(WSITEM_PROJECT)->treeNode);
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOutputFiles));
  ASSERT_EQ(frame_->GetDocuments().size(), 1u) << "without a project only diag.txt";
  EXPECT_EQ(frame_->GetDocuments().front()->GetTitle(), "diag.txt");
  EXPECT_TRUE(shown_.empty());

  std::filesystem::remove(folder + "Lst/diag.txt");
  EXPECT_EQ(frame_->Sheets().OpenTextFile(folder + "Lst/diag.txt"), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front(), "File " + folder + "Lst/diag.txt does not exist");

  // With no workspace open there are no generated files: none is looked for in the
  // root of the file system or the current folder.
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  // Drops the message about the missing file, so the count below covers only the next command.
  shown_.clear();
  frame_->ExecuteCommand(kCmdOutputFiles);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front().find("No workspace is open"), 0u) << shown_.front();
  EXPECT_TRUE(NoDocuments());
}

}  // namespace

namespace {

TEST_F(FrameSheetsTest, EnvironmentOkRewritesTheConfigurationAndCancelLeavesIt) {
  const std::string config = UserConfigPath();
  ASSERT_NE(frame_->OpenItemDocumentById(Sheet().documentId), nullptr);
  struct Case {
    int answer;
    bool rewritten;
  };
  // Cancel has to run first: after OK the colour table already holds the new colour, and the check
  // for an unchanged one would fail.
  const Case cases[] = {{QDialog::Rejected, false}, {kIdSheetOk, true}};
  for (const Case& c : cases) {
    const std::string before = qztest::ReadWholeFile(config);
    ScopedDialog environment(kDialogEnvironment,
                             DialogTable::Runner<EnvironmentCopies>([&](QWidget*, EnvironmentCopies& copies) {
                               // The copies are changed in both cases, so Cancel has real edits to
                               // discard.
                               copies.colors.colours[20] = DisplayColour{1, 0x123456};
                               copies.colors.colours[9] = DisplayColour{1, 0x654321};
                               return c.answer;
                             }));
    ASSERT_TRUE(frame_->ExecuteCommand(kCmdEnvironment));
    EXPECT_EQ(qztest::ReadWholeFile(config) != before, c.rewritten) << c.answer;
    EXPECT_EQ(GetColorTable()[20].colour == 0x123456u, c.rewritten) << c.answer;
  }
  auto* sheet = static_cast<SchemaEditorDoc*>(Sheet().document);
  EXPECT_EQ(sheet->GetBackView().GetColor(9), 0x654321u) << "the open sheet takes the colours";
}

}  // namespace

namespace {

// A sheet opened from its file and given a new size in its page properties is
// modified: Save All writes it with the new size.
TEST_F(FrameSheetsTest, AResizedSheetIsWrittenBySaveAll) {
  QZ3BaseDoc* document = frame_->OpenItemDocumentById(Sheet().documentId);
  ASSERT_NE(document, nullptr);
  ASSERT_FALSE(document->IsModified());
  ScopedDialog page(kDialogPageProperties, DialogTable::Runner<SheetSizeRecord>([](QWidget*, SheetSizeRecord& r) {
                      r.Save(30000, 500);
                      return kIdSheetOk;
                    }));
  ASSERT_EQ(frame_->Sheets().PagePropertiesCommand(Sheet().treeNode), 1);
  EXPECT_TRUE(document->IsModified());
  ASSERT_EQ(frame_->SaveAllDocuments(), 1);
  EXPECT_FALSE(document->IsModified());
  // Reading the file into a fresh editor proves what was written, not what the open document holds
  // in memory.
  SchemaEditor written;
  written.SetLibrary(GetSymbolLibrary());
  SheetFileSize size;
  ASSERT_EQ(WorkspaceManager::ReadSheetFile(written, Sheet().filePath.c_str(), size), 1);
  // The 30000 asked for was limited to 20000 before saving.
  EXPECT_EQ(size.width, 20000);
}

TEST_F(FrameSheetsTest, WritingAllKeepsTheModifiedFlagsAndSavingAnItemClearsThem) {
  QZ3BaseDoc* document = frame_->OpenItemDocumentById(Sheet().documentId);
  ASSERT_NE(document, nullptr);
  document->SetWorkspaceItemState(1);
  document->SetModifiedFlag(true);
  const std::string path = Sheet().filePath;
  // With the file gone, its presence after the next call can only come from that call.
  std::filesystem::remove(path);
  EXPECT_EQ(frame_->Workspace().WriteAllOpenDocuments(), 1);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(document->IsModified()) << "kept";
  EXPECT_EQ(frame_->SaveItemDocument(Sheet()), 1);
  EXPECT_FALSE(document->IsModified()) << "cleared";
  EXPECT_TRUE(std::filesystem::exists(GetWorkspaceManager().GetFolderWithBackslash() + "Lst/diag.txt"))
      << "the saved sheet's dump";
}

}  // namespace
