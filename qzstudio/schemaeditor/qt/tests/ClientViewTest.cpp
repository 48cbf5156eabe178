/*
 * Drives a shown sheet view with Qt mouse events and direct calls, then checks its screen picture,
 * its geometry and the selections it reports. Tests that rely on fixed pixel places first go to
 * zoom 1 at the corner, where device point 56 is sheet point 0 on both axes. Pictures are read
 * after a forced repaint, or straight from the screen image when drawing outside a paint is being
 * tested. The last test needs no view and checks how the off-screen bitmap grows.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/schemaeditor/qt/OffscreenBitmap.h"
#include "qzstudio/schemaeditor/qt/tests/SheetTestView.h"

using platform::Point;
using platform::Rect;
using platform::testing::MatchesGolden;
using platform::testing::PixelAt;

namespace {

constexpr platform::Color kBlack = 0x000000;
constexpr platform::Color kWhite = 0xFFFFFF;

QPoint ToQPoint(Point p) { return QPoint(p.x, p.y); }

// Whether `object` or an object below it has a timer running.
bool RunsATimer(QObject& object) {
  if (!QAbstractEventDispatcher::instance()->registeredTimers(&object).isEmpty()) return true;
  const QObjectList& children = object.children();
  return std::any_of(children.begin(), children.end(), [](QObject* child) { return RunsATimer(*child); });
}

// A shown 400 x 300 sheet view (in fit mode the bars take no room).
class ClientViewTest : public ::testing::Test {
 protected:
  ClientViewTest() {
    view.resize(400, 300);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.FitToWindow();
    Picture();
  }

  // The picture on the screen after pending layout changes and paints (the scroll
  // bars come and go after the events that change them).
  QImage Picture() {
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    return view.ScreenPicture();
  }
  // Zoom 1 with the drawing's corner at the client's corner (both thumbs dragged to 0).
  void ZoomOneAtTheCorner() {
    view.SetZoom(1.0f, false);
    // The bars that zoom 1 brings take room from the viewport, so they must be in place before the
    // positions are set.
    QCoreApplication::processEvents();
    for (ScrollAxis axis : {ScrollAxis::kHorizontal, ScrollAxis::kVertical}) {
      view.OnScroll(axis, ScrollCode::kThumbTrack, 0);
      view.OnScroll(axis, ScrollCode::kThumbPosition, 0);
    }
  }
  void Press(Point at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view.viewport(), button, {}, ToQPoint(at));
  }
  void Move(Point at) { QTest::mouseMove(view.viewport(), ToQPoint(at)); }
  void Release(Point at) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, ToQPoint(at)); }

  SheetTestView view;
};

TEST_F(ClientViewTest, BackgroundGoldens) {
  struct Case {
    const char* golden;
    bool blackOnWhite;
    bool fit;
  };
  const Case cases[] = {
      {"background_scheme0_zoom1.png", false, false},
      {"background_scheme0_fit.png", false, true},
      {"background_blackonwhite_zoom1.png", true, false},
      {"background_blackonwhite_fit.png", true, true},
  };
  for (const Case& c : cases) {
    view.Painting().SetBlackOnWhite(c.blackOnWhite);
    view.Painting().SetColorSlot(5, 0x808000);  // grid dots apart from the frame's black
    if (c.fit) {
      view.FitToWindow();
      Picture();
    } else {
      ZoomOneAtTheCorner();
    }
    const QImage picture = Picture();
    EXPECT_TRUE(MatchesGolden(picture, GoldenPath(c.golden))) << c.golden;
    if (c.fit) continue;
    // The frame's outer and inner lines, and the first dot of the grid at the origin.
    EXPECT_EQ(PixelAt(picture, 4, 150), kBlack) << c.golden;
    EXPECT_EQ(PixelAt(picture, 24, 150), kBlack) << c.golden;
    EXPECT_EQ(PixelAt(picture, 14, 110), kWhite) << c.golden;
    // Sheet point 0,0 lies at pixel 56,56 and the grid step is 8, so the next dot is at 64, while
    // pixel 55 still shows bare paper.
    EXPECT_EQ(PixelAt(picture, 56, 56), c.blackOnWhite ? kBlack : 0x808000) << c.golden;
    EXPECT_EQ(PixelAt(picture, 55, 56), kWhite) << c.golden;
    EXPECT_EQ(PixelAt(picture, 64, 56), PixelAt(picture, 56, 56)) << c.golden;
  }
}

TEST_F(ClientViewTest, GridDotsNeedFourPixels) {
  struct Case {
    float zoom;  // grid step 8
    bool dots;
  };
  // At 0.375 the dots would be 8 x 0.375 = 3 pixels apart and are left out; at 0.5 they are 4
  // apart and drawn.
  const Case cases[] = {{0.375f, false}, {0.5f, true}};
  for (const Case& c : cases) {
    view.SetZoom(c.zoom, false);
    // Lets the scroll bars settle first, because centring depends on the size of the client area.
    Picture();
    view.CenterOnPoint(Point{2000, 5000}, true);  // far from the frame
    const QImage picture = Picture();
    int dots = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) dots += PixelAt(picture, x, y) == kBlack;
    }
    EXPECT_EQ(dots > 0, c.dots) << c.zoom;
  }
}

TEST_F(ClientViewTest, WhatIsDrawnAtAPointIsWhereItIsHit) {
  std::mt19937 random(47);
  std::uniform_real_distribution<float> zooms(0.1f, 8.0f);
  std::uniform_int_distribution<int32_t> offsets(-150, 150);
  const int32_t o = view.Geometry().GetOriginOffset();
  for (int i = 0; i < 60; ++i) {
    const float zoom = zooms(random);
    view.SetZoom(zoom, false);
    Picture();
    const Point centre{1000 + offsets(random), 3000 + offsets(random)};
    view.CenterOnPoint(centre, true);
    Picture();
    // Dividing by the zoom keeps the point within 150 pixels of the centre across and 75 down,
    // inside the client area: at zoom 0.1 an offset of 150 is 1500 units, again 150 pixels.
    const Point p{centre.x + static_cast<int32_t>(offsets(random) / zoom),
                  centre.y + static_cast<int32_t>(offsets(random) / zoom) / 2};
    const Point device = view.Geometry().SheetToDevice(p);
    ASSERT_TRUE(view.viewport()->rect().contains(ToQPoint(device))) << zoom;
    {
      kQC_ClientView::ClientDC dc(view);
      // From zoom 1 up a sheet unit fills at least a pixel and can be drawn as a 1 x 1 rectangle;
      // below that the rectangle could shrink to nothing, so a single pixel is set.
      if (zoom >= 1.0f) {
        // Coordinates drawn through the context include the origin offset, which sheet points
        // leave out.
        dc.Get().FillRect(Rect{p.x + o, p.y + o, p.x + o + 1, p.y + o + 1}, platform::Brush::Solid(0x0000FF));
      } else {
        dc.Get().SetPixel(Point{p.x + o, p.y + o}, 0x0000FF);
      }
    }
    // Read without a repaint, which could draw over the mark; the block above has already ended
    // the painter.
    const QImage& picture = view.ScreenPicture();
    EXPECT_EQ(PixelAt(picture, device.x, device.y), 0x0000FFu) << zoom << " " << p.x << "," << p.y;
    EXPECT_NE(PixelAt(picture, device.x - 1, device.y), 0x0000FFu) << zoom;
    EXPECT_NE(PixelAt(picture, device.x, device.y - 1), 0x0000FFu) << zoom;
    // Below zoom 1 several sheet units share a pixel, so the way back cannot be relied on to give
    // the same unit.
    if (zoom < 1.0f) continue;
    Point raw;
    view.Geometry().DeviceToSheet(device, &raw);
    EXPECT_EQ(raw, p) << zoom;
  }
}

TEST_F(ClientViewTest, AClickReportsThePointAndTheToolSaysWhetherItAdds) {
  ZoomOneAtTheCorner();
  for (uint8_t tool : {kQC_ClientView::kToolSelect, kQC_ClientView::kToolSelectAdd}) {
    view.SetTool(tool);
    Press(Point{130, 101});
    Release(Point{130, 101});
    ASSERT_FALSE(view.selections.empty());
    const SelectionRecord& s = view.selections.back();
    EXPECT_EQ(s.kind, SelectionRecord::SELECTION_POINT) << tool;
    EXPECT_EQ(s.hitMode, tool == kQC_ClientView::kToolSelectAdd ? 1 : 0);
    EXPECT_EQ(Point(s.x, s.y), (Point{130 - 56, 101 - 56})) << "unsnapped";
    EXPECT_EQ(s.time, 0u);
  }
  // A drag that ends on the pressed point's snapped point is a point too, at the
  // release point.
  view.SetTool(kQC_ClientView::kToolSelect);
  // Sheet x is 74 at the press and 75 at the release, and both snap to 72 on the grid of 8, so the
  // detour through 150,120 does not make it an area.
  Press(Point{130, 101});
  Move(Point{150, 120});
  Move(Point{131, 101});
  Release(Point{131, 101});
  EXPECT_EQ(view.selections.back().kind, SelectionRecord::SELECTION_POINT);
  EXPECT_EQ(Point(view.selections.back().x, view.selections.back().y), (Point{131 - 56, 101 - 56}));
  // A real drag reports the snapped rectangle, normalised.
  Press(Point{200, 180});
  Move(Point{150, 120});
  Move(Point{100, 90});
  Release(Point{100, 90});
  const SelectionRecord& area = view.selections.back();
  EXPECT_EQ(area.kind, SelectionRecord::SELECTION_AREA);
  // The press at 200,180 is sheet point 144,124 and snaps to 144,128; the release at 100,90 is
  // 44,34 and snaps to 48,32. The drag ran up and to the left, so the corners are swapped to put
  // left and top first.
  EXPECT_EQ(Rect(area.left, area.top, area.right, area.bottom), (Rect{48, 32, 144, 128}));
}

// The band is drawn inverted, so drawing it again at the same place restores the pixels without a
// paint.
TEST_F(ClientViewTest, ABandDragPaintsNothingAndLeavesThePictureAsItWas) {
  ZoomOneAtTheCorner();
  view.SetTool(kQC_ClientView::kToolSelect);
  const QImage before = Picture();
  const int paints = view.paints;
  Press(Point{100, 100});
  for (int i = 1; i <= 12; ++i) {
    Move(Point{100 + 15 * i, 100 + 10 * i});
    if (i == 6) {
      EXPECT_NE(view.ScreenPicture(), before);  // the band is on the screen
    }
  }
  Release(Point{280, 220});
  // Lets a queued repaint run, so that it would show in the paint count.
  QCoreApplication::processEvents();
  EXPECT_EQ(view.paints, paints);
  // Not taken through Picture, whose forced repaint could wipe a leftover band and hide the
  // failure.
  EXPECT_EQ(view.ScreenPicture(), before);
  EXPECT_FALSE(view.IsCapturing());
}

TEST_F(ClientViewTest, ARightPressCancelsTheDragOrChoosesTheAddingSelection) {
  ZoomOneAtTheCorner();
  view.SetTool(kQC_ClientView::kToolSelect);
  const QImage before = Picture();
  Press(Point{100, 100});
  Move(Point{200, 160});
  Press(Point{200, 160}, Qt::RightButton);
  EXPECT_FALSE(view.IsCapturing());
  EXPECT_EQ(view.GetTool(), kQC_ClientView::kToolSelect);
  EXPECT_EQ(view.ScreenPicture(), before);
  QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(200, 160));
  // The left button is still down after the cancel, and letting it go must not report a selection.
  Release(Point{200, 160});
  EXPECT_TRUE(view.selections.empty());
  Press(Point{200, 160}, Qt::RightButton);
  EXPECT_EQ(view.GetTool(), kQC_ClientView::kToolSelectAdd);
}

TEST_F(ClientViewTest, ZoomTools) {
  ZoomOneAtTheCorner();
  view.SetTool(kQC_ClientView::kToolZoomWindow);
  Press(Point{200, 150});
  Move(Point{202, 152});
  Release(Point{203, 153});  // a 3 x 3 band: one step in
  EXPECT_FLOAT_EQ(view.Geometry().GetZoom(), 1.2f);
  // The press is sheet point 144,94 and the release 147,97; both snap to 144,96 on the grid of 8,
  // and that point becomes the centre.
  EXPECT_EQ(view.Geometry().GetCentreSheetPoint(), (Point{144, 96}));
  const QPoint middle = ToQPoint(view.Geometry().SheetToDevice(Point{144, 96}));
  EXPECT_NEAR(middle.x(), view.viewport()->width() / 2, 1);
  view.SetTool(kQC_ClientView::kToolZoomOut);
  Press(Point{100, 100});
  Release(Point{100, 100});
  EXPECT_FLOAT_EQ(view.Geometry().GetZoom(), 1.0f);
}

TEST_F(ClientViewTest, DraggingNearTheRightEdgeScrollsTwoUnitsAMove) {
  ZoomOneAtTheCorner();
  view.SetTool(kQC_ClientView::kToolSelect);
  const int right = view.viewport()->width();
  const int32_t start = view.Geometry().GetScrollState(ScrollAxis::kHorizontal).position;
  Press(Point{100, 100});
  Move(Point{right - 10, 100});
  EXPECT_EQ(view.Geometry().GetScrollState(ScrollAxis::kHorizontal).position, start + 2);
  Move(Point{right - 9, 100});
  EXPECT_EQ(view.Geometry().GetScrollState(ScrollAxis::kHorizontal).position, start + 4);
  EXPECT_EQ(view.horizontalScrollBar()->value(), start + 4);
  // No move, no scroll: nothing of the view's runs on a timer.
  platform::testing::Settle();
  EXPECT_FALSE(RunsATimer(view));
  EXPECT_EQ(view.Geometry().GetScrollState(ScrollAxis::kHorizontal).position, start + 4);
  Release(Point{right - 9, 100});
  // In fit mode it never scrolls.
  view.FitToWindow();
  Picture();
  // Recorded once the fit has settled, so that a later difference can only come from the drag.
  const Point fitPositions = view.Geometry().GetScrollPositions(false);
  Press(Point{100, 100});
  Move(Point{right - 2, 100});
  Move(Point{right - 1, 100});
  EXPECT_EQ(view.Geometry().GetScrollPositions(false), fitPositions);
  Release(Point{right - 1, 100});
}

TEST_F(ClientViewTest, ScrollBarsSpeakTheScrollCodes) {
  ZoomOneAtTheCorner();
  QScrollBar* bar = view.verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  const ScrollState& state = view.Geometry().GetScrollState(ScrollAxis::kVertical);
  const int32_t start = state.position;
  const int scrolls = view.scrolls;
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // A line step is a twentieth of the page in whole units and a page step the full page: with a
  // page of 380 they would be 19 and 380.
  EXPECT_EQ(state.position, start + state.range.page / 20);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(state.position, start + state.range.page / 20 + state.range.page);
  EXPECT_EQ(bar->value(), state.position);
  EXPECT_EQ(view.scrolls, scrolls + 2);
  // The wheel does not scroll.
  QWheelEvent wheel(QPointF(100, 100), view.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_EQ(view.scrolls, scrolls + 2);
  EXPECT_EQ(bar->value(), state.position);
  // In fit mode both bars are gone.
  view.FitToWindow();
  Picture();
  EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(bar->isVisible());
}

TEST(OffscreenBitmap, GrowsToTheLargerSizeAndRefusesTooLargeOnes) {
  struct Step {
    int width;
    int height;
    bool ok;
    QSize size;
  };
  // One bitmap takes the steps in order, so each size depends on those before. Sides normally grow
  // separately: 800 x 600 after 1000 x 500 gives 1000 x 600. The largest area accepted here is
  // 2048 x 2048 = 4,194,304 pixels. 4096 x 1024 has just as many, but keeping the old height of
  // 2048 would double that, so the requested size is taken alone. A refused request leaves the
  // bitmap unchanged.
  const Step steps[] = {
      {1000, 500, true, {1000, 500}},    {800, 600, true, {1000, 600}},     {900, 400, true, {1000, 600}},
      {2048, 2048, true, {2048, 2048}},  {2049, 2048, false, {2048, 2048}}, {4096, 1024, true, {4096, 1024}},
      {5000, 1000, false, {4096, 1024}},
  };
  OffscreenBitmap bitmap;
  for (const Step& s : steps) {
    EXPECT_EQ(bitmap.Ensure(s.width, s.height), s.ok) << s.width << "x" << s.height;
    EXPECT_EQ(bitmap.Image().size(), s.size) << s.width << "x" << s.height;
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
  }
}

}  // namespace
