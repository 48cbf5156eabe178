/*
 * Compares the ruler's picture with goldens at several scales and offsets, then follows its marker
 * in a host that joins a sheet view with its rulers. The marker is checked through pixels: a
 * picture without it is kept, and the box round the differing pixels shows where the triangle is
 * and whether an old one was left behind. After a scroll a new picture must be kept, since the
 * ruler's own marks have moved.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/schemaeditor/qt/tests/SheetTestView.h"

using platform::testing::MatchesGolden;

namespace {

QImage Picture(RulerView& ruler) {
  QCoreApplication::processEvents();
  ruler.repaint();
  return ruler.ScreenPicture();
}

// The pixels in which two pictures differ, as their bounding box.
QRect Difference(const QImage& a, const QImage& b) {
  // Starts null, which uniting ignores, so equal pictures give an empty box. Both pictures must
  // have the same size, because b is read over a's range.
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST(RulerView, Goldens) {
  struct Case {
    const char* golden;
    uint8_t kind;
    float scale;
    int32_t offset;
  };
  const Case cases[] = {
      {"ruler_top_scale1.png", RulerModel::kTop, 1.0f, 0},
      {"ruler_top_scale0.1.png", RulerModel::kTop, 0.1f, 0},    // labels in 10-pixel zones
      {"ruler_top_scale0.09.png", RulerModel::kTop, 0.09f, 0},  // none in 9-pixel ones
      {"ruler_left_scrolled.png", RulerModel::kLeft, 0.5f, 1000},
  };
  for (const Case& c : cases) {
    RulerView ruler;
    ruler.SetKind(c.kind);
    ruler.SetLength(c.kind == RulerModel::kTop ? 4000 : 20000);
    ruler.SetFontName("Verdana");
    ruler.resize(c.kind == RulerModel::kTop ? QSize(420, 16) : QSize(16, 300));
    ruler.SetScale(c.scale, true);
    ruler.SetScrollOffset(c.offset, true);
    ruler.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ruler));
    EXPECT_TRUE(MatchesGolden(Picture(ruler), GoldenPath(c.golden))) << c.golden;
  }
}

TEST(RulerView, AfterAScrollTheMarkerIsGoneAndTheNextOneLeavesNoStaleTriangle) {
  SheetTestHost host;
  host.resize(400, 300);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  host.view->SetZoom(1.0f, false);
  QCoreApplication::processEvents();  // the scroll bars come
  host.UpdateRulers();
  RulerView& top = *host.top;
  const QImage clean = Picture(top);
  top.SetMarker(100);
  // SetMarker draws at once, so the triangle is read without another paint.
  const QRect first = Difference(clean, top.ScreenPicture());
  EXPECT_FALSE(first.isEmpty());
  top.SetMarker(150);  // the old triangle goes, the new one comes
  const QRect second = Difference(clean, top.ScreenPicture());
  // A triangle left behind at 100 would widen the box; at zoom 1 going from 100 to 150 shifts it
  // by 50 pixels.
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(second.left() - first.left(), 50);

  host.view->OnScroll(ScrollAxis::kHorizontal, ScrollCode::kPageDown, 0);
  host.UpdateRulers();
  const QImage scrolled = Picture(top);
  EXPECT_NE(scrolled, clean);
  top.SetMarker(400);
  const QRect after = Difference(scrolled, top.ScreenPicture());
  EXPECT_EQ(after.size(), first.size());  // one triangle, nothing stale
  EXPECT_EQ(top.Model().GetMarker(), 400);
  // The corner box never shows a marker.
  const QImage corner = Picture(*host.corner);
  host.corner->SetMarker(5);
  EXPECT_EQ(host.corner->ScreenPicture(), corner);
}

}  // namespace
