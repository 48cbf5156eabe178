// The main road of an edit in a real window, through the window's own commands:
// Open Workspace with the chooser picks a copy of the blinker sample, a double click
// on its sheet node opens the editor, the timer T1 is clicked and dragged two grid
// steps to the right with the mouse, Ctrl+S saves; after Close Workspace and Open
// again, T1 (with what the click selected of it) lies two steps right and every other
// object where it was. A sheet opened from its node takes the keys typed at once. A
// sheet made larger comes back at its size: its lowest component is scrolled to with
// the scroll bar's thumb and clicked.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/streams/RaiseError.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// One object of a sheet: its kind, its extent and, for a component, its symbol and
// reference.
struct PlacedObject {
  std::string what;
  std::array<int32_t, 4> extent;  // left, top, right, bottom
  auto operator<=>(const PlacedObject&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedObject& o) {
  return out << o.what << " (" << o.extent[0] << "," << o.extent[1] << ")-(" << o.extent[2] << "," << o.extent[3]
             << ")";
}

PlacedObject Describe(const SchemaObject& object) {
  platform::Rect r;
  object.GetExtent(r, nullptr);
  PlacedObject placed{std::to_string(object.GetType()), {r.left, r.top, r.right, r.bottom}};
  if (const auto* component = dynamic_cast<const SchemaComponent*>(&object)) {
    placed.what +=
        std::string(" ") + component->symbolName.GetSafeString() + " " + component->reference.GetSafeString();
  }
  return placed;
}

// Every object of the sheet, sorted.
std::vector<PlacedObject> Objects(SchemaEditor& sheet) {
  std::vector<PlacedObject> objects;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    if (item->object != nullptr) objects.push_back(Describe(*item->object));
  }
  std::sort(objects.begin(), objects.end());
  return objects;
}

uint16_t FindComponent(SchemaEditor& sheet, const char* reference) {
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    const auto* component = dynamic_cast<const SchemaComponent*>(item->object);
    if (component != nullptr && std::string(component->reference.GetSafeString()) == reference) return index;
  }
  return kNoIndex;
}

class FrameEditRoadTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  // The sheet document the double click on the workspace's sheet node opens.
  static SchemaEditorDoc* DoubleClickSheetNode() {
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    auto* tree = dynamic_cast<kQC_TreeCtrl*>(GetWorkspaceManager().GetTreeCtrl());
    if (item == nullptr || tree == nullptr) return nullptr;
    tree->EnsureVisible(item->treeNode);
    const QRect row = tree->visualItemRect(tree->ItemOf(item->treeNode));
    QPoint label = row.center();
    for (int x = row.left(); x < row.right(); ++x) {
      uint32_t where = 0;
      if (tree->HitTest({x, row.center().y()}, &where) == item->treeNode && where == kTreeHitLabel) {
        label.setX(x + 3);
        break;
      }
    }
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, label);
    qztest::PumpUntil([item] { return item->document != nullptr; });
    return dynamic_cast<SchemaEditorDoc*>(item->document);
  }
  // A sheet point of the view in the frame's window.
  QPoint InWindow(SchemaEditorView& view, platform::Point sheet) const {
    const platform::Point d = view.Geometry().SheetToDevice(sheet);
    return view.viewport()->mapTo(frame_, QPoint(d.x, d.y));
  }

  std::string workspace_ = CopySample("blinker");
  ScopedFileChooserScript chooser_{[this](const FileChooserRequest&) { return std::optional(workspace_); }};
};

