// The files of a workspace's sheets in a real window, where the user meets them: a
// sheet named New FBD/DFB from the Source Files node's menu, its name typed into the
// dialog, is refused when the build keeps the name for its own files and otherwise
// written by Save All before it is ever edited; a workspace named on the command line
// relative to the starting folder opens its sheet and is named whole; a sheet whose
// file is gone or cannot be read, double-clicked in the WorkSpace tree, is told by its
// file's name and opens nothing; a sheet of another folder, added with Add existing
// FBD/DFB, opens and saves its own file after the workspace is opened again, not the
// file of its name beside the workspace; and F5 on a workspace that holds a sheet file
// of a name the build keeps ends in one message naming the sheet, with no tool run.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commons/streams/PathUtility.h"
#include "platform/Process.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/ShellCommandLine.h"
#include "qzstudio/mainframe/qt/RecentFilesTool.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/workspace/WorkspaceSave.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// The components of a sheet as "symbol reference", sorted.
std::vector<std::string> Components(SchemaEditor& sheet) {
  std::vector<std::string> components;
  for (const SchemaComponent* component : qztest::ComponentsOf(sheet))
    components.push_back(std::string(component->symbolName.GetSafeString()) + " " +
                         component->reference.GetSafeString());
  std::sort(components.begin(), components.end());
  return components;
}

// The components of the sheet file.
std::vector<std::string> ComponentsOfFile(const std::string& path) {
  SchemaEditor sheet;
  sheet.SetLibrary(GetSymbolLibrary());
  SheetFileSize size;
  EXPECT_EQ(WorkspaceManager::ReadSheetFile(sheet, path.c_str(), size), 1) << path;
  return Components(sheet);
}

// The process's current folder, `folder` while it lives.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) : saved_(platform::CurrentFolder()) {
    EXPECT_TRUE(platform::SetCurrentFolder(folder));
  }
  ~ScopedCurrentFolder() { platform::SetCurrentFolder(saved_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string saved_;
};

class FrameSheetFilesWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialised_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  }

  // New FBD/DFB from the Source Files node's menu, the name typed into its dialog and
  // Enter pressed.
  void NewSheetTyped(const std::string& name) {
    int shown = 0;
    ScopedModalScript script([&](QDialog& dialog) {
      ++shown;
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      dialog.activateWindow();
      EXPECT_TRUE(qztest::PumpUntilActive(dialog));
      for (const char c : name) QTest::keyClick(dialog.windowHandle(), c);
      QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    ChooseFromTreeMenu(GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode, "New FBD/DFB");
    EXPECT_TRUE(qztest::PumpUntil([&] { return shown == 1; })) << name;
    QApplication::processEvents();
  }

  static WorkspaceItem* SheetNamed(const std::string& name) {
    WorkspaceWalk walk(GetWorkspaceManager());
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (item->type == WSITEM_SHEET && item->displayName == name)
        return GetWorkspaceManager().GetItemById(item->documentId);
    }
    return nullptr;
  }
  bool Exists(const std::string& name) const { return fs::exists(folder_.path() + name); }
  // True once the title the X server shows for the frame names the workspace file.
  bool TitleShownNames(const std::string& workspace) const {
    return qztest::PumpUntil([&] { return platform::testing::WindowTitleShown(*frame_) == "Tarvex - " + workspace; });
  }

  // The IDE's dialogs, as the program registers them; then the new workspace's dialog
  // answers Plant in the private folder.
  const bool registered_ = (RegisterConfigurationDialogs(), true);
  ScopedDialog workspaceDialog_{kDialogNewWorkspace, DialogTable::Runner<NameEntry>([this](QWidget*, NameEntry& entry) {
                                  entry.name = "Plant";
                                  entry.folder = folder_.path();
                                  entry.fileName = NewFileName(folder_.path(), entry.name, "qzw");
                                  return int{QDialog::Accepted};
                                })};
};

// A new workspace; New FBD/DFB typed "main" is refused with why, and no sheet is made;
// "sheet2" is made and Ctrl+S (Save All) writes its file beside the workspace's, though
// nothing was drawn on it.
TEST_F(FrameSheetFilesWindowTest, ANewSheetIsRefusedTheBuildsNamesAndWrittenBySaveAll) {
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdNewWorkspace));
  ASSERT_NE(GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER), nullptr);

  NewSheetTyped("main");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].find("A sheet cannot be named \"main\": the build writes a file of its own, main.asm"), 0u)
      << shown_[0];
  EXPECT_EQ(GetWorkspaceManager().CountOfType(WSITEM_SHEET), 0);
  EXPECT_TRUE(frame_->GetDocuments().empty());

  NewSheetTyped("sheet2");
  EXPECT_EQ(shown_.size(), 1u);
  WorkspaceItem* sheet = SheetNamed("sheet2");
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->document, nullptr);
  EXPECT_EQ(sheet->filePath, folder_.path() + "sheet2.dfb");
  EXPECT_FALSE(Exists("sheet2.dfb"));

  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(qztest::PumpUntil([&] { return Exists("sheet2.dfb"); }));
  for (const char* file : {"Plant.qzw", "Plant.pcf"}) EXPECT_TRUE(Exists(file)) << file;
  EXPECT_FALSE(sheet->document->IsModified());
  EXPECT_EQ(shown_.size(), 1u);
}

