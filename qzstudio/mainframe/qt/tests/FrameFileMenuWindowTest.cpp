// The File menu's recent workspaces, Save Workspace As and the help window, in a real
// window: workspaces opened with Ctrl+O are listed in the File menu, most recent first,
// above Exit; a click on an entry opens its workspace, and an entry whose file has gone
// is told and taken off. A workspace saved as into another folder opens from there
// with its documents where they are. A sheet renamed in the WorkSpace tree is a change
// of the workspace that Ctrl+S saves and Close Workspace asks about. F1 shows the
// help's index page in a window of the program, a click on a link shows its page
// there, F1 again brings back the same window and closing the frame closes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/UserCopies.h"
#include "qzstudio/mainframe/qt/HelpTool.h"
#include "qzstudio/mainframe/qt/HelpWindow.h"
#include "qzstudio/mainframe/qt/RecentFilesTool.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;
using qztest::PumpUntil;

// The frame's questions of Yes and No answered Yes with a click; while `TryFirst`, as a
// user who does not want to answer them yet: Escape is typed into each and its window is
// closed as by its close button first, and each must stay on the screen through both,
// with nothing below `folder` written meanwhile and the frame still there. A box of OK
// and Cancel (a removal to confirm) is answered OK. Keeps the questions' texts.
class QuestionsTriedThenAnsweredYes : public QObject {
 public:
  QuestionsTriedThenAnsweredYes(QWidget& frame, std::string folder) : frame_(frame), folder_(std::move(folder)) {
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    poll_.start(20);
  }
  void TryFirst(bool tried) { tryFirst_ = tried; }
  // The questions asked since the last call.
  std::vector<std::string> TakeAsked() { return std::exchange(asked_, {}); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closeRequests_;
    return QObject::eventFilter(watched, event);
  }

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (busy_ || box == nullptr || box == last_ || !box->isVisible()) return;
    busy_ = true;
    last_ = box;
    if (box->button(QMessageBox::Yes) != nullptr) {
      asked_.push_back(box->text().toStdString());
      if (tryFirst_) TryToLeave(*box);
    }
    QAbstractButton* answer =
        box->button(QMessageBox::Yes) != nullptr ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
    if (answer != nullptr && box->isVisible())
      QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, answer->mapTo(box, answer->rect().center()));
    busy_ = false;
  }
  void TryToLeave(QMessageBox& box) {
    EXPECT_TRUE(qztest::PumpUntilActive(box));
    const auto files = qztest::FilesBelow(folder_);
    QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible()) << "Escape";
    box.installEventFilter(this);
    const int requests = closeRequests_;
    EXPECT_TRUE(platform::testing::CloseAsItsCloseButton(box));
    EXPECT_TRUE(qztest::PumpUntil([&] { return closeRequests_ > requests; }));
    box.removeEventFilter(this);
    EXPECT_TRUE(box.isVisible()) << "the close button";
    EXPECT_TRUE(frame_.isVisible());
    EXPECT_EQ(qztest::FilesBelow(folder_), files);
  }

  QWidget& frame_;
  const std::string folder_;
  QTimer poll_;
  QPointer<QMessageBox> last_;
  bool busy_ = false;
  bool tryFirst_ = false;
  int closeRequests_ = 0;
  std::vector<std::string> asked_;
};

class FrameFileMenuWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  FrameFileMenuWindowTest() {
    EXPECT_TRUE(initialised_);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_));
  }

  // A copy of the counter sample in that folder of the private folder opened with
  // Ctrl+O, its sheet opened from its node, one of its blocks clicked where it is drawn
  // and Delete typed: the sheet is changed and not saved. The path of its file.
  std::string ChangeTheCountersSheet(const std::string& folder) {
    const std::filesystem::path copy = std::filesystem::path(folder_.path()) / folder;
    std::filesystem::create_directories(copy);
    std::filesystem::copy(std::filesystem::path(QZ_DATA_DIR) / "samples/counter", copy);
    OpenWithKeys((copy / "counter.qzw").string());
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return {};
    ActivateFrame();
    QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(item->treeNode));
    EXPECT_TRUE(PumpUntil([&] { return item->document != nullptr && ViewOf(item->document).IsPainted(); }));
    if (item->document == nullptr) return {};
    SchemaEditorView& view = ViewOf(item->document);
    SchemaEditor& sheet = *item->document->GetSheet();
    const std::size_t blocks = qztest::ComponentsOf(sheet).size();
    const platform::Rect box = qztest::ComponentsOf(sheet).front()->GetDrawnArea();
    const platform::Point at = view.Geometry().SheetToDevice({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, InFrame(view, at));
    QTest::keyClick(frame_->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(qztest::ComponentsOf(sheet).size(), blocks - 1);
    EXPECT_TRUE(item->document->IsModified());
    return item->filePath;
  }
  // Ctrl+O on the frame, the chooser answering the path; the workspace `opened` (the
  // path itself when empty) opens.
  void OpenWithKeys(const std::string& path, std::string opened = {}) {
    if (opened.empty()) opened = path;
    ScopedFileChooserScript chooser([&path](const FileChooserRequest&) { return std::optional<std::string>(path); });
    ActivateFrame();
    QTest::keyClick(frame_->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(PumpUntil([&] { return WorkspacePath() == opened; })) << opened;
  }
  static std::string WorkspacePath() { return GetWorkspaceState().GetProjectFile().GetSafeString(); }

  // The File menu, opened by a click on its title in the menu bar; null when it did not open.
  QMenu* OpenFileMenu() { return OpenMenu("&File"); }
  // The texts of the items a user sees in the menu, from the top.
  static QStringList Items(const QMenu& menu) {
    QStringList items;
    for (const QAction* action : menu.actions()) {
      if (action->isVisible() && !action->isSeparator()) items << action->text();
    }
    return items;
  }
  static void Close(QMenu& menu) {
    menu.close();
    EXPECT_TRUE(PumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
  }
  // File > Save Workspace As, clicked, the chooser answering the path.
  void SaveAsFromMenu(const std::string& path) {
    bool asked = false;
    ScopedFileChooserScript chooser([&](const FileChooserRequest& request) {
      asked = request.save;
      return std::optional<std::string>(path);
    });
    QMenu* menu = OpenFileMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, "Save Workspace As");
    EXPECT_TRUE(PumpUntil([&] { return asked; })) << path;
    QApplication::processEvents();
  }
  // The names of the files in the folder, sorted.
  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static QString Entry(int number, const std::string& path) {
    return QString("&%1 %2").arg(number).arg(QString::fromStdString(path));
  }

  // The point of the help window, on the middle of the link to `href`, where the text
  // browser draws it.
  static QPoint LinkPoint(HelpWindow& help, const QString& href) {
    QTextBrowser& browser = help.Browser();
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().anchorHref() != href) continue;
        QTextCursor cursor(browser.document());
        cursor.setPosition(fragment.position() + fragment.length() / 2);
        const QPoint at = browser.cursorRect(cursor).center();
        EXPECT_TRUE(browser.viewport()->rect().contains(at)) << href.toStdString();
        EXPECT_EQ(browser.anchorAt(at), href);
        const QPoint inWindow = browser.viewport()->mapTo(&help, at);
        EXPECT_EQ(help.childAt(inWindow), browser.viewport());
        return inWindow;
      }
    }
    ADD_FAILURE() << "no link to " << href.toStdString();
    return {};
  }
  // Whether the page's text is where the window shows it.
  static bool Shows(HelpWindow& help, const QString& text) {
    QTextBrowser& browser = help.Browser();
    const QTextCursor found = browser.document()->find(text);
    return !found.isNull() && browser.viewport()->rect().contains(browser.cursorRect(found));
  }
  static QString Page(const HelpWindow& help) { return help.Browser().source().fileName(); }
};

