// The main frame's sheet documents: template 88 makes one in its frame, a workspace
// item's sheet opens tied to the item (once), closing lets the item go, a document
// made after Close Workspace outlives the closed frames, the timer
// ticks every open document, and a right click on the document tabs asks for the
// menu of the active tab's workspace document.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/tests/FrameRecorder.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/docview/qt/kQC_TabCtrl.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/WholeFile.h"

namespace {

using qztest::PumpUntil;

class FrameDocumentsTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameDocumentsTest() {
    EXPECT_EQ(created_, 0);
    EXPECT_TRUE(initialised_);
  }
  // The sheet item of the opened sample.
  WorkspaceItem& SampleSheet(const char* name) {
    EXPECT_FALSE(OpenSample(name).empty());
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    EXPECT_NE(item, nullptr);
    return *item;
  }
  SchemaEditorFrame& FrameOf(const QZ3BaseDoc* document) {
    return *static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(document));
  }
  // The closed frames deleted, as the event loop deletes them.
  bool NoDocuments() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return frame_->GetDocuments().empty();
  }
};

TEST_F(FrameDocumentsTest, TheSheetTemplateMakesAnEmptySheetInItsFrame) {
  auto* sheet = dynamic_cast<SchemaEditorDoc*>(frame_->CreateDocumentFromTemplate(kSheetTemplate));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetBackView().GetSheetSize(), (platform::Size{1000, 1000}));
  EXPECT_EQ(sheet->GetTitle(), "-");
  EXPECT_FALSE(sheet->IsModified());
  QMdiSubWindow* window = frame_->GetDocumentFrame(sheet);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(frame_->GetMDIClient()->subWindowList().contains(window));
  EXPECT_EQ(FrameOf(sheet).GetTabs().tabText(0), "Diagram");
  EXPECT_EQ(frame_->GetDocuments(), std::vector<QZ3BaseDoc*>{sheet});
  // The debug diagram's template has no document class in the frame yet; the
  // component edit's makes a sheet of mode 'L'.
  EXPECT_EQ(frame_->CreateDocumentFromTemplate(1075), nullptr);
  EXPECT_EQ(frame_->GetDocuments().size(), 1u);
  auto* unit = dynamic_cast<SchemaEditorDoc*>(frame_->CreateDocumentFromTemplate(kComponentTemplate));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetMode(), 'L');
  EXPECT_EQ(frame_->GetDocuments().size(), 2u);
}

TEST_F(FrameDocumentsTest, AWorkspaceSheetOpensTiedToItsItemOnce) {
  WorkspaceItem& item = SampleSheet("start_stop");
  auto* sheet = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item.documentId));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(item.document, sheet);
  EXPECT_EQ(item.IsOpened(), 1);
  EXPECT_EQ(sheet->GetDocumentId(), item.documentId);
  EXPECT_STREQ(sheet->GetDocumentName(), item.filePath.c_str());
  EXPECT_GT(sheet->GetSheet()->GetActiveCount(), 0);
  EXPECT_EQ(frame_->OpenItemDocumentById(item.documentId), sheet);
  EXPECT_EQ(frame_->GetDocuments().size(), 1u);
  EXPECT_EQ(frame_->OpenItemDocumentById(999), nullptr);
}

// A sheet opened from its item shows the environment's colours: the view's slots,
// the renderer's and the symbol library's, not the defaults a new view starts with.
TEST_F(FrameDocumentsTest, ASheetOpensInTheEnvironmentsColours) {
  DisplayColour* table = GetColorTable();
  const std::vector<DisplayColour> kept(table, table + 32);
  const struct {
    int entry;
    uint32_t colour;
  } chosen[] = {{2, 0x00102030}, {5, 0x00405060}, {9, 0x00708090}, {19, 0x00A0B0C0}, {20, 0x00C0D0E0}};
  for (const auto& c : chosen) table[c.entry] = {1, c.colour};
  WorkspaceItem& item = SampleSheet("start_stop");
  auto* sheet = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item.documentId));
  ASSERT_NE(sheet, nullptr);
  const ViewPainting& painting = FrameOf(sheet).GetView().Painting();
  EXPECT_EQ(painting.GetColor(2), 0x00102030u);
  EXPECT_EQ(painting.GetColor(5), 0x00405060u);
  EXPECT_EQ(sheet->GetBackView().GetColor(9), 0x00708090u);
  EXPECT_EQ(sheet->GetBackView().GetColor(19), 0x00A0B0C0u);
  ASSERT_NE(GetSymbolLibrary(), nullptr);
  EXPECT_EQ(GetSymbolLibrary()->GetColors(1), 0x00C0D0E0u);
  std::copy(kept.begin(), kept.end(), table);
}