// The sample's sheet file deleted: a double click on its node says which file is
// missing, in a box, and opens no document.
TEST_F(FrameSheetFilesWindowTest, ASheetWhoseFileIsGoneIsToldByItsFileAndNotOpened) {
  ASSERT_FALSE(OpenSample("counter").empty());
  WorkspaceItem* sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(fs::remove(sheet->filePath));
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(sheet->treeNode));
  EXPECT_TRUE(qztest::PumpUntil([this] { return !shown_.empty(); }));
  EXPECT_EQ(shown_, std::vector<std::string>{"Document " + sheet->filePath +
                                             " is not accessible or no longer exists.\nNo documents will be opened"});
  QApplication::processEvents();
  EXPECT_EQ(sheet->document, nullptr);
  EXPECT_TRUE(frame_->GetDocuments().empty());
}

// The counter sample named on the command line relative to the folder the program
// starts in ("qzstudio counter/counter.qzw" from a shell in the folder that holds it),
// and opened as the program opens it: the title and the recent workspaces name it
// whole, a double click on its sheet's node opens the sheet from its file, and File >
// Save Workspace As writes a workspace that finds the sheet from its own folder.
TEST_F(FrameSheetFilesWindowTest, AWorkspaceNamedRelativeToTheStartingFolderOpensItsSheet) {
  const std::string workspace = CopySample("counter");
  const std::string sheetFile = folder_.path() + "counter/counter.dfb";
  const ScopedCurrentFolder start(folder_.path());
  const ShellCommandLine line = ShellCommandLine::Parse({"counter/counter.qzw"}, platform::CurrentFolder());
  ASSERT_EQ(line.documents.size(), 1u);
  ASSERT_TRUE(frame_->OpenWorkspace(line.documents.front()));
  EXPECT_TRUE(TitleShownNames(workspace)) << platform::testing::WindowTitleShown(*frame_);
  EXPECT_EQ(frame_->RecentFiles().Files().front(), workspace);
  WorkspaceItem* sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(sheet, nullptr);
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(sheet->treeNode));
  ASSERT_TRUE(qztest::PumpUntil([sheet] { return sheet->document != nullptr; }));
  EXPECT_STREQ(sheet->document->GetDocumentName(), sheetFile.c_str());
  EXPECT_EQ(Components(*sheet->document->GetSheet()), ComponentsOfFile(sheetFile));

  const std::string copy = folder_.path() + "copies/counter.qzw";
  fs::create_directory(folder_.path() + "copies");
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional(copy); });
    QMenu* file = OpenMenu("&File");
    ASSERT_NE(file, nullptr);
    Choose(*file, "Save Workspace As");
  }
  EXPECT_TRUE(TitleShownNames(copy)) << platform::testing::WindowTitleShown(*frame_);
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  ASSERT_TRUE(frame_->OpenWorkspace(copy));
  sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->relativePath, "../counter/counter.dfb");
  EXPECT_EQ(sheet->filePath, sheetFile);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The sample's sheet file there but not to be read by the user: a double click on its
// node tells him, in one box, which file could not be opened and why, and opens no
// document.
TEST_F(FrameSheetFilesWindowTest, ASheetWhoseFileCannotBeReadIsToldByItsFileAndNotOpened) {
  ASSERT_FALSE(OpenSample("counter").empty());
  WorkspaceItem* sheet = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(sheet, nullptr);
  fs::permissions(sheet->filePath, fs::perms::none);
  {
    const qztest::ScopedPermissionsHold hold;
    QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(sheet->treeNode));
    EXPECT_TRUE(qztest::PumpUntil([this] { return !shown_.empty(); }));
    QApplication::processEvents();
  }
  EXPECT_EQ(shown_, std::vector<std::string>{"Unable to open file \"" + sheet->filePath + "\": it cannot be read"});
  EXPECT_EQ(sheet->document, nullptr);
  EXPECT_TRUE(frame_->GetDocuments().empty());
}

