// The main frame's workspace commands, with the dialogs, the file chooser and the
// message boxes scripted: a whole session (new, folder, sheet, save, close, open),
// a cancelled New, a sheet file opened as a workspace, the refusals, removals that
// save and close the documents below them, the save before a build, and the recent
// workspaces each command that opens or writes a workspace puts first.
#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/Format.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/FbdImportPaths.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/qt/RecentFilesTool.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

namespace {

using qztest::PumpUntil;

// Drives a real main frame through its command entry points and checks the tree, title, files on
// disk and open documents that result. The fixture replaces what a user would supply with queues:
// `names` feeds the name dialogs, `chosen` the file chooser and the FBD import, `answers` the
// message boxes, while `shown_` keeps each box's text. A test fills the queues before the command
// that consumes them, in the order the command asks. An exhausted queue does not block: boxes then
// answer OK, and dialogs and the chooser cancel.
class FrameWorkspaceTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameWorkspaceTest() {
    EXPECT_TRUE(initialised_);
    platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          // The text is recorded before the answer is picked, so boxes that fall back to OK are
          // still seen by tests that count or search `shown_`.
          shown_.push_back(text);
          if (answers.empty()) return int{platform::kAnswerOk};
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        });
  }

  // Each name dialog answers the next name (empty: cancelled).
  int NameDialog(NameEntry& entry) {
    // Both an empty queue and an empty name cancel, but only the empty name is consumed; popping
    // an empty deque would be undefined.
    if (names.empty() || names.front().empty()) {
      if (!names.empty()) names.pop_front();
      return QDialog::Rejected;
    }
    entry.name = names.front();
    names.pop_front();
    // All four name dialogs share this, so the entry gets a qzw file name in `newFolder` even when
    // a folder or a sheet is being named.
    entry.fileName = NewFileName(newFolder, entry.name, "qzw");
    entry.folder = newFolder;
    return QDialog::Accepted;
  }

  // The node travels as the last message argument, the way the pane's commands receive the item
  // they act on; the middle argument is unused here and stays 0.
  int Command(uint32_t message, TreeNode node) {
    return static_cast<int>(frame_->Send(message, 0, static_cast<intptr_t>(node)));
  }
  static TreeNode NodeOf(uint8_t type) {
    const WorkspaceItem* item = GetWorkspaceManager().GetItemByType(type);
    return item != nullptr ? item->treeNode : kNoNode;
  }
  // The first match in walk order wins, so a test should look up names that occur once in the
  // tree. No match gives kNoNode.
  static TreeNode Named(const std::string& name) {
    WorkspaceWalk walk(GetWorkspaceManager());
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (item->displayName == name) return item->treeNode;
    }
    return kNoNode;
  }
  // The pane's tree as text.
  static std::string Outline(TreeNode node = kNoNode) {
    // kNoNode stands for the level above the top nodes: it contributes no text or parentheses,
    // only its children. A Workspace node with the children Variables and Plant, the latter
    // holding Source Files, becomes "Workspace(Variables Plant(Source Files))".
    const TreeStore& store = GetWorkspaceManager().GetTreeCtrl()->Store();
    std::string out = node == kNoNode ? "" : store.GetText(node);
    const std::vector<TreeNode> children = store.GetChildren(node);
    // A leaf is its bare text, so an empty folder and a sheet look alike in the outline, and an
    // empty tree gives "".
    if (children.empty()) return out;
    if (node != kNoNode) out += '(';
    for (std::size_t i = 0; i < children.size(); ++i) out += (i ? " " : "") + Outline(children[i]);
    return node != kNoNode ? out + ')' : out;
  }
  // The closed frames deleted, as the event loop deletes them.
  bool NoDocuments() const {
    // Qt holds deleteLater events back until control returns to an event loop, which a test body
    // does not do by itself. Sending them here lets PumpUntil poll this method until the closed
    // frames are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame_->GetDocuments().empty();
  }
  std::string Title() const { return frame_->windowTitle().toStdString(); }
  // The name is appended directly, which relies on the folder's path ending in a separator.
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.path() + name); }

  std::deque<int> answers;
  std::deque<std::string> names;
  std::string newFolder = folder_.path();  // where the New Workspace dialog puts the workspace
  // This dialog and the three below draw on the one `names` queue, so a test lists names in the
  // order the commands open their dialogs, whichever kind each is.
  ScopedDialog workspaceDialog{
      kDialogNewWorkspace, DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return NameDialog(e); })};
  ScopedDialog folderDialog{kDialogNewFolder,
                            DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return NameDialog(e); })};
  ScopedDialog sheetDialog{kDialogNewSheet,
                           DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return NameDialog(e); })};
  ScopedDialog renameDialog{kDialogRename,
                            DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& e) { return NameDialog(e); })};
  // The FBD import takes the next chosen file, to the workspace's folder.
  ScopedDialog importDialog{kDialogFbdImport, DialogTable::Runner<FbdImportPaths>([this](QWidget*, FbdImportPaths& p) {
                              if (chosen.empty() || !chosen.front()) return int{QDialog::Rejected};
                              p.Choose(chosen.front()->c_str());
                              chosen.pop_front();
                              return int{QDialog::Accepted};
                            })};
  // A nullopt entry is a cancelled choice. The chooser and the import dialog both read this queue.
  std::deque<std::optional<std::string>> chosen;
  ScopedFileChooserScript chooser{[this](const FileChooserRequest&) {
    std::optional<std::string> next = chosen.empty() ? std::nullopt : chosen.front();
    if (!chosen.empty()) chosen.pop_front();
    return next;
  }};
};

