// The sheet frame: its tabs by mode, where the splitter of rulers and view sits, the
// Summary tab with the statistics of the sheet's database, and the activation message.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>
#include <vector>

#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/core/tests/FrameRecorder.h"
#include "qzstudio/docview/qt/kQC_TabCtrl.h"
#include "qzstudio/schemaeditor/qt/RulerView.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

namespace {

std::vector<std::string> TabTexts(kQC_TabCtrl& tabs) {
  std::vector<std::string> texts;
  for (int i = 0; i < tabs.count(); ++i) texts.push_back(tabs.tabText(i).toStdString());
  return texts;
}

TEST(SheetFrame, TabsFollowTheMode) {
  struct Case {
    char mode;
    std::vector<std::string> tabs;
  };
  for (const Case& c : {Case{'N', {"Diagram", "Summary"}}, Case{'L', {"Diagram", "Summary"}}, Case{'D', {"Debug"}}}) {
    SchemaEditorDoc doc;
    doc.SetMode(c.mode);
    SchemaEditorFrame frame(doc);
    EXPECT_EQ(TabTexts(frame.GetTabs()), c.tabs) << c.mode;
    // Mode 'L' reads back from the frame as 'N' and gets the same two tabs; of the three modes
    // tried, only 'D' is kept, with its single Debug tab.
    EXPECT_EQ(frame.GetMode(), c.mode == 'D' ? 'D' : 'N');
  }
}

TEST(SheetFrame, SplitterSitsFourPixelsInAndTheRulerRowTwentyFourBelowTheTop) {
  SchemaEditorDoc doc;
  SchemaEditorFrame frame(doc);
  frame.resize(640, 480);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  // Qt applies layouts through events, so the geometry is read only after the window is up and the
  // queue has run.
  QCoreApplication::processEvents();
  const QSize client = frame.widget()->size();
  const QRect splitter = frame.GetSplitter().geometry();
  EXPECT_EQ(splitter.left(), 4);
  EXPECT_EQ(splitter.top(), 24);
  // QRect::right() is the last pixel inside, hence the extra 1: in a client 640 wide, a splitter
  // from 4 to 635 leaves 640 - 635 - 1 = 4.
  EXPECT_EQ(client.width() - splitter.right() - 1, 4);
  EXPECT_EQ(client.height() - splitter.bottom() - 1, 6);
  EXPECT_EQ(frame.GetTopRuler()->mapTo(frame.widget(), QPoint(0, 0)).y(), 24);
  EXPECT_EQ(frame.GetSheetView(), &frame.GetView());
  EXPECT_EQ(doc.GetEditorView(), &frame.GetView());
}

TEST(SheetFrame, TheSummaryTabShowsTheDatabaseStatistics) {
  SchemaEditorDoc doc;
  SchemaEditorFrame frame(doc);
  frame.resize(640, 480);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ASSERT_EQ(doc.OnNewDocument(), 1);
  uint16_t index = kNoIndex;
  ASSERT_EQ(doc.GetSheet()->AddWire({8, 8}, {80, 8}, 2, false, &index), 1);
  frame.GetTabs().setCurrentIndex(1);
  EXPECT_TRUE(frame.GetSplitter().isHidden());
  // isVisible() also needs the ancestors to be shown, which is why the frame had to be exposed
  // first.
  EXPECT_TRUE(frame.GetSummary().isVisible());
  const SchemaEditor& sheet = *doc.GetSheet();
  EXPECT_EQ(frame.GetSummary().GetHtml(),
            "<font color=\"blue\" size=\"-4\">Total Size: " + std::to_string(sheet.GetCapacity()) +
                "<br>Max Records: " + std::to_string(sheet.GetItemCount()) +
                "<br>Free Records: " + std::to_string(sheet.GetFreeCount()) + "<br>Count: 1<br></font>");
  const QImage picture = frame.GetSummary().grab().toImage();
  // Only exact blue is counted. Smoothed glyph edges have blended colours and drop out, so the
  // bound is kept low.
  int blue = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) blue += picture.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
  EXPECT_GT(blue, 20);  // four lines of blue text
  frame.SelectTab(0);
  EXPECT_FALSE(frame.GetSplitter().isHidden());
  EXPECT_TRUE(frame.GetSummary().isHidden());
}

TEST(SheetFrame, BecomingActiveTellsTheMainFrame) {
  qztest::FrameRecorder main;
  SetMainFrame(&main);
  SchemaEditorDoc doc;  // outlives its frame
  QMdiArea area;
  auto* frame = new SchemaEditorFrame(doc);
  // The area takes ownership and deletes the frame with itself; the document is declared earlier
  // and so is destroyed later.
  area.addSubWindow(frame);
  area.resize(800, 600);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  area.setActiveSubWindow(frame);
  QCoreApplication::processEvents();
  SetMainFrame(nullptr);
  // Other posts may be recorded too, so one match is enough. The document is cast to its base
  // before the comparison because a base subobject may have another address than the whole object.
  bool told = false;
  for (const platform::PostedMessage& m : main.posted)
    told = told || (m.message == USERMSG_DOCUMENT_ACTIVATED &&
                    m.lParam == reinterpret_cast<intptr_t>(static_cast<QZ3BaseDoc*>(&doc)));
  EXPECT_TRUE(told);
}

}  // namespace