// Closing the frame (the tab's close button) or closing through the workspace both
// leave the item without a document; the document goes after its frame.
TEST_F(FrameDocumentsTest, ClosingLetsTheItemGo) {
  WorkspaceItem& item = SampleSheet("start_stop");
  const std::vector<std::function<void(QZ3BaseDoc*)>> closes = {
      [this](QZ3BaseDoc* document) { frame_->GetDocumentFrame(document)->close(); },
      [this, &item](QZ3BaseDoc*) { frame_->CloseItemDocument(item); },
  };
  for (std::size_t n = 0; n < closes.size(); ++n) {
    QZ3BaseDoc* sheet = frame_->OpenItemDocumentById(item.documentId);
    ASSERT_NE(sheet, nullptr);
    frame_->SetActiveDocument(sheet);
    closes[n](sheet);
    EXPECT_EQ(item.document, nullptr) << n;
    EXPECT_EQ(item.IsOpened(), 0) << n;
    EXPECT_EQ(frame_->GetActiveDocument(), nullptr) << n;
    EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); })) << n;
  }
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// Close Workspace deletes the open frames and then their documents; a document made
// at once, most likely at a closed one's address, stays open with its frame once the
// closed frames' ends have been handled.
TEST_F(FrameDocumentsTest, ADocumentMadeAfterCloseWorkspaceOutlivesTheClosedFrames) {
  const std::string workspace = OpenSample("start_stop");
  ASSERT_FALSE(workspace.empty());
  for (int round = 0; round < 8; ++round) {
    const WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(frame_->OpenItemDocumentById(item->documentId), nullptr) << round;
    ASSERT_TRUE(frame_->ExecuteCommand(kCmdCloseWorkspace));
    QZ3BaseDoc* sheet = frame_->CreateDocumentFromTemplate(kSheetTemplate);
    ASSERT_NE(sheet, nullptr) << round;
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(frame_->GetDocuments(), std::vector<QZ3BaseDoc*>{sheet}) << round;
    ASSERT_NE(frame_->GetDocumentFrame(sheet), nullptr) << round;
    EXPECT_EQ(&FrameOf(sheet).GetView().GetDocument(), sheet) << round;
    frame_->GetDocumentFrame(sheet)->close();
    ASSERT_TRUE(PumpUntil([this] { return NoDocuments(); })) << round;
    ASSERT_TRUE(frame_->OpenWorkspace(workspace)) << round;
  }
}

TEST_F(FrameDocumentsTest, TheTimerTicksEveryOpenDocument) {
  platform::ManualSteadyClock clock;
  std::vector<SchemaEditorView*> views;
  for (int n = 0; n < 2; ++n) {
    QZ3BaseDoc* sheet = frame_->CreateDocumentFromTemplate(kSheetTemplate);
    ASSERT_NE(sheet, nullptr);
    views.push_back(&FrameOf(sheet).GetView());
    views.back()->SetClock(clock);
    views.back()->RearmTimers();
  }
  clock.Advance(std::chrono::milliseconds(1000));
  frame_->OnTimer();
  for (SchemaEditorView* view : views)  // expired and taken at once
    EXPECT_EQ(view->GetTimerState(SchemaEditorView::kPinHelpTimer), SchemaEditorView::kConsumed);
}