// The start/stop sample's sheet, in a folder beside the counter workspace's, added under
// Source Files with Add existing FBD/DFB (the chooser offers .fbd and .dfb sheets);
// beside the workspace lies a file of the same name with another sheet. After Save
// All, Close Workspace and Open again, a double click on the added sheet's node opens
// the start/stop sheet; a component clicked and deleted, Ctrl+S writes that file, and
// the file beside the workspace stays as it was.
TEST_F(FrameSheetFilesWindowTest, ASheetOfAnotherFolderOpensAndSavesItsOwnFile) {
  const std::string workspace = CopySample("counter");
  const std::string other = fs::path(CopySample("start_stop")).replace_extension("dfb").string();
  const std::string alike = folder_.path() + "counter/start_stop.dfb";
  fs::copy_file(folder_.path() + "counter/counter.dfb", alike);
  const std::string alikeBytes = qztest::ReadWholeFile(alike);
  const std::vector<std::string> original = ComponentsOfFile(other);
  ASSERT_NE(original, ComponentsOfFile(alike));
  ASSERT_TRUE(frame_->OpenWorkspace(workspace));
  std::vector<FileChooserRequest> asked;
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest& request) {
      asked.push_back(request);
      return std::optional(other);
    });
    ChooseFromTreeMenu(GetWorkspaceManager().GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode, "Add existing FBD/DFB");
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].filters, std::vector<std::string>{"FBD/DFB Files (*.fbd *.dfb)"});
  ASSERT_NE(SheetNamed("start_stop"), nullptr);
  EXPECT_EQ(SheetNamed("start_stop")->relativePath, "../start_stop/start_stop.dfb");
  ASSERT_NO_FATAL_FAILURE(ActivateFrame());
  QTest::keyClick(frame_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpUntil([] { return GetWorkspaceManager().IsModified() == 0; }));
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  ASSERT_TRUE(frame_->OpenWorkspace(workspace));

  WorkspaceItem* sheet = SheetNamed("start_stop");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->filePath, other);
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(sheet->treeNode));
  ASSERT_TRUE(qztest::PumpUntil([sheet] { return sheet->document != nullptr; })) << shown_.size();
  auto* document = dynamic_cast<SchemaEditorDoc*>(sheet->document);
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  SchemaEditor& opened = *document->GetSheet();
  EXPECT_EQ(Components(opened), original);

  // The first component whose middle the view shows, clicked and deleted.
  uint16_t index = 0;
  QPoint at;
  for (SchemaItem* item = opened.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = opened.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    if (dynamic_cast<const SchemaComponent*>(item->object) == nullptr) continue;
    const platform::Point device = view.Geometry().SheetToDevice(item->object->GetCenter());
    if (!view.viewport()->rect().contains(device.x, device.y)) continue;
    at = InFrame(view, device);
    break;
  }
  ASSERT_FALSE(at.isNull());
  QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_GT(opened.GetSelectionCount(), 0);
  QTest::keyClick(&view, Qt::Key_Delete);
  const std::vector<std::string> edited = Components(opened);
  ASSERT_EQ(edited.size() + 1, original.size());
  QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpUntil([document] { return !document->IsModified(); }));
  EXPECT_EQ(ComponentsOfFile(other), edited);
  EXPECT_EQ(qztest::ReadWholeFile(alike), alikeBytes);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// A workspace file that holds a sheet whose file is main.dfb (as one made before the
// names were refused), opened and built with F5: the Build tab holds one error, which
// names the sheet, and the summary; nothing was compiled, assembled or linked.
TEST_F(FrameSheetFilesWindowTest, F5OnASheetNamedMainEndsInOneMessageNamingIt) {
  const std::string workspace = CopySample("counter");
  const std::string folder = fs::path(workspace).parent_path().string() + "/";
  ASSERT_TRUE(frame_->OpenWorkspace(workspace));
  WorkspaceManager& model = GetWorkspaceManager();
  const std::string sample = model.GetItemByType(WSITEM_SHEET)->filePath;
  fs::copy_file(sample, folder + "main.dfb");
  ASSERT_EQ(model.AddSheetItem(nullptr, model.GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode, "main",
                               (folder + "main.dfb").c_str(), folder.c_str(), nullptr, model.GetNewDocumentId(),
                               kSheetTemplate),
            1);
  ASSERT_EQ(SaveWorkspace(workspace.c_str()), 1);
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  ASSERT_TRUE(frame_->OpenWorkspace(workspace));
  ASSERT_NE(SheetNamed("main"), nullptr);

  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  QTest::keyClick(frame_->windowHandle(), Qt::Key_F5);
  ASSERT_TRUE(qztest::PumpFor(60000, [&] {
    return OutputText().find("Compiling with") != std::string::npos && !RunningProcessMask_AnyOf(RUNNING_BUILD);
  })) << OutputText();
  const std::string build = OutputText();
  const std::size_t error = build.find("ERROR");
  ASSERT_NE(error, std::string::npos) << build;
  EXPECT_EQ(build.find("ERROR", error + 1), std::string::npos) << build;
  EXPECT_NE(
      build.find("The sheet \"main\" cannot be built: its file " + folder + "main.dfb would be compiled to main.asm"),
      std::string::npos)
      << build;
  EXPECT_NE(build.find("Compiling with 0 Warnings and 1 Errors"), std::string::npos) << build;
  EXPECT_EQ(build.find("Processing"), std::string::npos) << build;
  for (const char* made : {"Out", "Lst", "link.cmd"}) EXPECT_FALSE(fs::exists(folder + made)) << made;
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
