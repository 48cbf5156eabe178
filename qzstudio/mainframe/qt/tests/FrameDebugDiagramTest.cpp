// The debug diagram of a workspace of two sheets while its program runs on the
// simulated controller's link program, in the main frame's real window: "ladder" (a
// contact, a TON with a T#2S literal, a coil) and "second" (%MW100 through a SCRIPT
// block whose procedure in the workspace's script answers x * 2 + 5, into %MW101).
// The sheet list of the debug bar, chosen as a user chooses (a click on the list where
// the screen shows it, then one on the sheet's entry in the list that drops down),
// switches the running diagram from sheet to sheet and back: each sheet animates at
// once, and the animation keeps nothing of the sheet it left. Neither does it when the
// diagram leaves its sheet by F10 again, F8, the close button of its tab or another
// workspace opened. A sheet deleted or renamed from its node's menu in the WorkSpace
// tree while the diagram runs is followed by the diagram, its sheet list and the
// watches, and what the diagram loads is no edit of a workspace sheet. With a third
// sheet after "second", the watches stay with their sheets when "second" is deleted
// and the workspace saved and opened again. While F10's download runs the sheet list
// is not offered: the diagram keeps its sheet until the program runs again.
#include <gtest/gtest.h>
#include <signal.h>

#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commons/os/LinkControllerChild.h"
#include "data/SampleProjects.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "plclink/tests/ForwardingLinkUi.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/PlcRequestLayer.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::ClickControl;
using qztest::PumpFor;
using qztest::PumpUntil;

constexpr int kBuildMs = 120000;
constexpr int kControllerMs = 30000;
// Each round chooses "second", then "ladder".
constexpr int kRounds = 3;

const SampleSheet kLadder{
    "ladder",
    {{"INPUT", "%IX0.0", 16, 32}, {"TON", "T1", 216, 32}, {"IDENT32", "T#2S", 136, 88}, {"OUTPUT", "%QX80.0", 360, 32}},
    {{SampleWire::kLeftRail, "", 0, "IN", 0}, {0, "OUT", 1, "IN", 0}, {2, "OUT", 1, "PT", 200}, {1, "Q", 3, "IN", 0}}};
const SampleSheet kSecond{"second",
                          {{"READVAR", "%MW100", 16, 40}, {"SCRIPT", "U1", 112, 32}, {"ASSIGN", "%MW101", 208, 40}},
                          {{0, "OUT", 1, "IN", 0}, {1, "OUT", 2, "IN", 0}}};
// "ladder" with a normally closed contact on %IX0.1: its timer runs, up to its preset.
const SampleSheet kThird{
    "third",
    {{"NCINPUT", "%IX0.1", 16, 32},
     {"TON", "T2", 216, 32},
     {"IDENT32", "T#2S", 136, 88},
     {"OUTPUT", "%QX80.1", 360, 32}},
    {{SampleWire::kLeftRail, "", 0, "IN", 0}, {0, "OUT", 1, "IN", 0}, {2, "OUT", 1, "PT", 200}, {1, "Q", 3, "IN", 0}}};
constexpr const char* kScript =
    "sub Script(x as Word) as Word\n"
    "  return x * 2 + 5\n"
    "end sub\n"
    "\n"
    "entrypoint\n"
    "end entrypoint\n";

// What the debug diagram animates on each sheet: its items, each "<symbol>.<item>",
// and its labels with their values while %IX0.0 is off. The blocks of "second" watch
// no item: its diagram animates nothing.
struct AnimatedSheet {
  const char* name;
  std::vector<std::string> items;
  std::vector<std::string> labels;
};
const AnimatedSheet kLadderAnimated{"ladder", {"INPUT.STATE", "TON.ET", "OUTPUT.STATE"}, {"T1 T#0MS"}};
const AnimatedSheet kSecondAnimated{"second", {}, {}};

// The live components of the sheet.
std::set<const void*> LiveComponents(SchemaEditor& sheet) {
  const std::vector<const SchemaComponent*> components = qztest::ComponentsOf(sheet);
  return {components.begin(), components.end()};
}

class FrameDebugDiagramTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  ~FrameDebugDiagramTest() override { CloseWorkspaceAndGoOffline(); }

  // The link program started and named in the port settings; the two-sheet workspace
  // written with the frame's library and opened; F10 and the run with its debug
  // diagram on "ladder", animated.
  void RunTheTwoSheets() {
    ASSERT_TRUE(initialised_);
    ASSERT_NE(controller_.Port(), 0) << controller_.FirstLine();
    UseLinkController(controller_.Port());
    const std::string folder = folder_.path() + "plant";
    ASSERT_TRUE(SampleProjects::WriteProject(*GetSymbolLibrary(), folder, "plant", {kLadder, kSecond}, kScript));
    ASSERT_TRUE(frame_->OpenWorkspace(folder + "/plant.qzw"));
    ASSERT_NO_FATAL_FAILURE(Run());
    ASSERT_EQ(Bar().SheetSelector().count(), 2);
    EXPECT_EQ(Bar().SheetSelector().itemText(0).toStdString(), "ladder");
    EXPECT_EQ(Bar().SheetSelector().itemText(1).toStdString(), "second");
  }
  // F10: built, downloaded and run, the debug diagram on the first sheet, animated.
  void Run() {
    Keys(Qt::Key_F10);
    ASSERT_TRUE(PumpFor(kBuildMs, [&] { return GetPLCStatus().IsRunning() && frame_->GetDebugDocument() != nullptr; }))
        << OutputText() << ::testing::PrintToString(shown_);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return Animates(kLadderAnimated); })) << Shown();
  }
  // Keys typed into the frame's window: its shortcuts take theirs first.
  void Keys(Qt::Key key) {
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    QTest::keyClick(frame_->windowHandle(), key);
  }
  SchemaEditorFrame& DebugFrame() const {
    return *static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
  }
  SchemaDebugBar& Bar() const { return *DebugFrame().GetDebugBar(); }
  // The workspace item id of the sheet the debug bar lists by that name (0: none).
  uint16_t SheetId(const char* name) const {
    const ide::kQC_ComboBox& list = Bar().SheetSelector();
    const int index = list.findText(name);
    return index < 0 ? 0 : static_cast<uint16_t>(list.itemData(index).toInt());
  }
  // The sheet chosen in the debug bar's list as a user chooses it: a click on the list
  // where the screen shows it, then one on the sheet's entry in the list that drops
  // down; true once the debug diagram shows that sheet.
  bool ChooseSheet(const char* name) {
    ide::kQC_ComboBox& list = Bar().SheetSelector();
    const int index = list.findText(name);
    if (index < 0 || !ClickControl(&list)) return false;
    if (!PumpUntil([] { return QApplication::activePopupWidget() != nullptr; })) return false;
    QAbstractItemView* entries = list.view();
    if (!ClickControl(entries->viewport(), entries->visualRect(list.model()->index(index, 0)).center())) return false;
    const uint16_t id = SheetId(name);
    return PumpUntil([&] { return frame_->GetDebugDocument()->GetDocumentId() == id; });
  }
  // What the two parts of the watch information link that no open sheet holds.
  std::vector<std::string> StaleLinks() const {
    std::set<const void*> live;
    for (QZ3BaseDoc* document : frame_->GetDocuments()) {
      if (auto* sheet = dynamic_cast<SchemaEditorDoc*>(document)) live.merge(LiveComponents(*sheet->GetSheet()));
    }
    std::vector<std::string> stale;
    for (const int part : {0, 1}) {
      WatchManager& manager = GetWatchInfoManager().GetPart(part);
      const auto lock = manager.LockEntries();
      const WatchEntryList& entries = manager.GetEntries();
      for (int i = 0; i < entries.GetCount(); ++i) {
        const WatchEntry& entry = *entries.Get(i);
        if (entry.component != nullptr && live.count(entry.component) == 0)
          stale.push_back(std::string(part ? "animated " : "watched ") + NameOf(entry) + " of sheet " +
                          std::to_string(entry.sheet));
      }
    }
    return stale;
  }
  static std::string NameOf(const WatchEntry& entry) {
    return std::string(entry.componentName.GetSafeString()) + "." + entry.itemName.GetSafeString();
  }
  // The items the debug diagram animates, each "<symbol>.<item>", and what is amiss
  // with it: another sheet's, without a live component of the diagram, and (when
  // `values`) without its value from the controller.
  std::vector<std::string> AnimatedItems(bool values) const {
    SchemaEditorDoc* debug = frame_->GetDebugDocument();
    const std::set<const void*> live = LiveComponents(*debug->GetSheet());
    WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
    const auto lock = animation.LockEntries();
    const WatchEntryList& entries = animation.GetEntries();
    std::vector<std::string> items;
    for (int i = 0; i < entries.GetCount(); ++i) {
      const WatchEntry& entry = *entries.Get(i);
      std::string item = NameOf(entry);
      if (entry.sheet != debug->GetDocumentId()) item += " of another sheet";
      if (live.count(entry.component) == 0) item += " without its component";
      if (values && (entry.flags & WATCHENTRY_SHOWN) == 0) item += " without its value";
      items.push_back(item);
    }
    return items;
  }
  // The value labels the debug diagram shows now, each "<reference> <text>".
  std::vector<std::string> Labels() const {
    const std::vector<uint8_t> packet = GetWatchInfoManager().AnimationPacket();
    const uint32_t format = static_cast<uint32_t>(GetEnvironmentBlock().debug_win_num_fmt);
    std::vector<std::string> labels;
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if (item.component == nullptr || item.field == nullptr) continue;
      std::string text;
      SchemaAnimation::BuildValueLabel(text, item, item.field->dataType, packet, format);
      labels.push_back(std::string(item.component->reference.GetSafeString()) + " " + text);
    }
    return labels;
  }
  // The debug diagram shows the sheet, animated: its items have their values and
  // its labels show them.
  bool Animates(const AnimatedSheet& sheet) const {
    SchemaEditorDoc* debug = frame_->GetDebugDocument();
    return debug != nullptr && debug->GetDocumentId() == SheetId(sheet.name) &&
           GetWatchInfoManager().GetAnimationManager().GetActive() == 1 && AnimatedItems(true) == sheet.items &&
           Labels() == sheet.labels;
  }
  std::string Shown() const {
    if (frame_->GetDebugDocument() == nullptr) return "no debug diagram";
    return ::testing::PrintToString(AnimatedItems(true)) + ::testing::PrintToString(Labels()) +
           ::testing::PrintToString(StaleLinks());
  }

  LinkControllerChild controller_{PLCSIM_LINK, {"--udp", "127.0.0.1:0"}};
};

