// The frame's print preview: kCmdPrintPreview hands the client area to an engine made by the
// registered factory, which collects the workspace's sheets and switches them to black
// and white through the frame; 0x593 gives the normal layout back, and so does an
// engine that cannot be made.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <map>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/report/PrintPreviewEngine.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

using qztest::PumpUntil;

// An engine that keeps what the frame gives it.
struct EngineRecord {
  // Null until the frame calls SetRender, so a test can tell a missing call from a wrong object.
  kQPrintingRender* render = nullptr;
  std::array<int, 4> margins{};
  // Borrowed from the caller of Run and used after Run has returned, so the job has to live as
  // long as the preview does.
  PrintJobDescription* job = nullptr;
  int runs = 0;
  // Set by the engine's destructor. It lives in the record because the engine itself can no longer
  // be asked by then.
  bool deleted = false;
};

// Writes into a record owned by the test, which must outlive the engine: the destructor still
// writes to it.
class RecordingEngine : public PrintPreviewEngine {
 public:
  explicit RecordingEngine(EngineRecord& record) : record_(record) {}
  ~RecordingEngine() override { record_.deleted = true; }
  void SetRender(kQPrintingRender* render) override { record_.render = render; }
  void SetMargins(int left, int top, int right, int bottom) override { record_.margins = {left, top, right, bottom}; }
  // Returns at once without showing anything, so the test itself plays the engine's part
  // afterwards through the job's owner.
  int Run(PrintJobDescription& job) override {
    record_.job = &job;
    ++record_.runs;
    return 1;
  }

 private:
  EngineRecord& record_;
};

class FramePreviewTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  // EXPECT rather than ASSERT, since a fatal assertion returns from its function and a constructor
  // cannot do that.
  FramePreviewTest() {
    EXPECT_TRUE(initialised_);
    EXPECT_FALSE(OpenSample("blinker").empty());
  }
  // The registered factory outlasts a test body and may capture that test's local record, so it is
  // removed here. The test that expects the command to be disabled also depends on this.
  ~FramePreviewTest() override { SetPrintPreviewFactory(nullptr); }

  // Leaves the docking panes out: a pane may have been hidden before the preview, so the tests
  // compare panes with their earlier state instead.
  bool NormalLayout() const {
    return !frame_->Preview().IsInPrintPreview() && frame_->menuBar()->isVisible() &&
           frame_->centralWidget()->isVisible();
  }
};

TEST_F(FramePreviewTest, TheCommandNeedsARegisteredFactory) {
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdPrintPreview));
  EXPECT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 0);
  EXPECT_TRUE(NormalLayout());
  EngineRecord record;
  SetPrintPreviewFactory([&record] { return std::make_unique<RecordingEngine>(record); });
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdPrintPreview));
}

TEST_F(FramePreviewTest, PreviewLayoutSheetsBlackAndWhiteAndBack) {
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  // The engine is expected to get these divided by 100 with the remainder dropped: 1250 gives 12,
  // 1200 gives 12 and 99 gives 0.
  options.prt_marginL = 1250;
  options.prt_marginT = 0;
  options.prt_marginR = 1200;
  options.prt_marginB = 99;
  EngineRecord record;
  SetPrintPreviewFactory([&record] { return std::make_unique<RecordingEngine>(record); });
  // Taken before the command runs, because the preview hides all four panes.
  std::map<int, bool> shown;
  for (const int pane : {kWorkSpacePaneId, kLibraryPaneId, kWatchPaneId, kPerformancePaneId}) {
    shown[pane] = frame_->FindPaneById(pane)->isVisible();
  }
  ASSERT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 1);

  EXPECT_TRUE(frame_->Preview().IsInPrintPreview());
  EXPECT_FALSE(frame_->menuBar()->isVisible());
  EXPECT_FALSE(frame_->centralWidget()->isVisible());
  for (const int pane : {kWorkSpacePaneId, kLibraryPaneId, kWatchPaneId, kPerformancePaneId}) {
    EXPECT_FALSE(frame_->FindPaneById(pane)->isVisible()) << pane;
  }
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdPrintPreview));  // one preview at a time
  EXPECT_EQ(record.runs, 1);
  EXPECT_EQ(record.render, &frame_->Preview().GetPrintRender());
  EXPECT_EQ(record.margins, (std::array<int, 4>{12, 0, 12, 0}));
  ASSERT_NE(record.job, nullptr);
  EXPECT_EQ(record.job->owner, static_cast<PrintPreviewHost*>(frame_));
  EXPECT_EQ(record.job->options, 0);

  // What the engine's preparation asks of the frame.
  ASSERT_EQ(record.job->owner->PreparePrintSheets(), 1);
  FBD_Print& render = frame_->Preview().GetPrintRender();
  ASSERT_EQ(render.GetSheetCount(), 1);
  // The reference is used again after the preview closes, so the item must survive the close with
  // only its sheets emptied.
  PrintSheetItem& item = *render.GetSheetItems()[0];
  EXPECT_EQ(item.GetFileName(), "blinker.dfb");
  EXPECT_GT(item.GetSheetView().GetSchemaEditor().GetActiveCount(), 0);
  EXPECT_GT(item.GetAuxSheetView().GetSchemaEditor().GetActiveCount(), 0);
  // One call has to reach the symbol library and both views of the item.
  record.job->owner->SetPrintBlackAndWhite(1);
  EXPECT_EQ(GetSymbolLibrary()->IsBlackAndWhite(), 1);
  EXPECT_TRUE(item.GetSheetView().IsBlackAndWhite());
  EXPECT_TRUE(item.GetAuxSheetView().IsBlackAndWhite());
  record.job->owner->SetPrintBlackAndWhite(0);
  EXPECT_EQ(GetSymbolLibrary()->IsBlackAndWhite(), 0);
  EXPECT_FALSE(item.GetAuxSheetView().IsBlackAndWhite());

  // The preview's close: the engine goes, its sheets are cleared, the layout comes back.
  record.job->owner->EndPrintPreview();
  EXPECT_FALSE(record.deleted);  // posted, not while the engine asks
  // The posted deletion runs only when events are processed, so the layout is checked after this
  // wait.
  ASSERT_TRUE(PumpUntil([&] { return record.deleted; }));
  EXPECT_TRUE(NormalLayout());
  for (const auto& [pane, visible] : shown) EXPECT_EQ(frame_->FindPaneById(pane)->isVisible(), visible) << pane;
  EXPECT_EQ(item.GetSheetView().GetSchemaEditor().GetActiveCount(), 0);
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdPrintPreview));
}

TEST_F(FramePreviewTest, AFailingFactoryRestoresTheLayout) {
  const bool workspaceShown = frame_->FindPaneById(kWorkSpacePaneId)->isVisible();
  // A factory is registered, so the command is enabled and runs; only the engine is missing.
  SetPrintPreviewFactory([] { return std::unique_ptr<PrintPreviewEngine>(); });
  EXPECT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 1);  // the command ran
  EXPECT_TRUE(NormalLayout());
  EXPECT_EQ(frame_->FindPaneById(kWorkSpacePaneId)->isVisible(), workspaceShown);
  // Enabled again means the failed attempt did not leave the frame counted as in preview, which
  // would block the next one.
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdPrintPreview));
}

}  // namespace