TEST_F(FrameWorkspaceTest, ASessionMakesSavesClosesAndOpensTheSameTree) {
  // Consumed one per command: the workspace, then the folder, then the sheet.
  names = {"Plant", "Logic", "Main"};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdNewWorkspace));
  EXPECT_EQ(Outline(), "Workspace(Variables Plant(Source Files))");
  EXPECT_EQ(Command(kCmdAddFolder, NodeOf(WSITEM_SOURCE_FOLDER)), 0);
  Command(kCmdNewSheet, Named("Logic"));
  const std::string tree = "Workspace(Variables Plant(Source Files(Logic(Main))))";
  EXPECT_EQ(Outline(), tree);
  EXPECT_EQ(frame_->GetDocuments().size(), 1u) << "the new sheet opens";
  EXPECT_FALSE(Exists("Plant.qzw")) << "only in memory until saved";

  ASSERT_TRUE(frame_->ExecuteCommand(kCmdSaveWorkspace));
  for (const char* file : {"Main.dfb", "Plant.qzw", "Plant.pcf"}) EXPECT_TRUE(Exists(file)) << file;
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  EXPECT_EQ(Title(), "Tarvex (*empty*)");
  EXPECT_TRUE(GetWorkspaceState().GetProjectFile().GetStrLength() == 0);
  // Closing the workspace only schedules the frames' deletion, so the count is polled rather than
  // read once.
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); }));

  chosen = {folder_.path() + "Plant.qzw"};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  EXPECT_EQ(Outline(), tree);
  EXPECT_EQ(Title(), "Tarvex - " + folder_.path() + "Plant.qzw");
  EXPECT_EQ(std::string(GetIDEConfiguration().ideOptions.folder_lastprojectdir.GetSafeString()), folder_.path());

  // A cancelled New leaves no workspace; a Save then writes nothing.
  const std::string before = qztest::ReadWholeFile(folder_.path() + "Plant.qzw");
  names = {""};
  // The command returns true although the dialog was cancelled: the result says the command was
  // handled, not that a workspace was made. The open workspace is already closed by then, hence
  // the empty title.
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdNewWorkspace));
  EXPECT_EQ(Title(), "Tarvex (*empty*)");
  EXPECT_TRUE(GetWorkspaceState().GetProjectFile().GetStrLength() == 0);
  EXPECT_EQ(frame_->Workspace().SaveWorkspaceCommand(), 0);
  // Comparing the bytes shows that the Save without a workspace did not touch the file of the one
  // that was open before.
  EXPECT_EQ(qztest::ReadWholeFile(folder_.path() + "Plant.qzw"), before);
}