TEST_F(FrameDebugDiagramTest, TheSheetListSwitchesTheRunningDiagramBackAndForth) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  for (int round = 0; round < kRounds; ++round) {
    for (const AnimatedSheet* sheet : {&kSecondAnimated, &kLadderAnimated}) {
      SCOPED_TRACE(std::string(sheet->name) + " in round " + std::to_string(round));
      ASSERT_TRUE(ChooseSheet(sheet->name));
      EXPECT_EQ(AnimatedItems(false), sheet->items) << "as the diagram changed";
      EXPECT_EQ(StaleLinks(), std::vector<std::string>{});
      EXPECT_TRUE(PumpFor(kControllerMs, [&] { return Animates(*sheet); })) << Shown();
    }
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The running diagram left by F10 again (from "second": the diagram on "ladder"), by
// F8 (no diagram), by the close button of its tab and by another workspace opened,
// each from "ladder" chosen back from "second".
TEST_F(FrameDebugDiagramTest, TheRunningDiagramLeavesItsSheetByF10F8ItsTabAndAnotherWorkspace) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  const auto leave = [&](const char* how, const AnimatedSheet& from, const std::function<void()>& user) {
    SCOPED_TRACE(how);
    if (frame_->GetDebugDocument() == nullptr) {
      ASSERT_NO_FATAL_FAILURE(Run());
    }
    for (const AnimatedSheet* sheet : {&kSecondAnimated, &from}) {
      ASSERT_TRUE(ChooseSheet(sheet->name));
      ASSERT_TRUE(PumpFor(kControllerMs, [&] { return Animates(*sheet); })) << Shown();
    }
    user();
    EXPECT_EQ(StaleLinks(), std::vector<std::string>{});
  };
  leave("F10", kSecondAnimated, [&] {
    Keys(Qt::Key_F10);
    EXPECT_TRUE(PumpFor(kBuildMs, [&] { return Animates(kLadderAnimated); })) << Shown();
  });
  leave("F8", kLadderAnimated, [&] {
    Keys(Qt::Key_F8);
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return frame_->GetDebugDocument() == nullptr; }));
  });
  leave("its tab closed", kLadderAnimated, [&] {
    auto* area = frame_->findChild<QMdiArea*>();
    auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int index = static_cast<int>(area->subWindowList().indexOf(&DebugFrame()));
    QWidget* close = tabs->tabButton(index, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(ClickControl(close));
    EXPECT_TRUE(PumpUntil([&] { return frame_->GetDebugDocument() == nullptr; }));
    // The controller's values keep coming: some polls more.
    const int32_t polls = GetPLCStatus().polls.load();
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return GetPLCStatus().polls.load() > polls + 3; }));
  });
  leave("another workspace", kLadderAnimated, [&] {
    const std::string counter = CopySample("counter");
    ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(counter); });
    frame_->FindAction(kCmdOpenWorkspace)->trigger();
    EXPECT_EQ(GetWorkspaceState().GetProjectFile().GetSafeString(), counter);
    EXPECT_EQ(frame_->GetDebugDocument(), nullptr);
  });
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// The workspace's tree changed under the running diagram, each change made from the
// menu of the sheet's node in the WorkSpace tree: the diagram, its sheet list and the
// watches follow the workspace as it now is.
class FrameDebugDiagramTreeTest : public FrameDebugDiagramTest {
 protected:
  // The IDE's dialogs, as the program registers them (Rename's among them).
  FrameDebugDiagramTreeTest() { RegisterConfigurationDialogs(); }