TEST_F(FrameEditRoadTest, AComponentDraggedAndSavedStaysMovedAfterTheWorkspaceIsOpenedAgain) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  ASSERT_EQ(frame_->windowTitle().toStdString(), "Tarvex - " + workspace_);
  SchemaEditorDoc* document = DoubleClickSheetNode();
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  SchemaEditor& sheet = *document->GetSheet();

  const uint16_t timer = FindComponent(sheet, "T1");
  ASSERT_NE(timer, kNoIndex);
  const platform::Point grab = sheet.GetObject(timer)->GetCenter();
  QWindow* window = frame_->windowHandle();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, InWindow(view, grab));
  ASSERT_TRUE(sheet.IsSelected(timer));
  std::vector<PlacedObject> selected;
  for (int i = 0; i < sheet.GetSelectionCount(); ++i)
    selected.push_back(Describe(*sheet.GetObject(sheet.GetSelectionObjectIndex(i))));
  const int32_t step = 2 * view.Painting().GetGridStep();
  std::vector<PlacedObject> expected = Objects(sheet);
  for (PlacedObject& o : expected) {
    if (std::find(selected.begin(), selected.end(), o) == selected.end()) continue;
    o.extent[0] += step;
    o.extent[2] += step;
  }
  std::sort(expected.begin(), expected.end());

  // The moves carry the pressed button, as the window system delivers them.
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(view, grab));
  for (int part = 1; part <= 4; ++part) QTest::mouseMove(window, InWindow(view, {grab.x + step * part / 4, grab.y}));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(view, {grab.x + step, grab.y}));
  EXPECT_EQ(Objects(sheet), expected);
  ASSERT_TRUE(document->IsModified());
  QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpUntil([document] { return !document->IsModified(); }));

  ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
  ASSERT_TRUE(frame_->GetDocuments().empty());
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  SchemaEditorDoc* reopened = DoubleClickSheetNode();
  ASSERT_NE(reopened, nullptr);
  SchemaEditorView& shown = ViewOf(reopened);
  ASSERT_TRUE(qztest::PumpUntil([&shown] { return shown.IsPainted(); }));
  EXPECT_EQ(Objects(*reopened->GetSheet()), expected);
  EXPECT_TRUE(MatchesGolden(ScreenShot(), TestDataPath("frame_blinker_moved.png"), ImageTolerance{24, 40}));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The sample's sheet opened by a double click on its node in the WorkSpace tree takes