TEST_F(FrameWorkspaceTest, ASheetFileOpensAsAOneSheetWorkspace) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  const std::string sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->filePath;
  const std::string copy = folder_.path() + "Lamp.fbd";
  std::filesystem::copy_file(sheet, copy);
  chosen = {copy};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  EXPECT_EQ(Outline(), "Workspace(Variables Lamp(Source Files(Sources(Lamp))))");
  // The title keeps the .fbd that was opened, while the sheet item already points to a .dfb of the
  // same name. That file and the .qzw are checked after the save.
  EXPECT_EQ(GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->filePath, folder_.path() + "Lamp.dfb");
  EXPECT_EQ(Title(), "Tarvex - " + copy);
  ASSERT_EQ(frame_->GetDocuments().size(), 1u);
  EXPECT_GT(frame_->GetDocuments().front()->GetSheet()->GetActiveCount(), 0);
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdSaveWorkspace));
  EXPECT_TRUE(Exists("Lamp.dfb"));
  EXPECT_TRUE(Exists("Lamp.qzw"));

  // An old project file whose conversion is cancelled leaves an empty workspace.
  std::filesystem::copy_file(sheet, folder_.path() + "Old.pjn");
  chosen = {folder_.path() + "Old.pjn"};
  answers = {platform::kAnswerNo, platform::kAnswerCancel};
  // The command's result is left unchecked; the empty outline and the absent Old.fbd are what
  // count.
  frame_->ExecuteCommand(kCmdOpenWorkspace);
  EXPECT_EQ(Outline(), "") << "the old one closed, no new one";
  EXPECT_FALSE(Exists("Old.fbd"));
}

// No workspace command writes into the data folder: a sheet of it opened as a
// workspace and one added to a workspace are the user's copies, and so is what Save
// Workspace writes of them; a new workspace and Save As are refused there, and told;
// a sheet of it brought in by Quick FBD Import is the user's copy, and so is all the
// import writes.
TEST_F(FrameWorkspaceTest, NoWorkspaceCommandWritesIntoTheDataFolder) {
  std::filesystem::create_directories(data_ + "samples/plant");
  std::filesystem::copy_file(data_ + "samples/blinker/blinker.dfb", data_ + "samples/plant/plant.fbd");
  // Taken after the plant sample is added, so that file belongs to the expected state. The
  // comparison at the end then covers all the commands in between.
  const auto before = qztest::FilesBelow(data_);
  // The user's copies keep the sample's subfolder, so blinker/blinker.dfb in the data folder maps
  // to blinker/blinker.dfb below this path.
  const std::string copies = folder_.path() + "documents/qzstudio/samples/";
  chosen = {data_ + "samples/blinker/blinker.dfb"};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  EXPECT_EQ(Title(), "Tarvex - " + copies + "blinker/blinker.dfb");
  EXPECT_EQ(GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->filePath, copies + "blinker/blinker.dfb");
  chosen = {data_ + "samples/counter/counter.dfb"};
  EXPECT_EQ(Command(kCmdAddExistingSheet, NodeOf(WSITEM_SOURCE_FOLDER)), 0);
  EXPECT_NE(GetWorkspaceManager().GetItemByPath(copies + "counter/counter.dfb"), nullptr);
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdSaveWorkspace));
  EXPECT_TRUE(std::filesystem::is_regular_file(copies + "blinker/blinker.qzw"));

  // Cleared so that the count below covers only the refused Save As and the refused New.
  shown_.clear();
  chosen = {data_ + "samples/blinker/Mine.qzw"};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdSaveWorkspaceAs));
  EXPECT_EQ(Title(), "Tarvex - " + copies + "blinker/blinker.dfb") << "not saved as";
  names = {"Plant"};
  newFolder = data_ + "samples/";
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdNewWorkspace));
  // The refused New has closed the open workspace all the same, whereas the refused Save As above
  // left it open under its old title.
  EXPECT_EQ(Title(), "Tarvex (*empty*)");
  EXPECT_TRUE(GetWorkspaceState().GetProjectFile().GetStrLength() == 0);
  // Only boxes with this phrase are counted, so other messages shown on the way do not upset the
  // total of 2.
  const auto refusals = std::count_if(shown_.begin(), shown_.end(), [](const std::string& told) {
    return told.find("lies in the program's data folder") != std::string::npos;
  });
  EXPECT_EQ(refusals, 2) << ::testing::PrintToString(shown_);

  chosen = {data_ + "samples/plant/plant.fbd"};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdQuickFbdImport));
  // The chosen file was plant.fbd; the title shows the converted .dfb in the user's folder, with
  // the .qzw beside it.
  EXPECT_EQ(Title(), "Tarvex - " + copies + "plant/plant.dfb");
  EXPECT_TRUE(std::filesystem::is_regular_file(copies + "plant/plant.qzw"));
  EXPECT_EQ(qztest::FilesBelow(data_), before);
}