  static TreeNode SheetNode(const std::string& name) {
    WorkspaceWalk walk(GetWorkspaceManager());
    for (std::optional<WorkspaceItem> item = walk.First(); item; item = walk.Next()) {
      if (item->type == WSITEM_SHEET && item->displayName == name) return item->treeNode;
    }
    return kNoNode;
  }
  // The entry of the menu of the block of that symbol in the debug diagram: the block
  // clicked where the diagram draws it, then right-clicked there.
  bool ChooseFromBlockMenu(const char* symbol, const QString& entry) {
    SchemaEditorView& view = DebugFrame().GetView();
    SchemaEditor& sheet = *frame_->GetDebugDocument()->GetSheet();
    const SchemaComponent* block = qztest::FindComponent(sheet, symbol, nullptr);
    if (block == nullptr) return false;
    platform::Rect extent;
    block->GetExtent(extent, nullptr);
    const QPoint at = InFrame(
        view, view.Geometry().SheetToDevice({(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2}));
    EXPECT_EQ(frame_->childAt(at), view.viewport());
    QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
    return PumpUntil([&] { return sheet.GetSelectionCount() > 0; }) && ChooseFromMenuAt(at, entry);
  }
  // The debug bar's sheet list, as it drops down.
  std::vector<std::string> ListedSheets() const {
    std::vector<std::string> names;
    const ide::kQC_ComboBox& list = Bar().SheetSelector();
    for (int i = 0; i < list.count(); ++i) names.push_back(list.itemText(i).toStdString());
    return names;
  }
  // The Sheet column of the Watches pane's rows, each name once.
  std::set<std::string> WatchedSheets() const {
    std::set<std::string> sheets;
    kQC_ListCtrl& list = *frame_->GetWatchPane()->List();
    for (int row = 0; row < list.topLevelItemCount(); ++row)
      sheets.insert(list.topLevelItem(row)->text(3).toStdString());
    return sheets;
  }
  // The Watches pane's rows, each its Sheet column and its value.
  std::vector<std::pair<std::string, std::string>> WatchRows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    kQC_ListCtrl& list = *frame_->GetWatchPane()->List();
    for (int row = 0; row < list.topLevelItemCount(); ++row)
      rows.emplace_back(list.topLevelItem(row)->text(3).toStdString(), list.topLevelItem(row)->text(1).toStdString());
    return rows;
  }
  // Boxes answered as a user who agrees: Yes to a question, OK to the others.
  const platform::MessageHandler fixtureBoxes_ = platform::SetMessageHandler(
      [this](const std::string&, const std::string& text, platform::MessageButtons buttons, platform::MessageIcon) {
        shown_.push_back(text);
        return int{buttons == platform::MessageButtons::YesNo ? platform::kAnswerYes : platform::kAnswerOk};
      });
  ~FrameDebugDiagramTreeTest() override { platform::SetMessageHandler(fixtureBoxes_); }
};