TEST_F(FrameFileMenuWindowTest, TheFileMenuListsTheRecentWorkspacesAndOpensTheOneClicked) {
  const std::string counter = CopySample("counter");
  const std::string blinker = CopySample("blinker");
  QMenu* menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  const QStringList before = Items(*menu);
  ASSERT_GE(before.size(), 2);
  EXPECT_EQ(before.back(), "E&xit");
  EXPECT_FALSE(before.join('\n').contains("Recent")) << "no entry while the list is empty";
  Close(*menu);

  OpenWithKeys(counter);
  OpenWithKeys(blinker);
  menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  QStringList listed = before;
  listed.insert(listed.size() - 1, Entry(1, blinker));
  listed.insert(listed.size() - 1, Entry(2, counter));
  EXPECT_EQ(Items(*menu), listed);
  Choose(*menu, Entry(2, counter));
  EXPECT_TRUE(PumpUntil([&] { return WorkspacePath() == counter; }));
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Tarvex - " + counter);
  EXPECT_NE(GetWorkspaceManager().GetItemByType(WSITEM_SHEET), nullptr);

  menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  listed = before;
  listed.insert(listed.size() - 1, Entry(1, counter));
  listed.insert(listed.size() - 1, Entry(2, blinker));
  EXPECT_EQ(Items(*menu), listed);

  // Its file gone, the entry is told and leaves the list, in the menu and in the settings.
  std::filesystem::remove(blinker);
  shown_.clear();
  Choose(*menu, Entry(2, blinker));
  EXPECT_EQ(shown_, std::vector<std::string>{WorkspaceManager::MissingDocumentText(blinker)});
  EXPECT_EQ(WorkspacePath(), counter) << "the open workspace stays";
  menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  listed = before;
  listed.insert(listed.size() - 1, Entry(1, counter));
  EXPECT_EQ(Items(*menu), listed);
  Close(*menu);
  EXPECT_EQ(QSettings().value("Recent File List/File1").toString().toStdString(), counter);
  EXPECT_FALSE(QSettings().contains("Recent File List/File2"));
}

// The scaling sample chosen in the data folder with Ctrl+O (the user's copy opens) and
// saved with File > Save Workspace As: into a folder that does not exist it is refused
// in a plain message and nothing changes; into another folder only the workspace and
// project files are written there. Closed, and opened from there with Ctrl+O, its
// sheet and its script double-clicked in the WorkSpace pane open from the user's
// copy, where they are, and the build is handed the same files.
TEST_F(FrameFileMenuWindowTest, AWorkspaceSavedAsIntoAnotherFolderOpensItsDocumentsWhereTheyAre) {
  const std::string sample = data_ + "samples/scaling/scaling.qzw";
  const std::string copy = UserCopies::ForThisUser().CopyPath(sample);
  OpenWithKeys(sample, copy);
  const std::string copyFolder = std::filesystem::path(copy).parent_path().string() + "/";
  std::map<std::string, std::string> files;  // by display name
  for (const BuildWorkspaceItem& item : GetWorkspaceManager().Items()) files[item.name] = item.fileName;
  ASSERT_EQ(files.size(), 2u) << "a sheet and a script";
  for (const auto& [name, file] : files) EXPECT_EQ(file.rfind(copyFolder, 0), 0u) << file;

  const std::string missing = folder_.path() + "missing/";
  SaveAsFromMenu(missing + "scaling.qzw");
  EXPECT_EQ(shown_, std::vector<std::string>{"The folder " + missing + " does not exist: choose a folder that does\n"});
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(WorkspacePath(), copy);
  shown_.clear();

  const std::string elsewhere = folder_.path() + "elsewhere/";
  std::filesystem::create_directory(elsewhere);
  SaveAsFromMenu(elsewhere + "scaling.qzw");
  EXPECT_TRUE(shown_.empty()) << shown_.front();
  EXPECT_EQ(WorkspacePath(), elsewhere + "scaling.qzw");
  EXPECT_EQ(FilesIn(elsewhere), (std::vector<std::string>{"scaling.pcf", "scaling.qzw"}));
  QMenu* menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  Choose(*menu, "Close Workspace");
  ASSERT_TRUE(PumpUntil([] { return GetWorkspaceManager().IsOpened() == 0; }));

  OpenWithKeys(elsewhere + "scaling.qzw");
  frame_->ActivatePaneTab();
  for (const auto& [name, file] : files) {
    WorkspaceItem* item = nullptr;
    for (const BuildWorkspaceItem& built : GetWorkspaceManager().Items()) {
      if (built.name == name) item = GetWorkspaceManager().GetItemById(built.id);
    }
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->filePath, file);
    ActivateFrame();
    QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(item->treeNode));
    EXPECT_TRUE(PumpUntil([item] { return item->document != nullptr; })) << name;
  }
  EXPECT_TRUE(shown_.empty()) << shown_.front();
  EXPECT_EQ(frame_->GetDocuments().size(), 2u);
  for (const BuildWorkspaceItem& item : GetWorkspaceManager().Items()) EXPECT_EQ(item.fileName, files[item.name]);
}

