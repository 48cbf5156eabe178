/*
 * Drives the workspace pane with simulated mouse events and checks the tree's state and the
 * messages that reach the main frame. The fixture fills the global workspace through a real pane,
 * puts a recorder in the main frame's place and answers context menus from a script, so no menu
 * waits for a user. A test sets the answer, clicks a node's label and takes the recorded messages.
 * The last test works without the fixture: it saves a workspace, closes it and compares the rows
 * shown after reopening the file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceOpen.h"
#include "qzstudio/workspace/WorkspaceProjectFile.h"
#include "qzstudio/workspacepane/WorkSpaceBarWnd.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// One recorded call, with `sent` telling Send from Post. The middle argument is not kept, so no
// comparison here covers it.
struct Message {
  bool sent;
  uint32_t message;
  intptr_t lParam;
  bool operator==(const Message&) const = default;
};

// Keeps sent and posted messages in one list, in the order they arrive.
class FrameRecorder : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t, intptr_t lParam) override { messages.push_back({false, message, lParam}); }
  intptr_t Send(uint32_t message, uintptr_t, intptr_t lParam) override {
    messages.push_back({true, message, lParam});
    return 0;
  }
  // Empties the list as it returns it, so the next check sees just the messages that came after
  // this one.
  std::vector<Message> Take() { return std::exchange(messages, {}); }
  std::vector<Message> messages;
};

// The menus shown: their commands and enabled states; answers `choice` (0: dismissed).
struct MenuScript {
  // Counts over the whole test, while `commands` and `enabled` describe the latest menu alone;
  // tests therefore compare it with an earlier value.
  int shown = 0;
  std::vector<int> commands;
  std::vector<bool> enabled;
  int choice = 0;
};

class Pane : public ::testing::Test {
 protected:
  Pane()
      : pane_(nullptr,
              [this](QMenu& menu, const QPoint&) -> QAction* {
                ++menus_.shown;
                menus_.commands.clear();
                menus_.enabled.clear();
                // Stays null when no entry carries the scripted choice, which the pane treats as a
                // dismissed menu.
                QAction* chosen = nullptr;
                for (QAction* action : menu.actions()) {
                  // Separators are left out, so an index into `commands` or `enabled` counts real
                  // entries.
                  if (action->isSeparator()) continue;
                  menus_.commands.push_back(action->data().toInt());
                  menus_.enabled.push_back(action->isEnabled());
                  if (action->data().toInt() == menus_.choice) chosen = action;
                }
                return chosen;
              }),
        tree_(pane_.GetTree()) {
    // Set before the tree is built, because the nodes are looked up below by their English texts.
    SetUiLanguage(kUiLanguageEnglish);
    SetMainFrame(&frame_);
    WorkspaceManager& ws = GetWorkspaceManager();
    ws.CreateDefaultTree(1, "Plant", 1);
    // Needed first: the folder, the sheets and the script are all added under this node.
    sources_ = Find("Source Files");
    ws.AddFolder(sources_, "Logic", &folder_);
    ws.AddSheetItem(&sheet_, sources_, "Main", "/w/Main.fbd", "/w", nullptr, ws.GetNewDocumentId(), 88);
    ws.AddSheetItem(&other_, sources_, "Aux", "/w/Aux.fbd", "/w", nullptr, ws.GetNewDocumentId(), 88);
    ws.AddScriptItem(&script_, sources_, "Calc", "/w/Calc.bas", "/w", nullptr, ws.GetNewDocumentId(), 974);
    ws.AddLibrary(Find("Plant"), "FBL");
    pane_.resize(300, 500);
    pane_.show();
    // Lets the pane be shown and laid out, since the tests take click positions from the rows'
    // rectangles.
    QApplication::processEvents();
  }
  ~Pane() override {
    // The members are still alive in this body, so the workspace closes while its tree exists and
    // the main frame pointer is cleared before the recorder goes. The run state and language are
    // global too and would otherwise leak into the next test.
    GetWorkspaceManager().Close();
    SetMainFrame(nullptr);
    GetPLCStatus().runState = 0;
    SetUiLanguage(kUiLanguageNone);
  }

  // Searches depth first from the top level and returns the first match: a child's whole subtree
  // is searched before its next sibling, so a text used twice yields the upper node.
  TreeNode Find(const std::string& text, TreeNode from = kNoNode) const {
    for (const TreeNode child : tree_.GetChildren(from)) {
      if (tree_.GetText(child) == text) return child;
      if (const TreeNode found = Find(text, child); found != kNoNode) return found;
    }
    return kNoNode;
  }
  QPoint Label(TreeNode node) const {
    const QRect r = tree_.visualItemRect(tree_.ItemOf(node));
    // Steps over the icon and 12 pixels into the text. With a row starting at 60 and icons 16
    // wide, the click lands at 88.
    return QPoint(r.left() + tree_.iconSize().width() + 12, r.center().y());
  }
  // Sends both press and release, so the tree's two handlers run; the scripted menu has returned
  // before the release comes.
  void RightClick(const QPoint& at) { QTest::mouseClick(tree_.viewport(), Qt::RightButton, {}, at); }

  // The order matters: the pane's menu callback writes to `menus_`, so the recorder and the script
  // are made before the pane and destroyed after it, and `tree_` refers into the pane.
  FrameRecorder frame_;
  MenuScript menus_;
  WorkSpaceBarWnd pane_;
  WorkSpaceTreeCtrl& tree_;
  TreeNode sources_ = kNoNode, folder_ = kNoNode, sheet_ = kNoNode, other_ = kNoNode, script_ = kNoNode;
};

TEST_F(Pane, RightClicksOutsideTheLabelsShowNoMenu) {
  tree_.Select(sheet_);
  RightClick(QPoint(40, tree_.viewport()->height() - 5));  // below the last node
  EXPECT_EQ(menus_.shown, 0);
  EXPECT_EQ(tree_.GetSelected(), sheet_);
  const QRect row = tree_.visualItemRect(tree_.ItemOf(folder_));
  // Four pixels beyond the column next to the row's content. The hit test still finds the node, so
  // it becomes selected, but neither icon nor label is hit and no menu follows.
  RightClick(QPoint(row.left() - tree_.indentation() - 4, row.center().y()));  // the indentation
  EXPECT_EQ(menus_.shown, 0);
  EXPECT_EQ(tree_.GetSelected(), folder_);
}

// Every folder shows one expander, its state image: the column left of a node with
// children stays the tree's plain background.
TEST_F(Pane, OneExpanderPerNode) {
  const QImage shown = tree_.viewport()->grab().toImage();
  const QRgb background = tree_.viewport()->palette().color(QPalette::Base).rgb();
  int nodes = 0;
  for (const char* name : {"Workspace", "Plant", "Source Files", "Logic", "FBL"}) {
    const TreeNode node = Find(name);
    ASSERT_NE(node, kNoNode) << name;
    QTreeWidgetItem* item = tree_.ItemOf(node);
    // A node without children, such as the empty "Logic" folder, would have no expander in any
    // case and proves nothing.
    if (item->childCount() == 0) continue;
    ++nodes;
    const QRect row = tree_.visualItemRect(item);
    int drawn = 0;
    // Counts the pixels in one indentation's width left of the row that differ from the
    // background; the mask takes alpha out of the comparison.
    for (int y = row.top(); y <= row.bottom(); ++y) {
      for (int x = std::max(0, row.left() - tree_.indentation()); x < row.left(); ++x)
        drawn += (shown.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    }
    EXPECT_EQ(drawn, 0) << name;
  }
  // Guards against a pass in which nearly every node was skipped for having no children.
  EXPECT_GE(nodes, 3);
}

TEST_F(Pane, MenuKindPerNode) {
  const struct {
    const char* node;
    int kind;
  } cases[] = {{"Workspace", 0}, {"Plant", 3}, {"Variables", -1}, {"Source Files", 4},         {"Logic", 5},
               {"Main", 6},      {"Calc", 22}, {"FBL", 20},       {"Library Unit 1 (FLU)", 21}};
  for (const auto& c : cases) {
    const TreeNode node = Find(c.node);
    ASSERT_NE(node, kNoNode) << c.node;
    EXPECT_EQ(WorkSpaceTreeCtrl::MenuKindOf(tree_.GetItemData(node)), c.kind) << c.node;
    // Taken per case, because "Variables" must leave the count unchanged while the others raise it
    // by one. The click selects the node either way.
    const int before = menus_.shown;
    RightClick(Label(node));
    EXPECT_EQ(tree_.GetSelected(), node) << c.node;
    if (c.kind < 0) {
      EXPECT_EQ(menus_.shown, before) << c.node;
      continue;
    }
    ASSERT_EQ(menus_.shown, before + 1) << c.node;
    std::vector<int> expected;
    // Builds the expected entries from the same menu definition with no flags set. Just the ids
    // are compared; whether an entry is enabled is the next test's matter.
    for (const ContextMenuItem& item : BuildContextMenuItems(c.kind, 0)) {
      if (!item.separator) expected.push_back(item.id);
    }
    EXPECT_EQ(menus_.commands, expected) << c.node;
  }
  // The scripted choice is still 0, so all these menus were dismissed and none may have sent a
  // message.
  EXPECT_TRUE(frame_.Take().empty());
}

TEST_F(Pane, DebugWindowEntryGreyedWhileStopped) {
  GetPLCStatus().runState = 'S';
  RightClick(Label(sheet_));
  // Checked with ASSERT so that index 2 below is valid; the debug window entry is third of the
  // five.
  ASSERT_EQ(menus_.commands.size(), 5u);
  EXPECT_EQ(menus_.commands[2], kCmdActivateDebugWindow);
  EXPECT_FALSE(menus_.enabled[2]);
  GetPLCStatus().runState = 'R';
  // Set after the first click, whose menu was thus dismissed. The one message expected at the end
  // comes from the running state and carries the document id, not the node.
  menus_.choice = kCmdActivateDebugWindow;
  RightClick(Label(sheet_));
  EXPECT_TRUE(menus_.enabled[2]);
  const intptr_t id = GetWorkspaceManager().GetItemByTreeItem(sheet_)->documentId;
  EXPECT_EQ(frame_.Take(), (std::vector<Message>{{true, USERMSG_CHANGE_DEBUG_DOCUMENT, id}}));
}

// Each case pairs a node and a menu choice with the messages they must produce. The workspace node
// arrives as 0, a sheet's rename turns into its own command while the project keeps the plain one,
// and neither expanding nor dismissing sends anything.
TEST_F(Pane, ChosenCommandsGoToTheMainFrame) {
  const auto node = [](TreeNode n) { return static_cast<intptr_t>(n); };
  const struct {
    TreeNode target;
    int choice;
    std::vector<Message> expected;
  } cases[] = {
      {Find("Workspace"), kCmdAddProject, {{false, kCmdAddProject, 0}}},
      {sheet_, kCmdRename, {{false, kCmdRenameSheet, node(sheet_)}}},
      {sheet_, kCmdOpenDocumentMenu, {{true, kCmdOpenDocument, node(sheet_)}}},
      {sheet_, kCmdContextDelete, {{false, kCmdContextDelete, node(sheet_)}}},
      {folder_, kCmdFolderProperties, {{false, kCmdFolderProperties, node(folder_)}}},
      {Find("Plant"), kCmdRename, {{false, kCmdRename, node(Find("Plant"))}}},
      {script_, kCmdCompileScript, {{false, kCmdCompileScript, node(script_)}}},
      {sources_, kCmdExpand, {}},
      {sheet_, 0, {}},
  };
  for (const auto& c : cases) {
    menus_.choice = c.choice;
    RightClick(Label(c.target));
    EXPECT_EQ(frame_.Take(), c.expected) << c.choice;
  }
  // Done after the table, since collapsing "Source Files" hides the rows of the sheet, the script
  // and the folder that the cases click.
  menus_.choice = kCmdCollapse;
  RightClick(Label(sources_));
  EXPECT_EQ(tree_.IsExpanded(sources_), 0);
  int32_t image = 0;
  tree_.GetImages(sources_, &image, nullptr);
  EXPECT_EQ(image, 5);
}

TEST_F(Pane, DragCursorsAndTheDropRecord) {
  QWidget* port = tree_.viewport();
  // Just over the distance Qt asks for before a press becomes a drag: with a distance of 10 the
  // pointer moves 15 pixels down.
  const QPoint far(0, QApplication::startDragDistance() + 5);
  QTest::mousePress(port, Qt::LeftButton, {}, Label(sheet_));
  QTest::mouseMove(port, Label(sheet_) + far);
  ASSERT_TRUE(tree_.IsDragging());
  // Another sheet takes no drop, so the cursor must forbid it; the folder nodes that follow bring
  // the arrow back.
  QTest::mouseMove(port, Label(other_));
  EXPECT_EQ(port->cursor().shape(), Qt::ForbiddenCursor);
  QTest::mouseMove(port, Label(sources_));
  EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(port, Label(folder_));
  QTest::mouseRelease(port, Qt::LeftButton, {}, Label(folder_));
  // The drop reaches the pane as a posted message, so events must be processed before the request
  // to the main frame can be seen.
  QApplication::processEvents();
  EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
  const WorkspaceDropRecord& record = GetWorkspaceDropRecord();
  // The message carries the address of the shared record, whose contents are checked next.
  EXPECT_EQ(frame_.Take(), (std::vector<Message>{{false, kCmdMoveItem, reinterpret_cast<intptr_t>(&record)}}));
  EXPECT_EQ(record.dragged, sheet_);
  EXPECT_EQ(record.target, folder_);
  EXPECT_EQ(pane_.GetDraggedNode(), kNoNode);
  // What the main frame's handler does with it.
  const uint16_t id = GetWorkspaceManager().GetItemByTreeItem(sheet_)->documentId;
  ASSERT_EQ(GetWorkspaceManager().MoveItem(record.dragged, record.target), 1);
  // Looks the sheet up by document id, which does not depend on `sheet_` still being its node
  // after the move.
  EXPECT_EQ(tree_.GetParent(GetWorkspaceManager().GetItemById(id)->treeNode), folder_);
}

TEST_F(Pane, DoubleClicks) {
  QWidget* port = tree_.viewport();
  QTest::mouseDClick(port, Qt::LeftButton, {}, Label(Find("Variables")));
  EXPECT_EQ(frame_.Take(), (std::vector<Message>{{true, kCmdVariables, 0}}));
  QTest::mouseDClick(port, Qt::LeftButton, {}, Label(sheet_));
  EXPECT_EQ(frame_.Take(), (std::vector<Message>{{true, kCmdOpenDocument, static_cast<intptr_t>(sheet_)}}));
  const TreeNode library = Find("FBL");
  // The later double click toggles, so its result is known only if the library starts out open.
  ASSERT_EQ(tree_.IsExpanded(library), 1);
  // A library unit is neither sheet, script nor variables and sends nothing. It comes before the
  // library's own double click, which hides this row.
  QTest::mouseDClick(port, Qt::LeftButton, {}, Label(Find("Library Unit 2 (FLU)")));
  EXPECT_TRUE(frame_.Take().empty());
  QTest::mouseDClick(port, Qt::LeftButton, {}, Label(library));
  EXPECT_EQ(tree_.IsExpanded(library), 0);
  EXPECT_TRUE(frame_.Take().empty());
}

// The rows of the tree from top to bottom as the pane shows them, indented by level.
std::vector<std::string> ShownRows(WorkSpaceTreeCtrl& tree) {
  std::vector<std::string> rows;
  // itemBelow follows the visible rows, so the children of a closed node are missing from the
  // result; an empty tree gives an empty list.
  for (QTreeWidgetItem* item = tree.topLevelItem(0); item != nullptr; item = tree.itemBelow(item)) {
    int level = 0;
    for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) ++level;
    // Two blanks for each ancestor: "Source Files", below the project and the workspace, gets
    // four.
    rows.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item->text(0).toStdString());
  }
  return rows;
}

TEST(PaneOpening, AWorkspaceFileFromTheCommandLineShowsInThePane) {
  // Made before the workspace is filled, because its constructor hands the workspace the tree to
  // fill.
  WorkSpaceBarWnd pane;
  pane.resize(300, 400);
  pane.show();
  WorkspaceManager& ws = GetWorkspaceManager();
  ws.CreateDefaultTree(0, nullptr, 1);
  TreeNode project = kNoNode, sources = kNoNode, folder = kNoNode;
  ws.AddProject("Plant", &project, &sources);
  qztest::TempFile file("plant.qzw");
  const std::string dir = file.folder();
  ws.AddSheetItem(nullptr, sources, "Main", (dir + "Main.fbd").c_str(), dir.c_str(), nullptr, 1, 88);
  ws.AddFolder(sources, "Logic", &folder);
  ws.AddSheetItem(nullptr, folder, "Pumps", (dir + "Pumps.fbd").c_str(), dir.c_str(), nullptr, 2, 88);
  ASSERT_EQ(ws.SaveWorkspaceFile(file.c_str()), 1);
  ASSERT_EQ(SaveWorkspaceProjectFile(file.c_str()), 1);
  // Empties the workspace, so the rows compared below can come from nothing but the saved files.
  ws.Close();
  ASSERT_EQ(OpenWorkspaceFile(file.c_str()), kWorkspaceOpened);
  // "Logic" is expected above "Main" although the sheet was added first. "Pumps" must be visible,
  // so its folder has to be open after loading.
  EXPECT_EQ(ShownRows(pane.GetTree()),
            (std::vector<std::string>{"Workspace", "  Variables", "  Plant", "    Source Files", "      Logic",
                                      "        Pumps", "      Main"}));
  EXPECT_EQ(std::string(GetWorkspaceState().GetProjectFile().GetSafeString()), file.path());
  const QImage shown = pane.grab().toImage();
  EXPECT_FALSE(shown.isNull());
  qztest::WriteWholeFile(dir + "not.qzw", "plain text");
  // A file that exists but holds no workspace must be told apart from a successful opening.
  EXPECT_EQ(OpenWorkspaceFile((dir + "not.qzw").c_str()), kWorkspaceNotLoaded);
  ws.Close();
  // The project file has a path of its own, derived from the workspace file's, and is removed
  // here.
  std::remove(WorkspaceProjectFilePath(file.c_str()).c_str());
}

}  // namespace