// "second" shown by the running diagram (Activate debug window) with a watch on its
// %MW100 block, and one on ladder's timer; "second" deleted: the diagram that shows it
// closes, its watches go and ladder's stay. F10 then saves the workspace on Yes (the
// file without "second"), builds "ladder" alone and opens the diagram on it, listed
// alone, with no internal error.
TEST_F(FrameDebugDiagramTreeTest, ADeletedSheetTakesItsDiagramAndWatchesAndF10BuildsTheRest) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  ASSERT_TRUE(ChooseFromBlockMenu("TON", "Add Watch"));
  ASSERT_TRUE(ChooseFromTreeMenu(SheetNode("second"), "Activate debug window"));
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetDebugDocument()->GetDocumentId() == SheetId("second"); }));
  ASSERT_TRUE(ChooseFromBlockMenu("READVAR", "Add Watch"));
  ASSERT_EQ(WatchedSheets(), (std::set<std::string>{"ladder", "second"}));
  shown_.clear();

  ASSERT_TRUE(ChooseFromTreeMenu(SheetNode("second"), "Delete"));
  EXPECT_EQ(SheetNode("second"), kNoNode);
  EXPECT_EQ(frame_->GetDebugDocument(), nullptr) << "the diagram of the sheet deleted";
  EXPECT_EQ(WatchedSheets(), std::set<std::string>{"ladder"});
  EXPECT_EQ(StaleLinks(), std::vector<std::string>{});

  frame_->GetOutputPane()->BuildWindow().Clear();
  Keys(Qt::Key_F10);
  EXPECT_TRUE(PumpFor(kBuildMs, [&] { return Animates(kLadderAnimated); })) << Shown();
  ASSERT_NE(frame_->GetDebugDocument(), nullptr);
  EXPECT_EQ(ListedSheets(), std::vector<std::string>{"ladder"});
  EXPECT_EQ(WatchedSheets(), std::set<std::string>{"ladder"});
  EXPECT_EQ(OutputText().find("second"), std::string::npos);
  EXPECT_EQ(qztest::ReadWholeFile(GetWorkspaceState().GetProjectFile().GetSafeString()).find("second"),
            std::string::npos)
      << "saved on Yes";
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 0);
  EXPECT_EQ(shown_,
            (std::vector<std::string>{
                "Are you sure to remove this document from the Workspace?\nOperation will only affect the project "
                "leaving the file on disk",
                "Workspace, configuration, environment settings or documents was touched but not saved,\nwould you "
                "save?"}));
}

// A workspace of three sheets running, the timers of "ladder" and "third" watched (the
// diagram switched to "third" for the second); "second" deleted from its node's menu,
// File > Save Workspace, File > Close Workspace, File > Open Workspace of it and F10:
// each watch names its own sheet and reads its own timer, ladder's stopped and
// third's at its preset.
TEST_F(FrameDebugDiagramTreeTest, WatchesStayWithTheirSheetsWhenAnEarlierSheetIsDeletedSavedAndReopened) {
  ASSERT_TRUE(initialised_);
  ASSERT_NE(controller_.Port(), 0) << controller_.FirstLine();
  UseLinkController(controller_.Port());
  const std::string folder = folder_.path() + "plant";
  const std::string workspace = folder + "/plant.qzw";
  ASSERT_TRUE(SampleProjects::WriteProject(*GetSymbolLibrary(), folder, "plant", {kLadder, kSecond, kThird}, kScript));
  ASSERT_TRUE(frame_->OpenWorkspace(workspace));
  ASSERT_NO_FATAL_FAILURE(Run());
  ASSERT_TRUE(ChooseFromBlockMenu("TON", "Add Watch"));
  ASSERT_TRUE(ChooseSheet("third"));
  ASSERT_TRUE(ChooseFromBlockMenu("TON", "Add Watch"));
  const std::vector<std::pair<std::string, std::string>> watched{{"ladder", "T#0MS"}, {"third", "T#2000MS"}};
  ASSERT_TRUE(PumpFor(kControllerMs, [&] { return WatchRows() == watched; })) << ::testing::PrintToString(WatchRows());

  ASSERT_TRUE(ChooseFromTreeMenu(SheetNode("second"), "Delete"));
  ASSERT_EQ(SheetNode("second"), kNoNode);
  for (const char* entry : {"Save Workspace", "Close Workspace"}) {
    QMenu* file = OpenMenu("&File");
    ASSERT_NE(file, nullptr);
    Choose(*file, entry);
  }
  ASSERT_FALSE(GetWorkspaceManager().IsOpened());
  ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(workspace); });
  QMenu* file = OpenMenu("&File");
  ASSERT_NE(file, nullptr);
  Choose(*file, "Open Workspace");
  ASSERT_TRUE(PumpUntil([] { return GetWorkspaceManager().IsOpened() != 0; }));
  ASSERT_EQ(SheetNode("second"), kNoNode);

  ASSERT_NO_FATAL_FAILURE(Run());
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return WatchRows() == watched; })) << ::testing::PrintToString(WatchRows());
  EXPECT_EQ(shown_, std::vector<std::string>{"Are you sure to remove this document from the Workspace?\nOperation "
                                             "will only affect the project leaving the file on disk"});
}

