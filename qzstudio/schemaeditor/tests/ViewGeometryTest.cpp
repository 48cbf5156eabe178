/*
 * Pins down the arithmetic of a sheet view: zoom, scroll ranges and positions, snapping, clamping
 * and the conversions between three coordinate systems. Device pixels become logical units by
 * dividing by the zoom and adding the scroll position, and logical units become sheet units by
 * taking off the origin offset, 56 by default. Most cases start from SheetGeometry, a 4000 x 20000
 * drawing in an 800 x 600 client, and call SetZoom to leave the fit layout before they scroll. The
 * expected numbers follow from those sizes, so a change to them or to the default offset shifts
 * results throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/schemaeditor/ViewGeometry.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 20000;
constexpr int32_t kBar = 16;

// A sheet view's geometry in an 800 x 600 client area.
ViewGeometry SheetGeometry() {
  // A new view is in fit layout, so a case that needs scroll bars has to set a zoom first.
  ViewGeometry g(kWidth, kHeight);
  g.SetClientSize(800, 600);
  g.SetScrollBarSizes(kBar, kBar);
  return g;
}

TEST(ViewGeometry, OriginOffsetAndUsableSheet) {
  ViewGeometry g = SheetGeometry();
  EXPECT_EQ(g.GetOriginOffset(), 56);
  // The offset is lost on both sides: 4000 - 2 * 56 = 3888 and 20000 - 2 * 56 = 19888.
  EXPECT_EQ(g.GetUsableSheetSize(), (Size{3888, 19888}));
  EXPECT_EQ(g.GetUsableSheetCorner(), (Point{3888, 19888}));
  // The rectangle ends one past the corner, 3889 for 3888, since its right and bottom are
  // exclusive. With false the same rectangle is moved by the offset into logical units: 0 + 56 and
  // 3889 + 56.
  EXPECT_EQ(g.GetUsableSheetRect(true), (Rect{0, 0, 3889, 19889}));
  EXPECT_EQ(g.GetUsableSheetRect(false), (Rect{56, 56, 3945, 19945}));
  g.SetFrameGeometry(30, 100, 100);
  g.SetInnerMargin(10);
  // The offset is worked out from the frame settings and is not a constant: the new values move it
  // from 56 to 44.
  EXPECT_EQ(g.GetOriginOffset(), 44);
}

TEST(ViewGeometry, ANewViewFitsTheWindowAndHidesTheBars) {
  ViewGeometry g = SheetGeometry();
  EXPECT_TRUE(g.IsFitLayout());
  // The zoom a view holds before its first mapping; PrepareMapping replaces it with the fitted
  // one.
  EXPECT_FLOAT_EQ(g.GetZoom(), 0.76543f);
  const platform::Mapping m = g.PrepareMapping(true);
  // Margins of 2 % a side: extents 4160 x 20800; the height decides.
  EXPECT_EQ(g.GetExtent(), (Size{4160, 20800}));
  // 800 / 4160 is about 0.192 and 600 / 20800 about 0.029. The smaller is taken, so the drawing is
  // about 120 x 600 pixels and fits both ways.
  EXPECT_FLOAT_EQ(g.GetZoom(), std::min(800.0f / 4160.0f, 600.0f / 20800.0f));
  EXPECT_EQ(m.windowExtent, (Size{4160, 20800}));
  EXPECT_EQ(m.viewportExtent,
            (Size{static_cast<int32_t>(4160 * g.GetZoom()), static_cast<int32_t>(20800 * g.GetZoom())}));
  EXPECT_FALSE(g.GetWindowBar(ScrollAxis::kHorizontal).range.enabled);
  EXPECT_FALSE(g.GetWindowBar(ScrollAxis::kVertical).range.enabled);
  // Fit to window centres the drawing: its middle is in the middle of the client.
  g.FitToWindow();
  const Point middle = g.LogicalToDevice(Point{kWidth / 2, kHeight / 2});
  EXPECT_NEAR(middle.x, 400, 1);
  EXPECT_NEAR(middle.y, 300, 1);
  // In fit mode the bars do not take room from the client.
  EXPECT_EQ(g.GetUsableClientRect(), (Rect{0, 0, 800, 600}));
}

TEST(ViewGeometry, ZoomStepsAreAdditiveAndClamped) {
  ViewGeometry g = SheetGeometry();
  g.SetZoomLimits(0.1f, 8.0f);
  g.SetZoom(1.0f);
  EXPECT_FALSE(g.IsFitLayout());
  struct Step {
    bool in;
    int times;
    float zoom;
  };
  // The rows run on one view, each from the zoom the last one left. Steps add or take 0.2: 1.0 to
  // 1.2, two more to 1.6, three back to 1.0. Forty steps in would give 9.0 and stop at 8.0; sixty
  // out would go below zero and stop at 0.1.
  const Step steps[] = {{true, 1, 1.2f}, {true, 2, 1.6f}, {false, 3, 1.0f}, {true, 40, 8.0f}, {false, 60, 0.1f}};
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) s.in ? g.ZoomInKeepCentre() : g.ZoomOutKeepCentre();
    EXPECT_NEAR(g.GetZoom(), s.zoom, 1e-5) << s.in << " " << s.times;
  }
  g.SetZoom(20.0f);  // not clamped
  EXPECT_FLOAT_EQ(g.GetZoom(), 20.0f);
  EXPECT_FLOAT_EQ(g.ClampZoom(20.0f), 8.0f);
  EXPECT_FLOAT_EQ(g.ClampZoom(0.01f), 0.1f);
}

TEST(ViewGeometry, ZoomInKeepsTheCentrePointInTheMiddle) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  g.CenterOnPoint(Point{1000, 2000}, true);
  g.ZoomInKeepCentre();
  const Point middle = g.SheetToDevice(Point{1000, 2000});
  EXPECT_NEAR(middle.x, 400, 1);
  EXPECT_NEAR(middle.y, 300, 1);
}

// The sheet point in the middle of the client area, unsnapped.
Point MiddleOf(ViewGeometry& g) {
  Point raw;
  // This is half of the 800 x 600 client, so it must be called before a case resizes the view. The
  // raw point is used because snapping could move it by half a step, more than the tolerance
  // allows.
  g.DeviceToSheet(Point{400, 300}, &raw);
  return raw;
}

// Whatever scrolled the view (the bars' arrows, pages and thumb, a drag near an edge,
// the scroll to the corner, a centring), zooming in or out and resizing keep the sheet
// point the user sees in the middle there: the centre follows every scroll.
TEST(ViewGeometry, ZoomAndResizeKeepTheMiddleTheUserScrolledTo) {
  // The scroll functions capture nothing, so they convert to plain function pointers and the table
  // can be static.
  struct Case {
    const char* name;
    void (*scroll)(ViewGeometry&);
  };
  static const Case cases[] = {
      {"pages down and right",
       [](ViewGeometry& g) {
         g.Scroll(ScrollAxis::kVertical, ScrollCode::kPageDown, 0);
         g.Scroll(ScrollAxis::kVertical, ScrollCode::kPageDown, 0);
         g.Scroll(ScrollAxis::kHorizontal, ScrollCode::kPageDown, 0);
       }},
      {"arrows", [](ViewGeometry& g) { g.Scroll(ScrollAxis::kVertical, ScrollCode::kLineDown, 0); }},
      {"thumb",
       [](ViewGeometry& g) {
         // The order of messages a real thumb drag sends: tracking, release, end. The release
         // carries 0, yet the view must stay at the tracked 1500.
         g.Scroll(ScrollAxis::kHorizontal, ScrollCode::kThumbTrack, 1500);
         g.Scroll(ScrollAxis::kHorizontal, ScrollCode::kThumbPosition, 0);
         g.Scroll(ScrollAxis::kHorizontal, ScrollCode::kEndScroll, 0);
       }},
      {"drag near the edge",
       [](ViewGeometry& g) {
         // One call moves the view by two units at most per axis, so it is repeated to get a shift
         // well above the tolerance of 2 pixels.
         for (int i = 0; i < 50; ++i) g.AutoScroll(Point{5, 590});
       }},
      {"scroll to a position", [](ViewGeometry& g) { g.ScrollTo(ScrollAxis::kVertical, 7000); }},
      {"the corner", [](ViewGeometry& g) { g.ScrollToOrigin(); }},
      {"centred on a point",
       [](ViewGeometry& g) {
         g.CenterOnPoint(Point{3000, 9000}, true);
       }},
  };
  for (const Case& c : cases) {
    // The unary plus turns each lambda into a function pointer; without it the three would have
    // different types and the list could not be deduced. Seven scrolls with three changes give 21
    // runs, each on a new view.
    for (void (*change)(ViewGeometry&) :
         {+[](ViewGeometry& g) { g.ZoomInKeepCentre(); }, +[](ViewGeometry& g) { g.ZoomOutKeepCentre(); },
          +[](ViewGeometry& g) { g.SetClientSize(700, 500); }}) {
      ViewGeometry g = SheetGeometry();
      g.SetZoom(1.0f);
      c.scroll(g);
      const Point seen = MiddleOf(g);
      change(g);
      g.CenterOnPoint(g.GetCentreSheetPoint(), true);  // as a resize does; zooming has done it
      const Point middle = g.SheetToDevice(seen);
      // Read after the change, because the third one alters the client: its middle is then (350,
      // 250), not (400, 300).
      const Rect client = g.GetViewClientRect();
      EXPECT_NEAR(middle.x, client.Width() / 2, 2) << c.name;
      EXPECT_NEAR(middle.y, client.Height() / 2, 2) << c.name;
    }
  }
}

TEST(ViewGeometry, AZoomWindowClickZoomsOneStepAroundIt) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  // A band this small counts as a click: the zoom goes one step from 1.0 to 1.2, and the band's
  // middle becomes the centre, with 701.5 cut to 701.
  g.ZoomToRect(Rect{500, 700, 502, 703});  // 2 x 3 pixels
  EXPECT_FLOAT_EQ(g.GetZoom(), 1.2f);
  EXPECT_EQ(g.GetCentreSheetPoint(), (Point{501, 701}));
  const Point middle = g.SheetToDevice(Point{501, 701});
  EXPECT_NEAR(middle.x, 400, 1);
  EXPECT_NEAR(middle.y, 300, 1);
  // A larger band fits into the usable client area (bars taken off all four sides).
  g.ZoomToRect(Rect{0, 0, 1000, 100});
  // The width gives 768 / 1000 = 0.768 and the height 568 / 100 = 5.68; the smaller one wins, so
  // the whole band shows.
  EXPECT_FLOAT_EQ(g.GetZoom(), (800.0f - 2 * kBar) / 1000.0f);
  g.ZoomToRect(Rect{0, 0, 0, 4000});  // no width: the height decides
  EXPECT_FLOAT_EQ(g.GetZoom(), g.ClampZoom((600.0f - 2 * kBar) / 4000.0f));
}

TEST(ViewGeometry, ZoomOutAtAPointCentresOnItsSnappedPoint) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(2.0f);
  // The device point is derived from the sheet point, so the case doesn't depend on where the view
  // is scrolled. With the default step of 10, x = 1204 snaps to 1200.
  const Point device = g.SheetToDevice(Point{1204, 3000});
  g.ZoomOutAtPoint(device);
  // Zooming out at a point divides by 1.2, giving about 1.667, whereas ZoomOutKeepCentre would
  // take off 0.2 and give 1.8.
  EXPECT_FLOAT_EQ(g.GetZoom(), 2.0f / 1.2f);
  EXPECT_EQ(g.GetCentreSheetPoint(), (Point{1200, 3000}));
}

TEST(ViewGeometry, ScrollRangesRunHalfAClientBeyondTheDrawingWithATenthPage) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  // These are references into the view, so they show the new state after the second SetZoom below.
  const ScrollState& h = g.GetScrollState(ScrollAxis::kHorizontal);
  const ScrollState& v = g.GetScrollState(ScrollAxis::kVertical);
  // At zoom 1 the client holds 800 units. The least position is minus half of that, and the page
  // is a tenth of 4000. The maximum includes the page, so the furthest position is 4000 - 400 =
  // 3600, with the drawing's right edge in the middle of the client.
  EXPECT_EQ(h.range, (ScrollBarRange{true, -400, 4000 - 400 + 400, 400}));
  EXPECT_EQ(v.range, (ScrollBarRange{true, -300, 20000 - 300 + 2000, 2000}));
  // Centred on sheet (0, 0): the sheet origin is in the middle.
  EXPECT_EQ(h.position, 56 - 400);
  EXPECT_EQ(v.position, 56 - 300);
  EXPECT_EQ(g.GetWindowBar(ScrollAxis::kHorizontal), h);
  EXPECT_EQ(g.GetDeviceScrollOrigin(), (Point{-344, -244}));
  // At zoom 2 the client holds half as many logical units.
  g.SetZoom(2.0f);
  EXPECT_EQ(h.range, (ScrollBarRange{true, -200, 4000 - 200 + 400, 400}));
  // The client now holds 400 x 300 units, so the centred positions are 56 - 200 and 56 - 150. The
  // device origin is the position times the zoom.
  EXPECT_EQ(g.GetDeviceScrollOrigin(), (Point{2 * (56 - 200), 2 * (56 - 150)}));
}

TEST(ViewGeometry, ADrawingSmallerThanTheClientHasNoBarsAndKeepsItsPositions) {
  ViewGeometry g(400, 300);
  g.SetClientSize(800, 600);
  g.SetZoom(1.0f);
  for (ScrollAxis axis : {ScrollAxis::kHorizontal, ScrollAxis::kVertical}) {
    EXPECT_FALSE(g.GetScrollState(axis).range.enabled);
    EXPECT_EQ(g.GetScrollState(axis).range.page, 0);
    EXPECT_FALSE(g.GetWindowBar(axis).range.enabled);
  }
  EXPECT_TRUE(g.HasNoScrollBars());
  const Point before{g.GetScrollState(ScrollAxis::kHorizontal).position,
                     g.GetScrollState(ScrollAxis::kVertical).position};
  // The drawing is centred on its sheet origin although it has no bars. The two calls below must
  // not reset these positions to zero just because the ranges are disabled.
  EXPECT_EQ(before, (Point{56 - 400, 56 - 300}));
  g.UpdateScrollRanges();
  g.ApplyScrollBars();
  EXPECT_EQ(g.GetScrollState(ScrollAxis::kHorizontal).position, before.x);
  EXPECT_EQ(g.GetScrollState(ScrollAxis::kVertical).position, before.y);
}

TEST(ViewGeometry, ScrollCodes) {
  struct Case {
    ScrollCode code;
    int32_t track;
    int32_t position;  // horizontal: range -400..4000, page 400, start -344
    bool redraw;
    bool endScroll;
  };
  // A line is a twentieth of the page of 400, so 20 either way from -344. Page up would reach -744
  // and stops at -400; page down reaches 56. Tracking stops at 3600, which is the maximum of 4000
  // less the page. A thumb release with no tracking before it ignores its track value, and top and
  // bottom do nothing.
  const Case cases[] = {
      {ScrollCode::kLineUp, 0, -364, true, false},        {ScrollCode::kLineDown, 0, -324, true, false},
      {ScrollCode::kPageUp, 0, -400, true, false},        {ScrollCode::kPageDown, 0, 56, true, false},
      {ScrollCode::kThumbTrack, 1234, 1234, true, false}, {ScrollCode::kThumbTrack, 3900, 3600, true, false},
      {ScrollCode::kThumbTrack, -900, -400, true, false}, {ScrollCode::kThumbPosition, 0, -344, false, false},
      {ScrollCode::kTop, 0, -344, false, false},          {ScrollCode::kBottom, 0, -344, false, false},
      {ScrollCode::kEndScroll, 0, -344, false, true},
  };
  for (const Case& c : cases) {
    ViewGeometry g = SheetGeometry();
    g.SetZoom(1.0f);
    // Taken after SetZoom, which sets the bars itself, so that a later difference can come only
    // from the scroll.
    const uint32_t barsBefore = g.BarsChanged();
    const ScrollEffect effect = g.Scroll(ScrollAxis::kHorizontal, c.code, c.track);
    const int code = static_cast<int>(c.code);
    EXPECT_EQ(g.GetScrollState(ScrollAxis::kHorizontal).position, c.position) << code;
    EXPECT_EQ(effect.redraw, c.redraw) << code;
    EXPECT_EQ(effect.endScroll, c.endScroll) << code;
    if (c.code == ScrollCode::kThumbTrack) {
      // Tracking moves the drawing, not the bar.
      EXPECT_EQ(g.BarsChanged(), barsBefore) << code;
      // The tracked value is reported as it came, even beyond the range: 3900 here while the
      // position is held at 3600. The release below then puts the bar at the held position.
      EXPECT_EQ(g.GetScrollPositions(true).x, c.track) << code;
      g.Scroll(ScrollAxis::kHorizontal, ScrollCode::kThumbPosition, 0);
      EXPECT_EQ(g.GetWindowBar(ScrollAxis::kHorizontal).position, c.position) << code;
    }
  }
}

TEST(ViewGeometry, LineStepsAreATwentiethOfThePageAndAtLeastOne) {
  ViewGeometry g(300, 300);
  g.SetClientSize(100, 100);
  g.SetZoom(1.0f);  // pages of 30: a twentieth is 1
  EXPECT_EQ(g.GetLineStep(ScrollAxis::kHorizontal), 1);
  g.SetLogicalSize(150, 150);
  g.SetZoom(1.0f);  // pages of 15 would give no step
  EXPECT_EQ(g.GetScrollState(ScrollAxis::kHorizontal).range.page, 15);
  // 15 / 20 is 0 in whole numbers, and a step of 0 would leave the arrows dead, so 1 is the least.
  EXPECT_EQ(g.GetLineStep(ScrollAxis::kHorizontal), 1);
  EXPECT_EQ(g.GetLineStep(ScrollAxis::kVertical), 1);
}

TEST(ViewGeometry, SnappingTakesTheNearestMultipleHalfUp) {
  ViewGeometry g = SheetGeometry();
  struct Case {
    int32_t value;
    int32_t snapped;
  };
  // Halves go up for negative values too: -5 goes to 0 and -15 to -10, while -6 is past the half
  // and goes to -10. Division that cuts towards zero would get the negative rows wrong.
  const Case cases[] = {{15, 20}, {14, 10}, {-3, 0}, {-5, 0}, {-6, -10}, {-15, -10}, {0, 0}, {20, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.SnapSheetPoint(Point{c.value, c.value}), (Point{c.snapped, c.snapped})) << c.value;
  }
  // Takes a logical point and returns a sheet point: 71 - 56 = 15, which snaps to 20.
  EXPECT_EQ(g.SnapToGrid(Point{71, 56}), (Point{20, 0}));
  g.SetSnapStep(7);  // half of an odd step is taken whole: 3 rounds up
  // Half of 7 counts as 4: 3 + 4 reaches 7, while 2 + 4 = 6 stays at 0.
  EXPECT_EQ(g.SnapSheetPoint(Point{3, 2}), (Point{7, 0}));
  // The step is passed in, so the view's step of 7 plays no part. Each edge snaps on its own.
  EXPECT_EQ(ViewGeometry::SnapRectToGrid(Rect{14, 15, 24, 25}, 10), (Rect{10, 20, 20, 30}));
}

TEST(ViewGeometry, DeviceToSheetGivesTheSnappedAndTheRawPoint) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);  // device (0, 0) is logical (-344, -244)
  Point raw;
  // 415 - 344 - 56 = 15 and 307 - 244 - 56 = 7, the raw point, which snaps to (20, 10).
  EXPECT_EQ(g.DeviceToSheet(Point{415, 307}, &raw), (Point{20, 10}));
  EXPECT_EQ(raw, (Point{15, 7}));
  EXPECT_EQ(g.SheetToDevice(Point{15, 7}), (Point{415, 307}));
}

TEST(ViewGeometry, ClampsKeepPointsAndRectanglesOnTheSheet) {
  const ViewGeometry g = SheetGeometry();
  // The limits here are wider than the usable sheet: x may go down to -112, where
  // ClampPointToUsableSheet stops at 0.
  EXPECT_EQ(g.ClampToSheet(Point{-500, 30000}), (Point{-112, 20000}));
  EXPECT_EQ(g.ClampToSheet(Point{5, 6}), (Point{5, 6}));
  EXPECT_TRUE(g.IsInsideUsableSheet(Point{3888, 0}));
  EXPECT_FALSE(g.IsInsideUsableSheet(Point{3889, 0}));
  EXPECT_EQ(g.ClampPointToUsableSheet(Point{-1, 20000}), (Point{0, 19888}));
  struct Case {
    Rect in;
    Rect out;
  };
  // At the right and bottom the size is kept: the 30 x 20 rectangle ends at (3888, 19888), so it
  // starts at 3858 and 19868.
  const Case cases[] = {
      {{-10, -5, 30, 40}, {0, 0, 30, 40}},                       // the size is not kept at the left and top
      {{3870, 19880, 3900, 19900}, {3858, 19868, 3888, 19888}},  // moved back whole
      {{10, 10, 20, 20}, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(g.ClampRectToUsableSheet(c.in), c.out);
}

TEST(ViewGeometry, VisibleSheetRectangle) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);  // logical -344..456 x -244..356
  // In logical units, cut at the drawing's edge: the part from -344 to 0 lies outside it.
  EXPECT_EQ(g.GetVisibleSheetRect(false), (Rect{0, 0, 456, 356}));
  EXPECT_EQ(g.GetVisibleSheetRect(true), (Rect{56, 56, 400, 300}));
}

TEST(ViewGeometry, ZoneNames) {
  struct Case {
    int32_t index;
    const char* label;
  };
  // Labels have two letters at most, so they repeat after AZ: 52 gives AA again, as 26 does. A
  // negative index gives a question mark.
  const Case cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {39, "AN"}, {51, "AZ"}, {52, "AA"}, {-1, "?"}};
  for (const Case& c : cases) EXPECT_EQ(ViewGeometry::GetZoneColumnLabel(c.index), c.label) << c.index;
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  // The point is in sheet units: 1000 + 56 = 1056 lies in the eleventh column of 100 units, K, and
  // 250 + 56 = 306 in the fourth row.
  EXPECT_EQ(g.GetZoneReference(Point{1000, 250}), "K4");
  EXPECT_EQ(g.GetZoneReference(Point{-56, -56}), "A1");
  // One unit left of the drawing, at logical -1. The case after it is at logical 20000, the first
  // row past the end.
  EXPECT_EQ(g.GetZoneReference(Point{-57, 10}), "--");
  EXPECT_EQ(g.GetZoneReference(Point{10, 20000 - 56}), "--");
}

TEST(ViewGeometry, AutoScrollMovesTwoUnitsTowardsANearEdge) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  struct Case {
    Point device;
    Point moved;
  };
  const Case cases[] = {
      {{790, 300}, {2, 0}}, {{900, 300}, {2, 0}}, {{5, 300}, {-2, 0}},  {{400, 590}, {0, 2}},
      {{5, 5}, {-2, -2}},   {{400, 300}, {0, 0}}, {{779, 300}, {0, 0}},
  };
  for (const Case& c : cases) {
    // A copy for each case, so that all start from the same position and the moves don't add up.
    ViewGeometry moved = g;
    const Point before = moved.GetScrollPositions(false);
    const bool scrolled = moved.AutoScroll(c.device);
    const Point after = moved.GetScrollPositions(false);
    EXPECT_EQ((Point{after.x - before.x, after.y - before.y}), c.moved) << c.device.x << "," << c.device.y;
    EXPECT_EQ(scrolled, !(c.moved == Point{})) << c.device.x << "," << c.device.y;
    // Unlike thumb tracking, an automatic scroll moves the stored position at once.
    EXPECT_EQ(moved.GetScrollState(ScrollAxis::kHorizontal).position, after.x);
  }
  ViewGeometry fit = SheetGeometry();
  fit.FitToWindow();
  EXPECT_FALSE(fit.AutoScroll(Point{799, 599}));
  ViewGeometry small(400, 300);
  small.SetClientSize(800, 600);
  small.SetZoom(1.0f);
  EXPECT_FALSE(small.AutoScroll(Point{799, 599}));
}

TEST(ViewGeometry, ScrollingToAPositionRepaintsTheUncoveredStrip) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);  // horizontal position -344
  // Ten units at zoom 1 uncover ten pixels at the right. Going back uncovers the left, where the
  // strip is one pixel wider; no move gives no rectangle.
  EXPECT_EQ(g.ScrollTo(ScrollAxis::kHorizontal, -334), (Rect{790, 0, 800, 600}));
  EXPECT_EQ(g.ScrollTo(ScrollAxis::kHorizontal, -344), (Rect{0, 0, 11, 600}));
  EXPECT_EQ(g.ScrollTo(ScrollAxis::kHorizontal, -344), std::nullopt);
  // The target is held at 20000 - 300 = 19700, a move of 19944 pixels. The strip isn't cut to the
  // client, so its top is far above it.
  EXPECT_EQ(g.ScrollTo(ScrollAxis::kVertical, 100000), (Rect{0, 600 - (19700 + 244), 800, 600}));
  EXPECT_EQ(g.GetScrollState(ScrollAxis::kVertical).position, 19700);
}

TEST(ViewGeometry, ScrollToOriginShowsTheDrawingsCorner) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  g.ScrollToOrigin();
  // The position is four units before the drawing, which leaves a margin of four pixels at zoom 1.
  EXPECT_EQ(g.GetWindowBar(ScrollAxis::kHorizontal).position, -4);
  EXPECT_EQ(g.LogicalToDevice(Point{0, 0}), (Point{4, 4}));
}

TEST(ViewGeometry, TracesGoToTheSinkOnlyWhenOneIsSet) {
  ViewGeometry g = SheetGeometry();
  g.SetZoom(1.0f);
  std::vector<std::string> lines;
  g.SetTrace([&lines](std::string_view line) { lines.emplace_back(line); });
  // The same zoom again still recalculates the ranges, so it produces lines. They are compared
  // letter for letter, line end included, so the wording of the traces is part of what is checked.
  g.SetZoom(1.0f);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Area logica contenibile dalla view (-344,-244)-(456,356)=[800,600] Totale=(4000,20000)\n");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "BarH Min=-400,Max=4000,Page=400\n"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$$$ BAR: BarV -300 21700 2000 -244\n"), lines.end());
}

}  // namespace
