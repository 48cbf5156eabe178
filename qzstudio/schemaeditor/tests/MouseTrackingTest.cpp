/*
 * Feeds device points through a ViewGeometry into MouseTracking and checks the snapped, raw and
 * anchored positions that come out. Zoom 1 and an origin at (400, 300) make a sheet point simply
 * the device point less the origin. Idle tracking is timed with a manual clock, so no test waits.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "qzstudio/schemaeditor/MouseTracking.h"

using platform::Point;

namespace {

// Zoom 1 with the sheet origin at device (400, 300).
ViewGeometry Geometry() {
  ViewGeometry g(4000, 20000);
  g.SetClientSize(800, 600);
  g.SetZoom(1.0f);
  return g;
}

TEST(MouseTracking, APressAnchorsAndMovesCountFromIt) {
  ViewGeometry g = Geometry();
  MouseTracking mouse;
  // Update returns the unsnapped sheet point, 413 - 400 = 13 and 306 - 300 = 6; Current is that
  // point snapped to tens, hence (10, 10).
  EXPECT_EQ(mouse.Update(g, Point{413, 306}, true), (Point{13, 6}));
  EXPECT_EQ(mouse.Current(), (Point{10, 10}));
  EXPECT_EQ(mouse.Anchor(), (Point{10, 10}));
  EXPECT_EQ(mouse.MarkDelta(), (Point{0, 0}));
  mouse.Update(g, Point{431, 306}, false);
  EXPECT_EQ(mouse.Current(), (Point{30, 10}));
  EXPECT_EQ(mouse.Previous(), (Point{10, 10}));
  EXPECT_EQ(mouse.MarkDelta(), (Point{20, 0}));
  mouse.Update(g, Point{452, 306}, false);
  EXPECT_EQ(mouse.DragOffset(), (Point{20, 0}));  // the previous point less the anchor
  // Adds the unsnapped press point (13, 6) to the unsnapped current one (52, 6).
  EXPECT_EQ(mouse.UnsnappedSum(), (Point{13 + 52, 6 + 6}));
  EXPECT_EQ(mouse.PreviousRaw(), (Point{431, 306}));
  const MouseDragInfo info = mouse.GetDragInfo();
  EXPECT_EQ(info.x, 50);
  EXPECT_EQ(info.previousX, 30);
  EXPECT_EQ(info.dragOffsetX, 20);
  EXPECT_EQ(info.rawX, 452);
}

TEST(MouseTracking, SavedMarks) {
  ViewGeometry g = Geometry();
  MouseTracking mouse;
  mouse.Update(g, Point{400, 300}, false);
  mouse.SaveMark(0);
  mouse.SaveMark(256 + 3);                  // taken modulo 256
  mouse.Update(g, Point{403, 300}, false);  // snaps to the same point
  EXPECT_FALSE(mouse.MarkChanged(0));
  // 406 is 6 from the origin and snaps to 10, whereas 403 above still snapped to 0.
  mouse.Update(g, Point{406, 300}, false);
  EXPECT_TRUE(mouse.MarkChanged(0));
  EXPECT_TRUE(mouse.MarkChanged(3));
  EXPECT_FALSE(mouse.MarkChanged(4));  // no such slot
}

TEST(MouseTracking, MovesWithoutAButtonRestartTheIdleTracking) {
  ViewGeometry g = Geometry();
  platform::ManualSteadyClock clock;
  MouseTracking mouse(clock);
  const auto start = clock.Now();
  mouse.Idle().state = 2;
  clock.Advance(std::chrono::seconds(3));
  // Only a move with the last argument false resets the state and restarts `since` at the clock's
  // present time.
  mouse.Track(g, Point{400, 300}, true);  // a press keeps it
  EXPECT_EQ(mouse.Idle().state, 2);
  EXPECT_EQ(mouse.Idle().since, start);
  mouse.Track(g, Point{410, 300}, false);
  EXPECT_EQ(mouse.Idle().state, 0);
  EXPECT_TRUE(mouse.Idle().active);
  EXPECT_EQ(mouse.Idle().since, start + std::chrono::seconds(3));
}

}  // namespace