// The running diagram on "ladder", its timer watched; "ladder" renamed "rungs" and
// "second" renamed "other", each typed into the Rename dialog: the sheet list names
// them so, the diagram stays on its sheet and animates it, and the watch names it.
TEST_F(FrameDebugDiagramTreeTest, RenamedSheetsAreNamedByTheDiagramsListAndTheWatches) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  ASSERT_TRUE(ChooseFromBlockMenu("TON", "Add Watch"));
  ASSERT_EQ(WatchedSheets(), std::set<std::string>{"ladder"});
  const uint16_t ladder = SheetId("ladder");

  ASSERT_TRUE(RenameInTree(SheetNode("ladder"), "rungs"));
  ASSERT_TRUE(RenameInTree(SheetNode("second"), "other"));
  EXPECT_NE(SheetNode("rungs"), kNoNode);
  EXPECT_EQ(ListedSheets(), (std::vector<std::string>{"rungs", "other"}));
  EXPECT_EQ(Bar().SheetSelector().currentText().toStdString(), "rungs");
  EXPECT_EQ(WatchedSheets(), std::set<std::string>{"rungs"});
  ASSERT_NE(frame_->GetDebugDocument(), nullptr);
  EXPECT_EQ(frame_->GetDebugDocument()->GetDocumentId(), ladder);
  const AnimatedSheet rungs{"rungs", kLadderAnimated.items, kLadderAnimated.labels};
  EXPECT_TRUE(PumpFor(kControllerMs, [&] { return Animates(rungs); })) << Shown();
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// "ladder" open in an editor, double-clicked in the WorkSpace tree; the running
// diagram, brought back by a click on its tab, switched to "second" and back from its
// sheet list: what the diagram loads is no edit of a workspace sheet, and neither the
// editor's sheet nor its item is marked modified.
TEST_F(FrameDebugDiagramTreeTest, TheDiagramsSheetChangesMarkNoWorkspaceSheetModified) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  WorkspaceItem* ladder = GetWorkspaceManager().GetItemById(SheetId("ladder"));
  ASSERT_NE(ladder, nullptr);
  ActivateFrame();
  QTest::mouseDClick(frame_->windowHandle(), Qt::LeftButton, {}, TreeLabelPoint(ladder->treeNode));
  ASSERT_TRUE(PumpUntil([&] { return ladder->document != nullptr; }));
  auto* area = frame_->findChild<QMdiArea*>();
  auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  const int tab = static_cast<int>(area->subWindowList().indexOf(&DebugFrame()));
  ASSERT_TRUE(ClickControl(tabs, tabs->tabRect(tab).center())) << "the diagram's tab";
  ASSERT_TRUE(PumpUntil([&] { return area->activeSubWindow() == &DebugFrame(); }));
  for (const AnimatedSheet* sheet : {&kSecondAnimated, &kLadderAnimated}) {
    ASSERT_TRUE(ChooseSheet(sheet->name));
    EXPECT_TRUE(PumpFor(kControllerMs, [&] { return Animates(*sheet); })) << Shown();
  }
  EXPECT_FALSE(ladder->document->IsModified());
  EXPECT_EQ(ladder->itemModified, 0) << "the tree would show the sheet modified";
  EXPECT_EQ(frame_->StatusPane(kPaneModified)->text().toStdString(), "");
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