// Every command that opens a workspace file or writes one puts the file first among
// the recent workspaces (a sheet file opened as a workspace is its own entry; the
// fifth falls off); a cancelled or failed one leaves them as they were.
TEST_F(FrameWorkspaceTest, OpeningOrWritingAWorkspacePutsItFirstAmongTheRecentOnes) {
  const std::string counter = CopySample("counter");
  const std::string blinker = CopySample("blinker");
  const std::string copy = folder_.path() + "Copy.qzw";
  const std::string lamp = folder_.path() + "Lamp.fbd";
  std::filesystem::copy_file(folder_.path() + "blinker/blinker.dfb", lamp);
  const std::string lampWorkspace = folder_.path() + "Lamp.qzw";
  const std::string plant = folder_.path() + "Plant.qzw";
  const auto open = [this](std::optional<std::string> path) {
    chosen = {std::move(path)};
    frame_->ExecuteCommand(kCmdOpenWorkspace);
  };
  // The steps build on each other: each expected list follows from the one before, so a step
  // cannot be moved or removed without recomputing those after it. Opening counter again turns
  // {blinker, counter} into {counter, blinker}, a move and not a second entry. Save all puts
  // Lamp.qzw before {lamp, copy, counter, blinker}, and blinker drops off the end because four are
  // kept.
  const struct {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> recent;
  } steps[] = {
      {"open", [&] { open(counter); }, {counter}},
      {"open another", [&] { open(blinker); }, {blinker, counter}},
      {"open cancelled", [&] { open(std::nullopt); }, {blinker, counter}},
      {"open failed", [&] { open(folder_.path() + "none.qzw"); }, {blinker, counter}},
      {"open again", [&] { open(counter); }, {counter, blinker}},
      {"save as",
       [&] {
         chosen = {copy};
         frame_->ExecuteCommand(kCmdSaveWorkspaceAs);
       },
       {copy, counter, blinker}},
      {"save as cancelled",
       [&] {
         chosen = {std::nullopt};
         frame_->ExecuteCommand(kCmdSaveWorkspaceAs);
       },
       {copy, counter, blinker}},
      {"a sheet file", [&] { open(lamp); }, {lamp, copy, counter, blinker}},
      {"save all", [&] { frame_->ExecuteCommand(kCmdSaveAll); }, {lampWorkspace, lamp, copy, counter}},
      {"new, then save",
       [&] {
         // The list is looked at after both commands. Plant.qzw enters at the front and counter,
         // the last of the four, falls off.
         names = {"Plant"};
         frame_->ExecuteCommand(kCmdNewWorkspace);
         frame_->ExecuteCommand(kCmdSaveWorkspace);
       },
       {plant, lampWorkspace, lamp, copy}},
  };
  for (const auto& step : steps) {
    step.run();
    EXPECT_EQ(frame_->RecentFiles().Files(), step.recent) << step.what;
  }
}

