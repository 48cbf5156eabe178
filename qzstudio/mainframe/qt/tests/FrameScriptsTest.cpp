// The main frame's script documents: a new script named Main, made in the workspace
// folder and written by save-all; a script item opened once and then only brought to
// the front; a missing script file told and not opened; the script template; a
// script compiled from the tree's menu, assembled only without errors.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>

#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/tests/BuildStandIns.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"

namespace {

// Drives the main frame over the start_stop sample and checks what script commands leave in the
// workspace item, on disk, among the open documents and in the message boxes. The constructor
// opens the sample and keeps its folder and its source folder's tree node, under which the tests
// put their scripts. AddScript enters an item without writing its file, so a test that needs the
// file writes it itself. Commands go in as direct calls or through Post, in which case PumpUntil
// waits for their effect.
class FrameScriptsTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameScriptsTest() {
    const std::string workspace = OpenSample("start_stop");
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed open
    // is only recorded here and the lines below still run.
    EXPECT_FALSE(workspace.empty());
    // The slash is added because the tests build paths by plain concatenation, as in folder +
    // "Main.bas".
    folder = std::filesystem::path(workspace).parent_path().string() + "/";
    sources = GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode;
  }
  // A script item of the workspace for the file `name` of its folder.
  WorkspaceItem& AddScript(const char* name) {
    WorkspaceManager& workspace = GetWorkspaceManager();
    TreeNode node = kNoNode;
    EXPECT_EQ(
        workspace.AddScriptItem(&node, sources, name, (folder + name + ".bas").c_str(), workspace.GetFolder().c_str(),
                                nullptr, workspace.GetNewDocumentId(), kScriptTemplate),
        1);
    // The reference is to the workspace's own item, so a test that holds it sees the document
    // appear there once the script is opened.
    return *workspace.GetItemByTreeItem(node);
  }
  // The document must be open in a script editor frame, since the result of the cast is
  // dereferenced at once.
  BasicScriptEditorFrame& FrameOf(const QZ3BaseDoc* document) {
    return *dynamic_cast<BasicScriptEditorFrame*>(frame_->GetDocumentFrame(document));
  }

  std::string folder;
  TreeNode sources = kNoNode;
};

TEST_F(FrameScriptsTest, ANewScriptIsMadeInTheWorkspaceFolderAndSavedWithTheOthers) {
  // The runner stands in for the name dialog: it fills in the entry and accepts, so no window
  // waits for input.
  ScopedDialog named(kDialogNewScript, DialogTable::Runner<NameEntry>([](QWidget*, NameEntry& entry) {
                       entry.name = "Main";
                       return int{QDialog::Accepted};
                     }));
  ASSERT_EQ(frame_->Scripts().NewScriptDocument(sources), 1);
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SCRIPT);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->filePath, folder + "Main.bas");
  EXPECT_EQ(item->displayName, "Main");
  EXPECT_EQ(item->IsOpened(), 1);
  ASSERT_NE(item->document, nullptr);
  EXPECT_EQ(item->document->GetTitle(), "Main");
  EXPECT_EQ(frame_->GetActiveDocument(), item->document);
  EXPECT_FALSE(std::filesystem::exists(item->filePath));  // the first save writes it
  BasicScriptEditorView& view = FrameOf(item->document).GetView();
  QTest::keyClicks(&view, "Dim a As Integer");
  EXPECT_TRUE(item->document->IsModified());
  EXPECT_EQ(frame_->SaveAllDocuments(), 1);
  // The file holds exactly the typed characters, with no line end added.
  EXPECT_EQ(qztest::ReadWholeFile(item->filePath), "Dim a As Integer");
  EXPECT_FALSE(item->document->IsModified());
  // Cancelled: nothing is made.
  ScopedDialog cancelled(kDialogNewScript,
                         DialogTable::Runner<NameEntry>([](QWidget*, NameEntry&) { return int{QDialog::Rejected}; }));
  // The second runner was set for the same dialog id while the first is still in scope, and it is
  // the one that answers now. The count of 1 below is the script made earlier.
  EXPECT_EQ(frame_->Scripts().NewScriptDocument(sources), 0);
  EXPECT_EQ(GetWorkspaceManager().CountOfType(WSITEM_SCRIPT), 1);
}