// the keys typed into the window at once: "-" and "+" zoom out and in, Ctrl+Shift+K takes the CONST
// block, which a click on the sheet places, and Escape takes the pointer back. With
// its node clicked after, the keyboard in the tree, the sheet's accelerators still
// reach it: Ctrl+Shift+I takes the INPUT block, placed by the next click.
TEST_F(FrameEditRoadTest, TheKeysOfASheetOpenedFromTheTreeReachItsView) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  ActivateFrame();
  QWindow* window = frame_->windowHandle();
  QTest::mouseDClick(window, Qt::LeftButton, {}, TreeLabelPoint(item->treeNode));
  ASSERT_TRUE(qztest::PumpUntil([item] { return item->document != nullptr; }));
  auto* document = dynamic_cast<SchemaEditorDoc*>(item->document);
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  SchemaEditor& sheet = *document->GetSheet();

  const float zoom = view.Geometry().GetZoom();
  QTest::keyClick(window, Qt::Key_Minus);
  EXPECT_LT(view.Geometry().GetZoom(), zoom) << "\"-\" typed just after the sheet opened";
  QTest::keyClick(window, Qt::Key_Plus);
  EXPECT_EQ(view.Geometry().GetZoom(), zoom) << "\"+\" after it";

  const struct {
    const char* road;
    bool treeClicked;
    Qt::Key key;
    const char* symbol;
  } roads[] = {{"just opened", false, Qt::Key_K, "CONST"}, {"its node clicked after", true, Qt::Key_I, "INPUT"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    if (road.treeClicked) {
      QTest::mouseClick(window, Qt::LeftButton, {}, TreeLabelPoint(item->treeNode));
      ASSERT_TRUE(qztest::PumpUntil(
          [] { return dynamic_cast<kQC_TreeCtrl*>(GetWorkspaceManager().GetTreeCtrl())->hasFocus(); }));
    }
    QTest::keyClick(window, road.key, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(qztest::PumpUntil([&view] { return view.GetSheetTool() == SchemaEditorView::kPlaceComponent; }));
    const auto placed = [&] {
      const std::vector<const SchemaComponent*> all = qztest::ComponentsOf(sheet);
      return std::count_if(all.begin(), all.end(), [&](const SchemaComponent* c) {
        return std::string(c->symbolName.GetSafeString()) == road.symbol;
      });
    };
    const auto before = placed();
    const std::optional<platform::Point> spot = FreeSpot(view, sheet);
    ASSERT_TRUE(spot.has_value());
    const QPoint at = InWindow(view, *spot);
    ASSERT_EQ(frame_->childAt(at), view.viewport());
    QTest::mouseMove(window, at - QPoint(6, 3));
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(placed(), before + 1) << road.symbol << " placed by the click";
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(qztest::PumpUntil([&view] { return view.GetSheetTool() == SchemaEditorView::kPointer; }));
  }
  document->SetModifiedFlag(false);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The sheet's lowest component: its index, or kNoIndex on a sheet without one.
uint16_t LowestComponent(SchemaEditor& sheet) {
  uint16_t lowest = kNoIndex;
  int32_t bottom = 0;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    platform::Rect extent;
    if (dynamic_cast<const SchemaComponent*>(item->object) == nullptr || !item->object->GetExtent(extent, nullptr) ||
        (lowest != kNoIndex && extent.bottom <= bottom))
      continue;
    lowest = index;
    bottom = extent.bottom;
  }
  return lowest;
}

// A sheet made 1600 x 1600 (as its properties' OK makes it), its rungs moved down to
// y 1100 and saved, comes back at that size, whether the sheet is closed and opened
// again from its node or the workspace is: the thumb of the view's vertical scroll bar
// dragged down moves the view down the sheet, never above its top, until the lowest
// component shows whole, and a click on it there selects it. Dragged back to the top
// and the lowest component's line of the Find tab double-clicked, the view is centred
// on it, and the thumb dragged down from there moves the view down again.
TEST_F(FrameEditRoadTest, ASheetMadeLargerComesBackWholeWhenOpenedAgain) {
  constexpr int32_t kSize = 1600;
  constexpr int32_t kLowestBottom = 1100;
  // The internal errors raised meanwhile: an object the view's spatial index cannot
  // hold raises one.
  struct RaisedErrors {
    std::vector<std::string> lines;
    const RaiseErrorHandler previous =
        SetRaiseErrorHandler([this](const RaiseErrorReport& report) { lines.push_back(FormatRaiseErrorLine(report)); });
    ~RaisedErrors() { SetRaiseErrorHandler(previous); }
  } raised;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
  SchemaEditorDoc* document = DoubleClickSheetNode();
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(qztest::PumpUntil([&] { return ViewOf(document).IsPainted(); }));
  document->SetSheetSize(kSize, kSize);
  SchemaEditor& sheet = *document->GetSheet();
  platform::Rect lowest;
  ASSERT_TRUE(sheet.GetObject(LowestComponent(sheet))->GetExtent(lowest, nullptr));
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime))
    sheet.SelectItem(index, true);
  ASSERT_EQ(document->MoveSelection(0, kLowestBottom - lowest.bottom), 1);
  sheet.DeselectAll();
  QTest::keyClick(&ViewOf(document), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(qztest::PumpUntil([document] { return !document->IsModified(); }));
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  const std::string file = qztest::ReadWholeFile(InWorkspaceFolder(item->filePath.c_str()));
  ASSERT_GE(file.size(), 74u);
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  ASSERT_EQ(DecodeLittleEndian<uint16_t>(bytes + 70), kSize) << "the width saved";
  ASSERT_EQ(DecodeLittleEndian<uint16_t>(bytes + 72), kSize) << "the height saved";

  const struct {
    const char* road;
    uint16_t close;
  } roads[] = {{"the sheet closed and opened again", kCmdCloseDocument},
               {"the workspace closed and opened again", kCmdCloseWorkspace}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    if (road.close == kCmdCloseDocument) {
      frame_->CloseItemDocument(*item);
    } else {
      ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
      ASSERT_TRUE(frame_->ExecuteCommand(kCmdOpenWorkspace));
      item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    }
    ASSERT_TRUE(qztest::PumpUntil([&item] { return item->document == nullptr; }));
    SchemaEditorDoc* reopened = DoubleClickSheetNode();
    ASSERT_NE(reopened, nullptr);
    SchemaEditorView& view = ViewOf(reopened);
    ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
    SchemaEditor& shown = *reopened->GetSheet();
    const uint16_t target = LowestComponent(shown);
    ASSERT_NE(target, kNoIndex);
    platform::Rect extent;
    ASSERT_TRUE(shown.GetObject(target)->GetExtent(extent, nullptr));
    ASSERT_GE(extent.bottom, kLowestBottom);
    const platform::Point centre = shown.GetObject(target)->GetCenter();
    const auto targetShown = [&] {
      const platform::Point a = view.Geometry().SheetToDevice({extent.left, extent.top});
      const platform::Point b = view.Geometry().SheetToDevice({extent.right, extent.bottom});
      return view.viewport()->rect().contains(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)));
    };
    const auto topSeen = [&view] {
      platform::Point raw;
      view.Geometry().DeviceToSheet({0, 0}, &raw);
      return raw.y;
    };
    const int32_t sheetTop = topSeen();

    // The thumb pressed where it shows and dragged a few pixels at a time, down or up,
    // until `done` or the thumb's end: false when the view went the other way meanwhile.
    QWindow* window = frame_->windowHandle();
    QScrollBar& bar = *view.verticalScrollBar();
    const auto dragThumb = [&](int step, const std::function<bool()>& done) {
      const QPoint grip = OnScrollBar(bar, QStyle::SC_ScrollBarSlider);
      QTest::mousePress(window, Qt::LeftButton, {}, grip);
      QPoint at = grip;
      bool followed = true;
      const auto atEnd = [&] {
        return step > 0 ? bar.sliderPosition() >= bar.maximum() : bar.sliderPosition() <= bar.minimum();
      };
      while (followed && !done() && !atEnd()) {
        const int32_t before = topSeen();
        at += QPoint(0, step);
        QTest::mouseMove(window, at);
        followed = step > 0 ? topSeen() >= before : topSeen() <= before;
        EXPECT_TRUE(followed) << "the view went from " << before << " to " << topSeen() << " as the thumb went "
                              << (step > 0 ? "down" : "up");
      }
      QTest::mouseRelease(window, Qt::LeftButton, {}, at);
      return followed;
    };
    ASSERT_TRUE(dragThumb(4, targetShown));
    EXPECT_GE(topSeen(), sheetTop) << "the view above the sheet's top";
    ASSERT_TRUE(targetShown()) << "the lowest component not reached; the view's top at " << topSeen();
    const QPoint click = InWindow(view, centre);
    ASSERT_EQ(frame_->childAt(click), view.viewport());
    QTest::mouseClick(window, Qt::LeftButton, {}, click);
    EXPECT_TRUE(shown.IsSelected(target)) << "the click on the lowest component";

    ASSERT_TRUE(dragThumb(-8, [] { return false; }));
    ASSERT_FALSE(targetShown());
    COutputWnd& pane = *frame_->GetOutputPane();
    pane.AddFindResult(item->documentId, item->displayName.c_str(), "IDENT32", "T#1S", centre.x, centre.y);
    const std::optional<QPoint> line = OutputLinePoint(pane.FindWindow(), pane.FindWindow().Model().GetLineCount() - 1);
    ASSERT_TRUE(line.has_value());
    QTest::mouseDClick(window, Qt::LeftButton, {}, *line);
    ASSERT_TRUE(qztest::PumpUntil(targetShown)) << "the view not centred on the lowest component";
    const int32_t centred = topSeen();
    EXPECT_TRUE(dragThumb(4, [&] { return topSeen() >= centred + 40; }));
    EXPECT_GE(topSeen(), centred + 40) << "from the component centred, the view at " << topSeen();
  }
  EXPECT_TRUE(raised.lines.empty()) << raised.lines.size() << " internal errors, the first " << raised.lines.front();
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}
}  // namespace