TEST_F(FrameWorkspaceTest, RefusalsAreTold) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  const TreeNode sources = NodeOf(WSITEM_SOURCE_FOLDER);
  const std::string present = GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->filePath;
  struct Case {
    std::function<void()> act;
    const char* told;
  };
  // The sheet's file name without its extension, which is also its display name, as the check
  // after the loop relies on.
  const std::string existing = std::filesystem::path(present).filename().replace_extension().string();
  const Case cases[] = {
      {[&] {
         chosen = {present};
         Command(kCmdAddExistingSheet, sources);
       },
       "already present in the workspace"},
      {[&] {
         names = {existing};
         Command(kCmdNewSheet, sources);
       },
       "already exists"},
      {[&] {
         // The first folder is made and the second is refused for having the same name beside it,
         // so this case does leave one Logic folder in the tree.
         names = {"Logic", "Logic"};
         Command(kCmdAddFolder, sources);
         Command(kCmdAddFolder, sources);
       },
       "cannot be used here"},
      // The build's own file names, wherever a sheet is named.
      {[&] {
         // The lower-case spelling matters: the session test makes a sheet named "Main" without a
         // refusal.
         names = {"main"};
         Command(kCmdNewSheet, sources);
       },
       "A sheet cannot be named \"main\""},
      {[&] {
         // The file itself is valid, being a copy of the sample's sheet, so its name is the only
         // ground for refusing it. The import case below works the same way.
         std::filesystem::copy_file(present, folder_.path() + "wit.dfb");
         chosen = {folder_.path() + "wit.dfb"};
         Command(kCmdAddExistingSheet, sources);
       },
       "A sheet cannot be named \"wit\""},
      {[&] {
         std::filesystem::copy_file(present, folder_.path() + "parmstbl.fbd");
         chosen = {folder_.path() + "parmstbl.fbd"};
         Command(kCmdImportSheet, sources);
       },
       "A sheet cannot be named \"parmstbl\""},
      {[&] {
         names = {"ioconfig"};
         Command(kCmdRenameSheet, NodeOf(WSITEM_SHEET));
       },
       "A sheet cannot be named \"ioconfig\""},
  };
  for (const Case& c : cases) {
    // Without this a message left by an earlier case could satisfy the check of a case that showed
    // nothing.
    shown_.clear();
    c.act();
    ASSERT_FALSE(shown_.empty()) << c.told;
    // Only the last box is compared, so a case may show others before the refusal.
    EXPECT_NE(shown_.back().find(c.told), std::string::npos) << shown_.back();
  }
  EXPECT_EQ(frame_->GetDocuments().size(), 0u) << "no sheet made";
  EXPECT_EQ(GetWorkspaceManager().CountOfType(WSITEM_SHEET), 1);
  EXPECT_EQ(GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->displayName, existing) << "not renamed";
  EXPECT_FALSE(std::filesystem::exists(GetWorkspaceManager().GetFolderWithBackslash() + "parmstbl.dfb"))
      << "nothing imported";
  std::string upper = std::filesystem::path(present).filename().string();
  // Only the file name is upper-cased, not the folder, and no such file need exist: the question
  // is whether the workspace's own lookup ignores case.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
  EXPECT_TRUE(WorkspaceTool::IsFileInWorkspace(std::filesystem::path(present).parent_path().string() + "/" + upper))
      << "any letter case";
}

TEST_F(FrameWorkspaceTest, RemovingAProjectSavesAndClosesItsDocuments) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  WorkspaceItem* sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  // Copied out, because the item goes away with the project and the path is needed afterwards.
  const std::string path = sheet->filePath;
  // OpenSample opens no document, so the sheet has to be opened here for the removal to have
  // something to save and close.
  QZ3BaseDoc* document = frame_->OpenItemDocumentById(sheet->documentId);
  ASSERT_NE(document, nullptr);
  document->SetWorkspaceItemState(1);
  document->SetModifiedFlag(true);
  // With the file gone from disk, finding it again after the removal proves that the document was
  // written.
  std::filesystem::remove(path);
  // One answer for each of the two boxes expected: OK to the first, Yes to the one about the
  // unsaved document.
  answers = {platform::kAnswerOk, platform::kAnswerYes};
  Command(kCmdRemoveProject, NodeOf(WSITEM_PROJECT));
  EXPECT_EQ(Outline(), "Workspace(Variables)");
  EXPECT_TRUE(std::filesystem::exists(path)) << "saved on Yes";
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); })) << "and closed";
  ASSERT_EQ(shown_.size(), 2u) << ::testing::PrintToString(shown_);
  EXPECT_NE(shown_[1].find("was touched but not saved"), std::string::npos);
}