// A sheet renamed from its node's menu in the WorkSpace tree, the new name typed into
// the Rename dialog: the workspace is marked modified (*W*), Ctrl+S writes the name into
// the workspace file, which opens again with it; renamed again, Close Workspace asks
// whether to save the workspace.
TEST_F(FrameFileMenuWindowTest, ARenamedSheetIsSavedByCtrlSAndAskedForByCloseWorkspace) {
  RegisterConfigurationDialogs();
  const std::string counter = CopySample("counter");
  OpenWithKeys(counter);
  const auto sheetNode = [] { return GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->treeNode; };
  const auto sheetName = [] { return GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->displayName; };
  const auto modified = [this] { return frame_->StatusPane(kPaneModified)->text().toStdString(); };
  ASSERT_EQ(sheetName(), "counter");
  ASSERT_EQ(modified(), "");

  ASSERT_TRUE(RenameInTree(sheetNode(), "tally"));
  EXPECT_EQ(sheetName(), "tally");
  EXPECT_TRUE(PumpUntil([&] { return modified() == "*W*"; })) << modified();
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(PumpUntil([&] { return modified().empty(); })) << modified();
  QMenu* menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  Choose(*menu, "Close Workspace");
  ASSERT_TRUE(PumpUntil([] { return GetWorkspaceManager().IsOpened() == 0; }));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
  OpenWithKeys(counter);
  EXPECT_EQ(sheetName(), "tally") << "as saved";

  ASSERT_TRUE(RenameInTree(sheetNode(), "count"));
  menu = OpenFileMenu();
  ASSERT_NE(menu, nullptr);
  Choose(*menu, "Close Workspace");
  ASSERT_TRUE(PumpUntil([] { return GetWorkspaceManager().IsOpened() == 0; }));
  EXPECT_EQ(shown_, std::vector<std::string>{"Workspace was touched but not saved,\nwould you save?"});
}