// A new script never edited is written by the next save; one named after a file the
// user would not have overwritten leaves that file as it was.
TEST_F(FrameScriptsTest, ANewScriptIsWrittenByTheNextSaveUnlessItsFileWasKept) {
  // The file must be there before the loop, so that the name Kept meets an existing file and the
  // cancel answer has something to refuse.
  qztest::WriteWholeFile(folder + "Kept.bas", "Sub Kept\r\nEnd Sub\r\n");
  for (const auto& [name, answer] :
       {std::pair{"Fresh", platform::kAnswerOk}, std::pair{"Kept", platform::kAnswerCancel}}) {
    // Before C++20 a lambda cannot capture a structured binding by name, so name and answer are
    // copied through init captures.
    ScopedDialog named(kDialogNewScript, DialogTable::Runner<NameEntry>([name = name](QWidget*, NameEntry& entry) {
                         entry.name = name;
                         return int{QDialog::Accepted};
                       }));
    // The handler that was in place is returned here and put back at the end of the round, so the
    // substitute answers only for this one new script.
    const platform::MessageHandler fixture =
        platform::SetMessageHandler([answer = answer](const std::string&, const std::string&, platform::MessageButtons,
                                                      platform::MessageIcon) { return int{answer}; });
    frame_->Scripts().NewScriptDocument(sources);
    platform::SetMessageHandler(fixture);
  }
  EXPECT_EQ(frame_->SaveAllDocuments(), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "Fresh.bas"));
  EXPECT_EQ(qztest::ReadWholeFile(folder + "Kept.bas"), "Sub Kept\r\nEnd Sub\r\n");
}

TEST_F(FrameScriptsTest, AnOpenScriptItemIsOnlyBroughtToTheFront) {
  qztest::WriteWholeFile(folder + "Calc.bas", "Sub Calc\r\nEnd Sub\r\n");
  WorkspaceItem& item = AddScript("Calc");
  // Post does not promise the document on return, so the next line pumps events until the item has
  // one.
  frame_->Post(kCmdOpenDocument, 0, static_cast<intptr_t>(item.treeNode));  // the tree's double click
  ASSERT_TRUE(qztest::PumpUntil([&item] { return item.document != nullptr; }));
  auto* script = dynamic_cast<BasicScriptEditorDoc*>(item.document);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetTitle(), "Calc.bas");
  // The file has CRLF line ends and the view's text has plain LF, so the expected text differs
  // from the bytes written above.
  EXPECT_EQ(FrameOf(script).GetView().text().toStdString(), "Sub Calc\nEnd Sub\n");
  // The new sheet gives the frame a second document, so that finding the script's window active
  // below shows it was brought forward.
  QZ3BaseDoc* sheet = frame_->CreateDocumentFromTemplate(kSheetTemplate);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(frame_->Scripts().OpenScriptItemById(item.documentId), 1);
  EXPECT_EQ(item.document, script);
  // One script and one sheet: a third document would mean that the script had been opened a second
  // time.
  EXPECT_EQ(frame_->GetDocuments().size(), 2u);
  EXPECT_EQ(frame_->GetMDIClient()->activeSubWindow(), frame_->GetDocumentFrame(script));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FrameScriptsTest, AMissingScriptIsToldAndNotOpened) {
  // Only the workspace item is made; Gone.bas is never written.
  WorkspaceItem& item = AddScript("Gone");
  EXPECT_EQ(frame_->OpenScriptItem(item.treeNode), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0],
            "Document " + item.filePath + " is not accessible or no longer exists.\nNo documents will be opened");
  EXPECT_TRUE(frame_->GetDocuments().empty());
  EXPECT_EQ(item.IsOpened(), 0);
  EXPECT_EQ(frame_->Scripts().OpenScriptItemById(999), 0);
}

TEST_F(FrameScriptsTest, TheScriptTemplateMakesAnEmptyScript) {
  auto* script = dynamic_cast<BasicScriptEditorDoc*>(frame_->CreateDocumentFromTemplate(kScriptTemplate));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(FrameOf(script).GetView().text().toStdString(), "");
  EXPECT_FALSE(script->IsModified());
}

TEST_F(FrameScriptsTest, ACompiledScriptIsAssembledOnlyWithoutErrors) {
  qztest::WriteWholeFile(folder + "s1.bas", "' script\r\n");
  const WorkspaceItem& item = AddScript("s1");
  const auto installed = std::exchange(GetBuildCompilers().compileScript, buildtest::CompileScriptStandIn);
  struct Case {
    bool fails;
    bool assembled;
  };
  // The failing case has to come first: nothing here deletes s1.obj between the rounds, so one
  // left by a good compile would make the failing case find it.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.fails ? "errors" : "compiled");
    // The reset also empties scriptLines; otherwise the second round's wait would end at once on
    // the line recorded by the first.
    buildtest::g_standIns = buildtest::StandIns{};
    buildtest::g_standIns.failScript = c.fails;
    frame_->Post(kCmdCompileScript, 0, static_cast<intptr_t>(item.treeNode));  // the script's "compile"
    ASSERT_TRUE(qztest::PumpUntil([] { return !buildtest::g_standIns.scriptLines.empty(); }));
    EXPECT_EQ(buildtest::g_standIns.scriptLines,
              std::vector<std::string>{"\"" + folder + "s1.bas\" -m\"" + folder + "Lst/start_stop.map\""});
    EXPECT_EQ(std::filesystem::exists(folder + "s1.obj"), c.assembled);
  }
  GetBuildCompilers().compileScript = installed;
  EXPECT_TRUE(frame_->GetDocuments().empty()) << "a compile opens nothing";
}

}  // namespace
