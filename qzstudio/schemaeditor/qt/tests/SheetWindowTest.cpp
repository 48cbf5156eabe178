// The view and its rulers in a real window: what the X server shows is the view's
// picture, before, during and after a band drag.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/schemaeditor/qt/tests/SheetTestView.h"

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenOf;

namespace {

TEST(SheetWindow, TheScreenShowsTheViewsPictureThroughABandDrag) {
  SheetTestHost host;
  host.resize(640, 480);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  SheetTestView& view = *host.view;
  view.SetZoom(1.0f, false);
  view.CenterOnPoint(platform::Point{200, 150}, true);
  platform::testing::Settle();  // the scroll bars come and the view keeps its centre
  host.UpdateRulers();
  EXPECT_TRUE(MatchesGolden(ScreenOf(host), GoldenPath("sheet_window.png"), ImageTolerance{8, 40}));

  view.SetTool(kQC_ClientView::kToolSelect);
  QWidget* viewport = view.viewport();
  const QImage before = ScreenOf(*viewport);
  EXPECT_EQ(before, view.ScreenPicture());
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(viewport, QPoint(180, 140));
  QTest::mouseMove(viewport, QPoint(260, 200));
  const QImage during = ScreenOf(*viewport);
  EXPECT_EQ(during, view.ScreenPicture());
  EXPECT_NE(during, before);  // the band shows
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(260, 200));
  const QImage after = ScreenOf(*viewport);
  EXPECT_EQ(after, view.ScreenPicture());
  EXPECT_EQ(after, before);
  ASSERT_EQ(view.selections.size(), 1u);
  EXPECT_EQ(view.selections[0].kind, SelectionRecord::SELECTION_AREA);
}

}  // namespace