// The start-up's end reaches every sheet view, which paints from a reset.
TEST_F(FrameDocumentsTest, TheEndOfTheStartUpReachesEverySheetView) {
  std::vector<SchemaEditorView*> views;
  for (int n = 0; n < 2; ++n) {
    QZ3BaseDoc* sheet = frame_->CreateDocumentFromTemplate(kSheetTemplate);
    ASSERT_NE(sheet, nullptr);
    views.push_back(&FrameOf(sheet).GetView());
    views.back()->SetZoom(2.0f, false);
  }
  frame_->OnIDEInitComplete();
  EXPECT_TRUE(PumpUntil([&views] {
    return std::all_of(views.begin(), views.end(),
                       [](SchemaEditorView* view) { return view->Geometry().GetZoom() == 1.0f && view->IsReady(); });
  }));
}

// Whichever tab is clicked, the menu is the active tab's; a document outside the
// workspace has none.
TEST_F(FrameDocumentsTest, ARightClickOnTheTabsAsksForTheActiveDocumentsMenu) {
  WorkspaceItem& item = SampleSheet("start_stop");
  QZ3BaseDoc* inside = frame_->OpenItemDocumentById(item.documentId);
  QZ3BaseDoc* outside = frame_->CreateDocumentFromTemplate(kSheetTemplate);
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(outside, nullptr);
  QTabBar* tabs = frame_->Documents().GetDocumentTabBar();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  const struct {
    QZ3BaseDoc* active;
    int clickedTab;
    std::size_t posted;
  } cases[] = {{inside, 1, 1}, {inside, 0, 1}, {outside, 0, 0}};
  for (const auto& c : cases) {
    frame_->GetMDIClient()->setActiveSubWindow(frame_->GetDocumentFrame(c.active));
    qztest::FrameRecorder recorder;
    SetMainFrame(&recorder);
    const QPoint at = tabs->tabRect(c.clickedTab).center();
    QTest::mousePress(tabs, Qt::RightButton, {}, at);
    QTest::mouseRelease(tabs, Qt::RightButton, {}, at);
    SetMainFrame(frame_);
    const std::vector<platform::PostedMessage> menus = recorder.Of(USERMSG_DOCUMENT_CONTEXTMENU);
    ASSERT_EQ(menus.size(), c.posted) << c.clickedTab;
    if (c.posted == 0) continue;
    EXPECT_EQ(menus[0].wParam, item.documentId);
    const QPoint global = tabs->mapToGlobal(at);
    EXPECT_EQ(menus[0].lParam, (global.x() & 0xFFFF) | (global.y() & 0xFFFF) << 16);
  }
}

// A sheet file cut to half opens as no document, from its node in the WorkSpace pane
// and through File > Open: one box names the file and what is wrong, and the file
// stays as it was.
TEST_F(FrameDocumentsTest, ASheetFileCutShortOpensAsNoDocument) {
  WorkspaceItem& item = SampleSheet("counter");
  const std::string path = item.filePath;
  const std::string whole = qztest::ReadWholeFile(path);
  const std::string half = whole.substr(0, whole.size() / 2);
  qztest::WriteWholeFile(path, half);

  EXPECT_EQ(frame_->OpenItemDocumentById(item.documentId), nullptr);
  EXPECT_EQ(shown_, std::vector<std::string>{"Unable to open file \"" + path + "\": it is cut short"});
  EXPECT_EQ(item.document, nullptr);
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); }));

  shown_.clear();
  const std::string imported = std::filesystem::path(path).replace_extension("fbd").string();
  qztest::WriteWholeFile(imported, half);
  {
    ScopedFileChooserScript chooser([&](const FileChooserRequest&) { return std::optional<std::string>(imported); });
    frame_->FindAction(kCmdOpenWorkspace)->trigger();
  }
  EXPECT_EQ(shown_, std::vector<std::string>{"The workspace " + imported + " could not be opened: it is cut short"});
  EXPECT_TRUE(PumpUntil([this] { return NoDocuments(); }));
  EXPECT_EQ(qztest::ReadWholeFile(path), half);
  EXPECT_EQ(qztest::ReadWholeFile(imported), half);
}

}  // namespace