TEST_F(FrameWorkspaceTest, AFolderOfNineOpenDocumentsGoes) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  WorkspaceManager& workspace = GetWorkspaceManager();
  // A copy of the path, taken before the loop adds items to the workspace.
  const std::string file = workspace.GetItemByType(WSITEM_SHEET)->filePath;
  names = {"Many"};
  Command(kCmdAddFolder, NodeOf(WSITEM_SOURCE_FOLDER));
  const TreeNode many = Named("Many");
  // Makes S0.dfb to S8.dfb, each a copy of the sample's sheet with a document id of its own, so
  // the folder holds nine separately opened documents.
  for (int n = 0; n < 9; ++n) {
    const std::string copy = workspace.GetFolderWithBackslash() + "S" + std::to_string(n) + ".dfb";
    std::filesystem::copy_file(file, copy);
    TreeNode node = kNoNode;
    ASSERT_EQ(
        workspace.AddSheetItem(&node, many, ("S" + std::to_string(n)).c_str(), copy.c_str(),
                               workspace.GetFolder().c_str(), nullptr, workspace.GetNewDocumentId(), kSheetTemplate),
        1);
    ASSERT_NE(frame_->OpenItemDocumentById(workspace.GetItemByTreeItem(node)->documentId), nullptr) << n;
  }
  ASSERT_EQ(frame_->GetDocuments().size(), 9u);
  answers = {platform::kAnswerOk};
  Command(kCmdContextDelete, many);
  EXPECT_EQ(Named("Many"), kNoNode);
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); }));
  // Leaving out the first letter matches both "Error" and "error".
  for (const std::string& text : shown_) EXPECT_EQ(text.find("rror"), std::string::npos) << text;
}

TEST_F(FrameWorkspaceTest, ABuildSavesFirstUnlessTheUserSaysNo) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  GetWorkspaceManager().SetModified(1);
  answers = {platform::kAnswerNo};
  EXPECT_EQ(frame_->SaveBeforeBuild(), 0);
  // On No the call returns 0 and the modified flag stays set, so the second call has to ask again.
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 1) << "nothing saved";
  answers = {platform::kAnswerYes};
  EXPECT_EQ(frame_->SaveBeforeBuild(), 1);
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 0);
  shown_.clear();
  EXPECT_EQ(frame_->SaveBeforeBuild(), 1) << "nothing modified: saved without asking";
  EXPECT_TRUE(shown_.empty());
}

}  // namespace

namespace {

TEST_F(FrameWorkspaceTest, QuickImportMakesAWorkspaceOfOneSheet) {
  const std::string sample = OpenSample("blinker");
  ASSERT_FALSE(sample.empty());
  const std::string plant = folder_.path() + "plant.fbd";
  std::filesystem::copy_file(GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->filePath, plant);
  // An existing target makes the import ask before replacing it. The text is recognisable, so the
  // checks can tell the old file from an imported one.
  qztest::WriteWholeFile(folder_.path() + "plant.dfb", "an older copy");

  // No to replacing the copy: nothing changes.
  const std::string title = Title();
  chosen = {plant};
  answers = {platform::kAnswerNo};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdQuickFbdImport));
  EXPECT_EQ(qztest::ReadWholeFile(folder_.path() + "plant.dfb"), "an older copy");
  // After No the sample is still the open workspace, so the question comes before the current
  // workspace is given up.
  EXPECT_EQ(std::string(GetWorkspaceState().GetProjectFile().GetSafeString()), sample);
  EXPECT_EQ(Title(), title);

  chosen = {plant};
  answers = {platform::kAnswerYes};
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdQuickFbdImport));
  EXPECT_EQ(Title(), "Tarvex - " + folder_.path() + "plant.dfb");
  // The sheet sits directly below Source Files here, while a sheet file opened as a workspace gets
  // a Sources folder between them.
  EXPECT_EQ(Outline(), "Workspace(Variables plant(Source Files(plant)))");
  // The project file is the .qzw even though the title shows the .dfb.
  EXPECT_EQ(std::string(GetWorkspaceState().GetProjectFile().GetSafeString()), folder_.path() + "plant.qzw");
  EXPECT_TRUE(Exists("plant.qzw"));
  EXPECT_EQ(qztest::ReadWholeFile(folder_.path() + "plant.dfb").substr(0, 6), "Tarvex");
  ASSERT_EQ(frame_->GetDocuments().size(), 1u);
  EXPECT_FALSE(frame_->GetDocuments().front()->IsModified()) << "saved";
}

}  // namespace

