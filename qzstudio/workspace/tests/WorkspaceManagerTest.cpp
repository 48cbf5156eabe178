/*
 * Checks that the manager's item records and the tree's nodes stay in step while items are
 * inserted, removed, renamed, moved, opened and closed. The tests read the two sides apart:
 * Outline, NodeNamed and the images come from the tree store, while WorkspaceWalk and the GetItem
 * lookups come from the manager, so a change made on one side alone shows up. Apart from
 * TypeTable, the tests that need a tree start with CreateDefaultTree. The last two call static
 * methods and leave the tree empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WorkspaceFixture.h"
#include "commons/streams/DiagnosticLog.h"
#include "msgcenter/msgcenter.h"
#include "platform/MessageBox.h"
#include "qzstudio/workspace/WorkspaceTree.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Model = wstest::WorkspaceFixture;

int32_t ImageOf(const MemoryTree& store, TreeNode node) {
  int32_t image = 0;
  int32_t selected = 0;
  store.GetImages(node, &image, &selected);
  return image;
}

TEST_F(Model, TypeTable) {
  // The low part of data carries the serial, 7 here, except for the workspace, project and
  // variables rows, whose low part stays 0 although their items have serial 7 as well.
  const struct {
    uint8_t type;
    uint32_t data;
    int32_t image;
    int32_t stateImage;
  } cases[] = {
      {WSITEM_WORKSPACE, 0x01000000, 0, 2},     {WSITEM_PROJECT, 0x02000000, 1, 2},
      {WSITEM_SOURCE_FOLDER, 0x04000007, 5, 2}, {WSITEM_FOLDER, 0x05000007, 2, 2},
      {WSITEM_SHEET, 0x06000007, 4, 3},         {WSITEM_SCRIPT, 0x07000007, 7, 3},
      {WSITEM_LIBRARY, 0x09000007, 10, 2},      {WSITEM_LIBRARY_UNIT, 0x0A000007, 11, 2},
      {WSITEM_COMPONENT, 0x08000007, 9, 3},     {WSITEM_VARIABLES, 0x03000000, 8, 2},
  };
  for (const auto& c : cases) {
    WorkspaceItem item;
    item.type = c.type;
    item.serial = 7;
    item.displayName = "item " + std::to_string(c.type);
    const TreeNode node = ws_.InsertItem(item, kNoNode);
    ASSERT_NE(node, kNoNode);
    EXPECT_EQ(static_cast<uint32_t>(store_.GetData(node)), c.data) << int(c.type);
    EXPECT_EQ(ImageOf(store_, node), c.image) << int(c.type);
    // The state image index starts at bit 12 of the state bits, hence the shift before comparing.
    EXPECT_EQ(tree_.GetStateImageBits(node) >> 12, static_cast<uint32_t>(c.stateImage)) << int(c.type);
    EXPECT_EQ(ws_.GetItemByTreeItem(node)->parentNode, kNoNode);
  }
  // Type 8 belongs to no row above, so the insert must return no node.
  WorkspaceItem unknown;
  unknown.type = 8;
  unknown.displayName = "eight";
  EXPECT_EQ(ws_.InsertItem(unknown, kNoNode), kNoNode);
  EXPECT_EQ(ws_.IsModified(), 1);
}

TEST_F(Model, AddOperationsBuildTheNormalShape) {
  ws_.CreateDefaultTree(1, nullptr, 1);
  EXPECT_EQ(Outline(), "Workspace(Variables Project(Source Files))");
  EXPECT_EQ(store_.GetData(NodeNamed("Source Files")), 0x04000000);  // no serial from the default tree
  TreeNode project = kNoNode;
  TreeNode sources = kNoNode;
  ASSERT_EQ(ws_.AddProject("Plant", &project, &sources), 1);
  EXPECT_EQ(store_.GetText(sources), "Source Files");
  EXPECT_EQ(store_.GetData(sources), 0x04000002);  // project serial 1, folder serial 2
  TreeNode folder = kNoNode;
  ASSERT_EQ(ws_.AddFolder(sources, "Logic", &folder), 1);
  TreeNode sheet = kNoNode;
  ASSERT_EQ(ws_.AddSheetItem(&sheet, folder, "Main", "/w/Main.fbd", "/w", nullptr, ws_.GetNewDocumentId(), 88), 1);
  EXPECT_EQ(ws_.GetItemByTreeItem(sheet)->relativePath, "./Main.fbd");
  ASSERT_EQ(ws_.AddLibrary(project, "FBL"), 1);
  EXPECT_EQ(Outline(project),
            "Plant(Source Files(Logic(Main)) FBL(Library Unit 1 (FLU) Library Unit 2 (FLU) Library Unit 3 (FLU)))");
  // Nothing here expands Logic explicitly; the add calls leave it open, with image 3 in place of
  // the closed folder's 2.
  EXPECT_EQ(tree_.IsExpanded(folder), 1);
  EXPECT_EQ(ImageOf(store_, folder), 3);  // open folder
  EXPECT_EQ(ws_.CountOfType(WSITEM_LIBRARY_UNIT), 3);
  // The vector starts with an entry to prove that CollectPathsOfType replaces the contents and
  // does not append to them.
  std::vector<std::string> paths{"stale"};
  EXPECT_EQ(ws_.CollectPathsOfType(paths, WSITEM_SHEET), 1);
  EXPECT_EQ(paths, std::vector<std::string>{"/w/Main.fbd"});
  EXPECT_EQ(ws_.GetItemByPath("/w/Main.fbd")->treeNode, sheet);
  EXPECT_EQ(ws_.GetRootItem()->type, WSITEM_WORKSPACE);
  // A path on drive D: cannot be written relative to a folder on C:. The item is still added, with
  // an empty relative path.
  TreeNode elsewhere = kNoNode;
  ASSERT_EQ(ws_.AddSheetItem(&elsewhere, folder, "Far", "D:\\x\\Far.fbd", "C:\\w", nullptr, 0, 88), 1);
  EXPECT_EQ(ws_.GetItemByTreeItem(elsewhere)->relativePath, "");  // another drive
}

// Records the calls the manager makes on its frame, so a test can check which items it asked about
// and which document it moved away from.
class FrameRecorder : public WorkspaceFrame {
 public:
  void AskSaveItemDocument(WorkspaceItem& item) override { asked.push_back(item.displayName); }
  void ActivateAnotherDocument(QZ3BaseDoc* closing) override { activated.push_back(closing); }
  int SaveItemDocument(const WorkspaceItem&) override { return 1; }
  void CloseItemDocument(const WorkspaceItem&) override {}
  std::vector<std::string> asked;
  std::vector<QZ3BaseDoc*> activated;
};

TEST_F(Model, ClosingADocumentClearsItsItem) {
  ws_.CreateDefaultTree(1, "P", 1);
  FrameRecorder frame;
  ws_.SetFrame(&frame);
  // The pointer refers to no object and serves only as an identity: it may be stored and compared,
  // but nothing on this path may dereference it.
  auto* document = reinterpret_cast<QZ3BaseDoc*>(0x1000);
  TreeNode sheet = kNoNode;
  ws_.AddSheetItem(&sheet, NodeNamed("Source Files"), "S", "/w/S.fbd", "/w", document, 1, 88);
  WorkspaceItem* item = ws_.GetItemById(1);
  item->SetOpened(1);
  ws_.SetItemModified(item, 1);
  ws_.RefreshItemImage(*item);
  EXPECT_EQ(tree_.GetStateImageBits(sheet) >> 12, 5u);
  // Null must not be matched with the items that have no document.
  EXPECT_EQ(ws_.DocumentClosed(nullptr), 0);
  ASSERT_EQ(ws_.DocumentClosed(document), 1);
  EXPECT_EQ(frame.asked, std::vector<std::string>{"S"});
  EXPECT_EQ(frame.activated, std::vector<QZ3BaseDoc*>{document});
  EXPECT_EQ(item->IsOpened(), 0);
  EXPECT_EQ(item->document, nullptr);
  EXPECT_EQ(item->itemModified, 0);
  EXPECT_EQ(tree_.GetStateImageBits(sheet) >> 12, 3u);
  // The frame is a local that dies before the fixture's manager, so the manager must let go of it
  // here.
  ws_.SetFrame(nullptr);
}

TEST_F(Model, ItemByIdNeverFindsIdZero) {
  ws_.CreateDefaultTree(1, "P", 1);
  TreeNode sheet = kNoNode;
  ws_.AddSheetItem(&sheet, NodeNamed("Source Files"), "S", "/w/S.fbd", "/w", nullptr, 5, 88);
  EXPECT_EQ(ws_.GetItemById(0), nullptr);  // folders carry id 0
  ASSERT_NE(ws_.GetItemById(5), nullptr);
  EXPECT_EQ(ws_.GetItemById(5)->treeNode, sheet);
  EXPECT_EQ(ws_.GetItemById(6), nullptr);
}

TEST_F(Model, EightNestedWalksAndNoNinth) {
  ws_.CreateDefaultTree(1, "P", 1);
  // Held by pointer so that all the walks stay alive together: a walk occupies its cursor slot
  // until it is destroyed.
  std::vector<std::unique_ptr<WorkspaceWalk>> walks;
  for (int i = 0; i < WorkspaceManager::kCursorCount; ++i) {
    walks.push_back(std::make_unique<WorkspaceWalk>(ws_));
    ASSERT_NE(walks.back()->Slot(), WorkspaceManager::kNoSlot);
    EXPECT_EQ(walks.back()->First()->displayName, "Workspace");
  }
  EXPECT_TRUE(TakeErrors().empty());
  {
    // The inner block ends the ninth walk before the next check, so an error raised by its
    // destructor would be seen there.
    WorkspaceWalk ninth(ws_);
    EXPECT_EQ(ninth.Slot(), WorkspaceManager::kNoSlot);
    EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
    EXPECT_FALSE(ninth.First().has_value());
    EXPECT_FALSE(ninth.Next().has_value());
  }
  EXPECT_TRUE(TakeErrors().empty());  // ending the failed walk reports nothing more
  int count = 0;
  // First starts this walk again while the seven others keep their places. The four items are
  // Workspace, Variables, P and Source Files.
  for (auto item = walks[3]->First(); item; item = walks[3]->Next()) ++count;
  EXPECT_EQ(count, 4);
  // Destroying the walks frees their slots, so ending slot 2 by hand afterwards is an error, the
  // same -5 as for running out of slots.
  walks.clear();
  ws_.EndIteration(2);  // no walk holds it
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
}

TEST_F(Model, WorkerWalksWhileTheUiInsertsAndRemoves) {
  ws_.CreateDefaultTree(1, "P", 1);
  const TreeNode sources = NodeNamed("Source Files");
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0};
  std::thread worker([&] {
    while (!stop) {
      WorkspaceWalk walk(ws_);
      // First and Next return optional item values, so the worker reads its own copy of the path
      // even if the main thread removes the item meanwhile.
      for (auto item = walk.First(); item; item = walk.Next()) {
        if (item->type == WSITEM_SHEET && item->filePath.rfind("/w/", 0) == 0) ++seen;
      }
    }
  });
  for (int round = 0; round < 300; ++round) {
    TreeNode folder = kNoNode;
    TreeNode sheet = kNoNode;
    ws_.AddFolder(sources, "F", &folder);
    ws_.AddSheetItem(&sheet, folder, "S", "/w/S.fbd", "/w", nullptr, ws_.GetNewDocumentId(), 88);
    ws_.AddSheetItem(nullptr, sources, "T", "/w/T.fbd", "/w", nullptr, ws_.GetNewDocumentId(), 88);
    // Removing the folder takes S with it, while T lies directly in Source Files and needs its own
    // removal. Each round thus ends with the starting tree, and the next can use the same names
    // without a sibling clash.
    ASSERT_EQ(ws_.RemoveItem(folder), 1);
    ASSERT_EQ(ws_.RemoveItem(NodeNamed("T")), 1);
  }
  // Must come before the join, since the worker loops until it sees the flag.
  stop = true;
  worker.join();
  EXPECT_EQ(Outline(), "Workspace(Variables P(Source Files))");
  EXPECT_EQ(ws_.CountOfType(WSITEM_SHEET), 0);
  // Read after the join, so errors raised on the worker's side are counted too.
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(Model, Refusals) {
  ws_.CreateDefaultTree(1, "P", 1);
  // Building the tree may set the flag, so it is cleared first; it then shows that the three
  // refused removals changed nothing.
  ws_.SetModified(0);
  EXPECT_EQ(ws_.RemoveItem(NodeNamed("Workspace")), 0);
  EXPECT_EQ(ws_.RemoveItem(NodeNamed("Variables")), 0);
  EXPECT_EQ(ws_.RemoveItem(999), 0);
  EXPECT_EQ(ws_.IsModified(), 0);
  const TreeNode sources = NodeNamed("Source Files");
  EXPECT_EQ(ws_.AddFolder(sources, "Logic", nullptr), 1);
  EXPECT_EQ(ws_.AddFolder(sources, "Logic", nullptr), 0);  // a sibling has the name
  // Sibling names are compared across item types: a sheet cannot take the name of a folder beside
  // it.
  EXPECT_EQ(ws_.AddSheetItem(nullptr, sources, "Logic", "/w/L.fbd", "/w", nullptr, 1, 88), 0);
  EXPECT_EQ(ws_.AddFolder(sources, "logic", nullptr), 1);  // case counts
  // 63 characters is the longest name accepted; 64 is refused.
  EXPECT_EQ(ws_.AddFolder(sources, std::string(63, 'n').c_str(), nullptr), 1);
  EXPECT_EQ(ws_.AddFolder(sources, std::string(64, 'n').c_str(), nullptr), 0);
  EXPECT_EQ(ws_.AddFolder(sources, "a\\b", nullptr), 0);
  // The path alone has 3 + 240 + 6 = 249 characters and would fit in 255; what the record holds
  // besides the path takes it over the limit.
  const std::string deep = "/w/" + std::string(240, 'd') + "/x.fbd";
  EXPECT_EQ(ws_.AddSheetItem(nullptr, sources, "Long", deep.c_str(), "/w", nullptr, 1, 88), 0);  // record > 255
  WorkspaceItem* logic = ws_.GetItemByTreeItem(NodeNamed("Logic"));
  // The adds above changed the workspace, so the flag is cleared again to watch the renames alone.
  // The first is refused because the sibling "logic" exists.
  ws_.SetModified(0);
  EXPECT_EQ(ws_.RenameItem(logic, "logic"), 0);
  EXPECT_EQ(ws_.IsModified(), 0) << "a refused name changes nothing";
  EXPECT_EQ(ws_.RenameItem(logic, "Control"), 1);
  EXPECT_EQ(store_.GetText(logic->treeNode), "Control");
  EXPECT_EQ(ws_.IsModified(), 1) << "the file keys the item by its name";
  // Folders nest as deep as a load can read them: 13 below Source Files.
  TreeNode parent = sources;
  // Each success makes the new folder the next parent, so the repeated name D never meets a
  // sibling. The fourteenth call is refused, which ends the loop with 13 counted.
  int levels = 0;
  while (ws_.AddFolder(parent, "D", &parent) == 1) ++levels;
  EXPECT_EQ(levels, 13);
}

TEST_F(Model, RemovingFoldersAndProjectsLeavesNoOrphans) {
  ws_.CreateDefaultTree(1, "P", 1);
  const TreeNode sources = NodeNamed("Source Files");
  // The shape built is A(B(C(deep) script) top) beside keep, so removing B has to reach a folder
  // inside it and items at two depths.
  TreeNode a = kNoNode, b = kNoNode, c = kNoNode, keep = kNoNode;
  ws_.AddFolder(sources, "A", &a);
  ws_.AddFolder(a, "B", &b);
  ws_.AddFolder(b, "C", &c);
  ws_.AddSheetItem(nullptr, c, "deep", "/w/deep.fbd", "/w", nullptr, 1, 88);
  ws_.AddScriptItem(nullptr, b, "script", "/w/s.bas", "/w", nullptr, 2, 974);
  ws_.AddSheetItem(nullptr, a, "top", "/w/top.fbd", "/w", nullptr, 3, 88);
  ws_.AddSheetItem(&keep, sources, "keep", "/w/keep.fbd", "/w", nullptr, 4, 88);
  ws_.AddLibrary(NodeNamed("P"), "FBL");
  ASSERT_EQ(ws_.RemoveItem(b), 1);
  EXPECT_EQ(Outline(sources), "Source Files(A(top) keep)");
  // The outline shows only the tree. A record left behind without a node would appear only in a
  // walk of the manager's items, so each removed name is looked for there.
  for (const char* gone : {"B", "C", "deep", "script"}) {
    int found = 0;
    WorkspaceWalk walk(ws_);
    for (auto item = walk.First(); item; item = walk.Next()) found += item->displayName == gone;
    EXPECT_EQ(found, 0) << gone;
  }
  EXPECT_EQ(ws_.GetItemById(4)->treeNode, keep);
  ASSERT_EQ(ws_.RemoveItem(NodeNamed("P")), 1);
  EXPECT_EQ(Outline(), "Workspace(Variables)");
  // Only Workspace and Variables may remain: the project takes along its source folder, the items
  // in it, and the library with its units.
  int left = 0;
  WorkspaceWalk walk(ws_);
  for (auto item = walk.First(); item; item = walk.Next()) ++left;
  EXPECT_EQ(left, 2);
}

TEST_F(Model, MovesOnlyIntoUserFoldersKeepingIdAndSerial) {
  ws_.CreateDefaultTree(1, "P", 1);
  const TreeNode sources = NodeNamed("Source Files");
  TreeNode folder = kNoNode, inner = kNoNode, sheet = kNoNode, other = kNoNode;
  ws_.AddFolder(sources, "F", &folder);
  ws_.AddFolder(folder, "G", &inner);
  ws_.AddSheetItem(&sheet, sources, "S", "/w/S.fbd", "/w", nullptr, 9, 88);
  ws_.AddSheetItem(&other, sources, "O", "/w/O.fbd", "/w", nullptr, 10, 88);
  // Copied before the move, so the later comparison does not depend on the record it checks.
  const uint16_t serial = ws_.GetItemById(9)->serial;
  // Source Files is refused as a move target even though sheets can be added to it; only folders
  // made with AddFolder accept a move.
  EXPECT_EQ(ws_.MoveItem(sheet, sources), 0);
  EXPECT_EQ(ws_.MoveItem(sheet, other), 0);
  EXPECT_EQ(ws_.MoveItem(folder, inner), 0);  // into its own branch
  EXPECT_EQ(ws_.MoveItem(sources, folder), 0);
  ASSERT_EQ(ws_.MoveItem(sheet, inner), 1);
  const WorkspaceItem* moved = ws_.GetItemById(9);
  EXPECT_EQ(moved->serial, serial);
  // A move gives the item a new node, so handles taken before it are stale. Find the item again by
  // id, as here, or by name.
  EXPECT_NE(moved->treeNode, sheet);
  EXPECT_EQ(moved->parentNode, inner);
  EXPECT_EQ(store_.GetParent(moved->treeNode), inner);
  EXPECT_EQ(Outline(sources), "Source Files(F(G(S)) O)");
  // A folder moves with its contents, which find their new nodes.
  TreeNode second = kNoNode;
  ws_.AddFolder(sources, "H", &second);
  // F goes to the end of H, and its whole branch gets new nodes, so the checks below look up F and
  // G afresh and do not use folder and inner.
  ASSERT_EQ(ws_.MoveItem(ws_.GetItemByTreeItem(NodeNamed("F"))->treeNode, second), 1);
  EXPECT_EQ(Outline(sources), "Source Files(O H(F(G(S))))");
  EXPECT_EQ(store_.GetParent(ws_.GetItemById(9)->treeNode), ws_.GetItemByTreeItem(NodeNamed("G"))->treeNode);
  EXPECT_EQ(ws_.GetItemByTreeItem(NodeNamed("G"))->parentNode, NodeNamed("F"));
}

TEST_F(Model, ImageRule) {
  ws_.CreateDefaultTree(1, "P", 1);
  const TreeNode sources = NodeNamed("Source Files");
  TreeNode folder = kNoNode, sheet = kNoNode, script = kNoNode, component = kNoNode;
  ws_.AddFolder(sources, "F", &folder);
  ws_.AddSheetItem(&sheet, sources, "S", "/w/S.fbd", "/w", nullptr, 1, 88);
  ws_.AddScriptItem(&script, sources, "B", "/w/B.bas", "/w", nullptr, 2, 974);
  ws_.AddComponentItem(&component, sources, "C", "", "/w", nullptr, 3, 930);
  ws_.AddLibrary(NodeNamed("P"), "FBL");
  WorkspaceItem* sheetItem = ws_.GetItemByTreeItem(sheet);
  // Returns whether images were chosen, then the expanded, collapsed and state images. Where the
  // first value is 0, the tests compare nothing else.
  const auto choose = [&](TreeNode node, int expanded) {
    TreeItemImageInfo info;
    info.expanded = expanded;
    const int applied = ws_.ChooseImages(node, info);
    return std::vector<int32_t>{applied, info.expandedImage, info.collapsedImage, info.stateImage};
  };
  using V = std::vector<int32_t>;
  EXPECT_EQ(choose(NodeNamed("Workspace"), 1)[0], 0);
  EXPECT_EQ(choose(NodeNamed("P"), 1)[0], 0);
  EXPECT_EQ(choose(NodeNamed("Variables"), 0)[0], 0);
  EXPECT_EQ(choose(script, 0)[0], 0);
  // For folders the state image follows expansion, 1 when open and 2 when closed. The collapsed
  // image stays the same in both cases, while the expanded one changes from 6 to 5.
  EXPECT_EQ(choose(sources, 1), (V{1, 6, 5, 1}));
  EXPECT_EQ(choose(sources, 0), (V{1, 5, 5, 2}));
  EXPECT_EQ(choose(folder, 1), (V{1, 3, 2, 1}));
  EXPECT_EQ(choose(folder, 0), (V{1, 2, 2, 2}));
  // Libraries and their units have one image for both cases, so only the state image tells open
  // from closed.
  EXPECT_EQ(choose(NodeNamed("FBL"), 1), (V{1, 10, 10, 1}));
  EXPECT_EQ(choose(NodeNamed("Library Unit 1 (FLU)"), 0), (V{1, 11, 11, 2}));
  // A component gets state 4 without being opened here, whereas the sheet below goes from 3 to 4
  // when opened and to 5 when modified.
  EXPECT_EQ(choose(component, 0), (V{1, 9, 9, 4}));
  EXPECT_EQ(choose(sheet, 0), (V{1, 4, 4, 3}));
  sheetItem->SetOpened(1);
  EXPECT_EQ(choose(sheet, 0), (V{1, 4, 4, 4}));
  ws_.SetItemModified(sheetItem, 1);
  EXPECT_EQ(choose(sheet, 0), (V{1, 4, 4, 5}));
  // ChooseImages answers through info; RefreshItemImage is what brings the tree control's own
  // state bits up to date.
  ws_.RefreshItemImage(*sheetItem);
  EXPECT_EQ(tree_.GetStateImageBits(sheet) >> 12, 5u);
  EXPECT_EQ(choose(9999, 0)[0], 0);
  // The pane's expand and collapse.
  EXPECT_EQ(SetExpandState(tree_, sources, kToggleNode), 1);
  // The adds above had left Source Files expanded, so the toggle collapses it and the closed image
  // 5 returns.
  EXPECT_EQ(ImageOf(store_, sources), 5);
  EXPECT_EQ(tree_.IsExpanded(sources), 0);
  SetExpandState(tree_, sources, kExpandNode);
  EXPECT_EQ(ImageOf(store_, sources), 6);
}

// The build writes main.asm, wit.asm, parmstbl.asm and ioconfig.asm beside the sheets'
// own outputs: those four names are refused to sheets, as spelled (the file system
// tells Main.asm from main.asm), with a text that says why.
TEST_F(Model, TheBuildsOwnFileNamesAreRefusedToSheetsAsSpelled) {
  // Besides other spellings, the accepted rows hold near misses: a longer name, a shorter one, a
  // trailing space and the empty name. The match must therefore cover the whole name.
  const struct {
    const char* name;
    bool refused;
  } cases[] = {{"main", true},  {"wit", true},    {"parmstbl", true}, {"ioconfig", true}, {"Main", false},
               {"MAIN", false}, {"main2", false}, {"mai", false},     {"main ", false},   {"", false}};
  for (const auto& c : cases) {
    // An empty text means the name is allowed, so only refused names have wording to check.
    const std::string told = WorkspaceManager::SheetNameRefusal(c.name);
    EXPECT_EQ(!told.empty(), c.refused) << c.name;
    if (!c.refused) continue;
    EXPECT_NE(told.find(std::string("\"") + c.name + "\""), std::string::npos) << told;
    EXPECT_NE(told.find(std::string(c.name) + ".asm"), std::string::npos) << told;
    EXPECT_NE(told.find("main, wit, parmstbl and ioconfig"), std::string::npos) << told;
  }
}

// A document item whose file is missing is told by the file's name, in a box, the log
// and the Output pane; one whose file is there is not.
TEST_F(Model, AMissingItemFileIsToldByItsName) {
  std::vector<std::string> boxes;
  // The handler answers OK itself, so the test never waits for a user, and it keeps the text for
  // comparison.
  const platform::MessageHandler previousBox = platform::SetMessageHandler(
      [&boxes](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        boxes.push_back(text);
        return int{platform::kAnswerOk};
      });
  std::vector<std::string> logged;
  const LogMessageHandler previousLog =
      SetLogMessageHandler([&logged](const LogMessageReport& report) { logged.push_back(report.text); });
  // The Output pane's messages outlive a single test; without clearing, CompilerMessageGetFirst
  // could return an older one.
  CompilerMessageClear();
  // The folder is new and empty, so the path below names a missing file until the test writes it.
  qztest::TempFolder folder;
  WorkspaceItem item;
  item.type = WSITEM_SHEET;
  item.filePath = folder.path() + "sheet2.dfb";

  EXPECT_FALSE(WorkspaceManager::ItemFileExists(item));
  EXPECT_EQ(boxes, std::vector<std::string>{"Document " + item.filePath +
                                            " is not accessible or no longer exists.\nNo documents will be opened"});
  const std::string report = "Failed to load document " + item.filePath + ", file not existing or not accessible";
  EXPECT_EQ(logged, std::vector<std::string>{report});
  const CompilerMessageItem* shown = CompilerMessageGetFirst();
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown->text.GetSafeString(), report.c_str());

  // Same item and path, now with a file behind them: the answer turns true and the box count stays
  // at one.
  qztest::WriteWholeFile(item.filePath, "sheet");
  EXPECT_TRUE(WorkspaceManager::ItemFileExists(item));
  EXPECT_EQ(boxes.size(), 1u);
  // Both handlers hold references to vectors local to this test, so they must be replaced before
  // it returns.
  SetLogMessageHandler(previousLog);
  platform::SetMessageHandler(previousBox);
  CompilerMessageClear();
}

}  // namespace