// A changed sheet is asked about ("Document ... was touched but not saved, would you
// save?") on every road that would lose it: Close Workspace, opening another workspace
// with Ctrl+O, deleting the sheet from the workspace with its node's menu, and closing
// the main window.
// Neither Escape nor the question's close button answers it: the question stays, nothing
// is written and the program goes on; Yes then saves the change.
TEST_F(FrameFileMenuWindowTest, ASaveQuestionStaysThroughEscapeAndItsCloseButtonUntilYesSavesTheChange) {
  const platform::MessageHandler fixture = platform::SetMessageHandler({});
  platform::InstallQtMessageHandler(frame_);
  const std::string blinker = CopySample("blinker");
  const struct {
    const char* road;
    std::function<void()> take;
  } roads[] = {
      {"Close Workspace",
       [&] {
         QMenu* menu = OpenFileMenu();
         ASSERT_NE(menu, nullptr);
         Choose(*menu, "Close Workspace");
       }},
      {"Ctrl+O", [&] { OpenWithKeys(blinker); }},
      {"Delete",
       [&] {
         ChooseFromTreeMenu(GetWorkspaceManager().GetItemByType(WSITEM_SHEET)->treeNode, "Delete");
         ASSERT_TRUE(PumpUntil([] { return GetWorkspaceManager().GetItemByType(WSITEM_SHEET) == nullptr; }));
         ActivateFrame();
         QTest::keyClick(frame_->windowHandle(), Qt::Key_S, Qt::ControlModifier);  // the workspace without it
       }},
      {"the main window's close button", [&] { EXPECT_TRUE(platform::testing::CloseAsItsCloseButton(*frame_)); }},
  };
  QuestionsTriedThenAnsweredYes user(*frame_, folder_.path());
  for (const auto& r : roads) {
    user.TryFirst(false);
    const std::string sheet = ChangeTheCountersSheet("road" + std::to_string(&r - roads));
    ASSERT_FALSE(sheet.empty()) << r.road;
    EXPECT_EQ(user.TakeAsked(), std::vector<std::string>{}) << "before " << r.road;
    const std::string unsaved = qztest::ReadWholeFile(sheet);
    user.TryFirst(true);
    r.take();
    EXPECT_TRUE(PumpUntil([&] { return qztest::ReadWholeFile(sheet) != unsaved; })) << r.road << ": the change saved";
    EXPECT_EQ(user.TakeAsked(),
              std::vector<std::string>{"Document " + sheet + " was touched but not saved,\nwould you save?"})
        << r.road;
  }
  EXPECT_TRUE(PumpUntil([this] { return !frame_->isVisible(); }));
  platform::SetMessageHandler(fixture);
}

TEST_F(FrameFileMenuWindowTest, F1ShowsTheHelpWindowWhoseLinksShowTheirPages) {
  GetIDEConfiguration().directories.help = QZ_HELP_DIR "/";
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_F1);
  HelpWindow* help = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    help = frame_->Help().GetHelpWindow();
    return help != nullptr && help->isVisible();
  }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
  EXPECT_EQ(Page(*help), "MAIN_INDEX.htm");
  EXPECT_EQ(help->windowTitle(), "Tarvex Help");
  EXPECT_TRUE(
      MatchesGolden(platform::testing::ScreenOf(*help), TestDataPath("help_index.png"), ImageTolerance{24, 1500}));

  QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, LinkPoint(*help, "samples.htm"));
  EXPECT_TRUE(PumpUntil([&] { return Page(*help) == "samples.htm"; }));
  EXPECT_EQ(help->windowTitle(), "The samples");
  EXPECT_TRUE(help->Browser().toPlainText().contains("copies the samples to your own folder"));

  // F1 again: the same window, its page kept, in front.
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_F1);
  EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == help; }));
  EXPECT_EQ(frame_->Help().GetHelpWindow(), help);
  EXPECT_EQ(frame_->findChildren<QWidget*>("HelpWindow").size(), 1);
  EXPECT_EQ(Page(*help), "samples.htm");

  // A link to an anchor of another page.
  QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, LinkPoint(*help, "online.htm#forcing"));
  EXPECT_TRUE(PumpUntil([&] { return Page(*help) == "online.htm"; }));
  EXPECT_EQ(help->Browser().source().fragment(), "forcing");
  EXPECT_TRUE(Shows(*help, "Forcing inputs and writing values"));

  const QPointer<HelpWindow> alive(help);
  frame_->close();
  EXPECT_TRUE(PumpUntil([&] { return alive == nullptr || !alive->isVisible(); }));
}

}  // namespace