namespace {

// The ids of the docked rows.
std::vector<std::vector<int>> RowIds(const CMainFrame& frame) {
  std::vector<std::vector<int>> ids;
  for (const auto& row : frame.TopToolbarRows()) {
    // Each row gets its own list before its bars are added, so the result keeps both the rows and
    // the order within them.
    ids.emplace_back();
    for (const QZToolBar* bar : row) ids.back().push_back(bar->GetId());
  }
  return ids;
}

TEST_F(FrameWorkspaceTest, TheToolbarRowsComeBackFromTheConfiguration) {
  // The user's rows: everything on one row, in an order of its own.
  const int order[] = {kToolbarLibrary, kToolbarCompile, kToolbarStandard, kToolbarDiagramTools};
  // All four are taken out before the first is put back, so that the rows are built anew in the
  // order of the list. removeToolBar also hides a bar, which is why each is shown again below.
  for (const int id : order) frame_->removeToolBar(frame_->FindToolbar(id));
  for (const int id : order) {
    frame_->addToolBar(Qt::TopToolBarArea, frame_->FindToolbar(id));
    frame_->FindToolbar(id)->show();
  }
  ASSERT_TRUE(PumpUntil([this] { return RowIds(*frame_).size() == 1; }));
  const std::vector<std::vector<int>> saved = RowIds(*frame_);
  frame_->SaveXmlConfiguration(1);
  const std::string config = qztest::ReadWholeFile(UserConfigPath());

  // Scrambled again, then put back as the next start does.
  for (const int id : order) frame_->removeToolBar(frame_->FindToolbar(id));
  for (const int id : order) {
    // A break before each bar puts it on a row of its own, giving the four rows awaited below,
    // clearly different from the saved single row.
    frame_->addToolBarBreak(Qt::TopToolBarArea);
    frame_->addToolBar(Qt::TopToolBarArea, frame_->FindToolbar(id));
    frame_->FindToolbar(id)->show();
  }
  ASSERT_TRUE(PumpUntil([this] { return RowIds(*frame_).size() == 4; }));
  // The states in memory are dropped, so what is restored can only come from the configuration
  // file just loaded.
  frame_->GetDockingLayout().GetStates().RemoveAllItems();
  ASSERT_EQ(frame_->LoadXmlConfiguration(), 1);
  EXPECT_EQ(frame_->RestoreToolbarLayout(), 1);
  EXPECT_TRUE(PumpUntil([&] { return RowIds(*frame_) == saved; }));

  // A set naming a toolbar that does not exist is ignored.
  std::string unknown = config;
  // The pattern id="738" is 8 characters long and so is its replacement. Were the id absent,
  // replace would throw on the npos position and the test would fail rather than pass unnoticed.
  unknown.replace(unknown.find("id=\"738\""), 8, "id=\"739\"");
  qztest::WriteWholeFile(UserConfigPath(), unknown);
  frame_->GetDockingLayout().GetStates().RemoveAllItems();
  ASSERT_EQ(frame_->LoadXmlConfiguration(), 1);
  EXPECT_EQ(frame_->RestoreToolbarLayout(), 0);
  // The rows are still those of the successful restore above: a set that is refused moves nothing.
  EXPECT_EQ(RowIds(*frame_), saved);
}

// The four toolbars docked in the default rows again.
void DockDefaultRows(CMainFrame& frame) {
  for (const int id : {kToolbarCompile, kToolbarDiagramTools, kToolbarStandard, kToolbarLibrary}) {
    QZToolBar* bar = frame.FindToolbar(id);
    frame.removeToolBar(bar);
    // A floating bar is a top-level window. It has to become an ordinary child widget again before
    // it can be docked.
    if (bar->isWindow()) bar->setWindowFlags(Qt::Widget);
    // The break falls only before the standard bar, which gives two rows: compile with diagram
    // tools, then standard with library.
    if (id == kToolbarStandard) frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
  }
}

// A toolbar floated by the user is written floating and put back floating where it
// was, the others in their rows; one written off every screen makes the set ignored.
TEST_F(FrameWorkspaceTest, AFloatingToolbarComesBackWhereItFloatedUnlessOffScreen) {
  QZToolBar* compile = frame_->FindToolbar(kToolbarCompile);
  const QRect window(60, 320, compile->sizeHint().width(), compile->sizeHint().height());
  // The window flags alone make the bar float. Changing them hides the widget, so it is shown
  // again once its geometry is set.
  compile->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  compile->setGeometry(window);
  compile->show();
  const std::vector<std::vector<int>> docked = {{kToolbarDiagramTools}, {kToolbarStandard, kToolbarLibrary}};
  ASSERT_TRUE(PumpUntil([&] { return compile->isFloating() && RowIds(*frame_) == docked; }));
  frame_->SaveXmlConfiguration(1);
  const std::string config = qztest::ReadWholeFile(UserConfigPath());
  const std::size_t element = config.find("id=\"89\"");
  ASSERT_NE(element, std::string::npos);
  // The 8 skips rfloat=" itself, leaving the position of the value's first character.
  const std::size_t from = config.find("rfloat=\"", element) + 8;
  // The order is top, left, right, bottom, with the last two one past the edge, since QRect's
  // right() is left + width - 1. A bar 200 wide and 30 high at (60, 320) would be written
  // (320,60,260,350).
  ASSERT_EQ(config.substr(from, config.find('"', from) - from),
            platform::Format("(%d,%d,%d,%d)", window.top(), window.left(), window.right() + 1, window.bottom() + 1));
  std::string offScreen = config;
  // In the same order this is a box 400 wide and 40 high, far above and to the left of the origin.
  offScreen.replace(from, config.find('"', from) - from, "(-9000,-9000,-8600,-8960)");

  const std::vector<std::vector<int>> defaults = {{kToolbarCompile, kToolbarDiagramTools},
                                                  {kToolbarStandard, kToolbarLibrary}};
  const struct {
    const std::string& written;
    int answer;
    bool floats;
    std::vector<std::vector<int>> rows;
  } cases[] = {{config, 1, true, docked}, {offScreen, 0, false, defaults}};
  for (const auto& c : cases) {
    // Both cases start from the default rows, since the first leaves the compile bar floating. For
    // the off-screen set the expected rows are these same defaults: the restore answers 0 and
    // changes nothing.
    DockDefaultRows(*frame_);
    ASSERT_TRUE(PumpUntil([&] { return RowIds(*frame_) == defaults; }));
    qztest::WriteWholeFile(UserConfigPath(), c.written);
    frame_->GetDockingLayout().GetStates().RemoveAllItems();
    ASSERT_EQ(frame_->LoadXmlConfiguration(), 1);
    EXPECT_EQ(frame_->RestoreToolbarLayout(), c.answer);
    EXPECT_TRUE(PumpUntil([&] { return RowIds(*frame_) == c.rows; })) << c.answer;
    EXPECT_EQ(compile->isFloating(), c.floats);
    if (c.floats) {
      EXPECT_EQ(compile->geometry(), window);
    }
  }
}

}  // namespace