// Holds the link program, stopped as a controller slow to answer, once the next
// download's image starts to go out (the link tells "Connecting ..." with the image's
// path), until the test lets it go: the download runs for as long as the test needs.
// The frame's link dialogs show all as before.
class DownloadHold : public qztest::ForwardingLinkUi {
 public:
  explicit DownloadHold(int controller) : controller_(controller) {}
  ~DownloadHold() override {
    Release();
    Uninstall();
  }
  DownloadHold(const DownloadHold&) = delete;
  DownloadHold& operator=(const DownloadHold&) = delete;

  void HoldTheNext() { armed_ = true; }
  bool Holding() const { return holding_; }
  void Release() {
    if (holding_.exchange(false)) ::kill(controller_, SIGCONT);
  }

  void ProgressStatus(const char* text, const char* path, int position) override {
    if (path != nullptr && armed_.exchange(false)) {
      ::kill(controller_, SIGSTOP);
      holding_ = true;
    }
    Next().ProgressStatus(text, path, position);
  }

 private:
  const int controller_;
  std::atomic<bool> armed_{false};
  std::atomic<bool> holding_{false};
};

class FrameDebugDiagramDownloadTest : public FrameDebugDiagramTest {
 protected:
  // How often the Output pane's Build tab tells the line, every line told so far taken in.
  int Told(const std::string& line) const {
    frame_->GetOutputPane()->PumpMessages();
    const std::string all = OutputText();
    int n = 0;
    for (std::size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + line.size())) ++n;
    return n;
  }
  // A click on the sheet list where the screen shows it, as a user picks a sheet, then
  // one on the overlay list beside it: true when the sheet list is greyed and the
  // overlay's list drops down (the window answers, and it handles clicks in order).
  bool SheetListIsNotOffered() {
    ide::kQC_ComboBox& sheets = Bar().SheetSelector();
    ide::kQC_ComboBox& overlay = Bar().OverlaySelector();
    if (!ClickControl(&sheets) || !ClickControl(&overlay)) return false;
    if (!PumpUntil([] { return QApplication::activePopupWidget() != nullptr; })) return false;
    QWidget* opened = QApplication::activePopupWidget();
    QTest::keyClick(opened, Qt::Key_Escape);
    const bool closed = PumpUntil([] { return QApplication::activePopupWidget() == nullptr; });
    return closed && !sheets.isEnabled() && opened == overlay.view()->window();
  }
};

// F10 on the running diagram, several rounds, each download held for a while: the
// window answers meanwhile and the diagram keeps its sheet, the sheet list not offered;
// the download then succeeds, the program runs, and the list switches the animated
// diagram to the other sheet and back.
TEST_F(FrameDebugDiagramDownloadTest, TheSheetListWaitsForTheDownloadOfF10) {
  ASSERT_NO_FATAL_FAILURE(RunTheTwoSheets());
  DownloadHold hold(controller_.Id());
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int downloads = Told("Download complete..."), runs = Told("Run ok...");
    hold.HoldTheNext();
    Keys(Qt::Key_F10);
    ASSERT_TRUE(PumpFor(kBuildMs, [&] { return hold.Holding(); }));
    ASSERT_TRUE(SheetListIsNotOffered());
    ASSERT_NE(frame_->GetDebugDocument(), nullptr);
    EXPECT_EQ(frame_->GetDebugDocument()->GetDocumentId(), SheetId("ladder"));
    hold.Release();
    ASSERT_TRUE(PumpFor(kControllerMs, [&] { return Told("Run ok...") > runs; }))
        << OutputText() << ::testing::PrintToString(shown_);
    EXPECT_EQ(Told("Download complete..."), downloads + 1);
    for (const AnimatedSheet* sheet : {&kSecondAnimated, &kLadderAnimated}) {
      ASSERT_TRUE(ChooseSheet(sheet->name));
      EXPECT_TRUE(PumpFor(kControllerMs, [&] { return Animates(*sheet); })) << Shown();
    }
  }
  EXPECT_TRUE(shown_.empty()) << ::testing::PrintToString(shown_);
}

}  // namespace
