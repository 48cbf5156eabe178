/*
 * Checks how the print preview places pages and maps them to the window. LayoutSlots arranges the
 * pages in printer dots and returns their total size, which ComputePreviewMapping turns into a
 * window and viewport mapping. That mapping either fits the total into the client area or, with
 * fit view off, shows it at real size times the zoom. Real size needs the dots per millimetre of
 * screen and printer, so ComputeDeviceFactors has to run first. The scroll ranges then come from
 * the total and its mapping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qzstudio/report/PageMetrics.h"
#include "qzstudio/report/PreviewGeometry.h"
#include "testsupport/ParamName.h"

using platform::Mapping;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

PageMetrics PortraitMetrics() {
  PageMetrics m;
  m.SetDeviceGeometry(Size{2480, 3507}, Size{2351, 3249}, Size{199, 275});
  return m;
}

struct SlotCase {
  int pages;
  bool portrait;
  Size total;
  std::vector<Point> origins;
};

class PreviewSlots : public testing::TestWithParam<SlotCase> {};

TEST_P(PreviewSlots, LaidOutRowByRowOneHundredDotsApart) {
  const SlotCase& c = GetParam();
  const PageMetrics metrics = c.portrait ? PortraitMetrics() : PageMetrics{};
  // A slot is sized by the whole sheet of paper, not by its printable area.
  const Size page = metrics.GetPhysicalSize();
  PreviewGeometry preview;
  ASSERT_EQ(preview.SetPagesPerView(c.pages), 1);
  EXPECT_EQ(preview.LayoutSlots(metrics), c.total);
  for (int k = 0; k < PreviewGeometry::kMaxSlots; ++k) {
    // Slots beyond the pages shown must be empty, so that no page is drawn in them.
    if (k >= static_cast<int>(c.origins.size())) {
      EXPECT_EQ(preview.GetSlot(k), Rect{}) << "slot " << k;
      continue;
    }
    const Point o = c.origins[static_cast<std::size_t>(k)];
    // Each slot is 10 dots larger than the paper both ways. With the gap of 100, a landscape
    // column starts every 3507 + 10 + 100 = 3617 dots and a row every 2480 + 10 + 100 = 2590.
    EXPECT_EQ(preview.GetSlot(k), (Rect{o.x, o.y, o.x + page.cx + 10, o.y + page.cy + 10})) << "slot " << k;
  }
}

// The total has no gap after the last slot: four columns are 4 * 3617 - 100 = 14368 dots and four
// rows 4 * 2590 - 100 = 10260. Two pages go one above the other in landscape but side by side in
// portrait.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewSlots,
    testing::Values(
        SlotCase{1, false, {3517, 2490}, {{0, 0}}}, SlotCase{2, false, {3517, 5080}, {{0, 0}, {0, 2590}}},
        SlotCase{2, true, {5080, 3517}, {{0, 0}, {2590, 0}}},
        SlotCase{4, false, {7134, 5080}, {{0, 0}, {3617, 0}, {0, 2590}, {3617, 2590}}},
        SlotCase{8,
                 false,
                 {14368, 5080},
                 {{0, 0}, {3617, 0}, {7234, 0}, {10851, 0}, {0, 2590}, {3617, 2590}, {7234, 2590}, {10851, 2590}}},
        SlotCase{16,
                 false,
                 {14368, 10260},
                 {{0, 0},
                  {3617, 0},
                  {7234, 0},
                  {10851, 0},
                  {0, 2590},
                  {3617, 2590},
                  {7234, 2590},
                  {10851, 2590},
                  {0, 5180},
                  {3617, 5180},
                  {7234, 5180},
                  {10851, 5180},
                  {0, 7770},
                  {3617, 7770},
                  {7234, 7770},
                  {10851, 7770}}}),
    [](const testing::TestParamInfo<SlotCase>& info) {
      // The orientation keeps the two cases with two pages from getting the same name, which gtest
      // refuses.
      return "Pages" + std::to_string(info.param.pages) + (info.param.portrait ? "Portrait" : "Landscape");
    });

TEST(PreviewGeometry, PagesPerViewWithoutALayoutAreRefused) {
  PreviewGeometry preview;
  ASSERT_EQ(preview.SetPagesPerView(4), 1);
  // The refused counts leave the last accepted one, 4, in force.
  for (int pages : {0, 3, 6, 32, -1}) EXPECT_EQ(preview.SetPagesPerView(pages), 0) << pages;
  EXPECT_EQ(preview.GetPagesPerView(), 4);
}

// A screen of 96 pixels an inch and the default printer, 800 x 600 pixels of client.
PreviewGeometry ZoomedPreview(float zoom, Point scroll = {}) {
  PreviewGeometry preview;
  preview.SetPagesPerView(1);
  preview.SetClientSize(Size{800, 600});
  // Gives 1080 / 286 = 3.7762 screen dots and 2351 / 199 = 11.8141 printer dots a millimetre, both
  // from the vertical axis; the horizontal one would give 3.7795 and 11.8145.
  preview.ComputeDeviceFactors(Size{1920, 1080}, Size{508, 286}, PageMetrics{});
  // Fitting is the default, so it has to be turned off before the zoom and the scroll position
  // count.
  preview.SetFitView(0);
  preview.SetZoom(zoom);
  preview.SetScrollPositions(scroll);
  return preview;
}

TEST(PreviewGeometry, FitMappingKeepsFortyPixelsAndCentres) {
  PreviewGeometry preview;
  preview.SetPagesPerView(1);
  preview.SetClientSize(Size{800, 600});
  const Size total = preview.LayoutSlots(PageMetrics{});
  // No device factors were computed: fitting needs just the client size and the total.
  const Mapping m = preview.ComputePreviewMapping(total);
  EXPECT_EQ(m.windowExtent, total);
  EXPECT_EQ(m.windowOrigin, Point{});
  // The width limits: 760 of 800 pixels, and the height follows the page's aspect.
  EXPECT_NEAR(m.viewportExtent.cx, 760, 1);
  // The scale is the smaller of 760 / 3517 = 0.216 and 560 / 2490 = 0.225, so the height is 2490 *
  // 0.216 = 538 pixels, and half of the remaining 62 goes above it.
  EXPECT_NEAR(m.viewportExtent.cy, 538, 1);
  EXPECT_NEAR(m.viewportOrigin.x, 20, 1);
  EXPECT_NEAR(m.viewportOrigin.y, 31, 1);
  const std::array<ScrollRange, 2> none{};
  EXPECT_EQ(preview.ComputeScrollRanges(total, m), none);
}

TEST(PreviewGeometry, ZoomMappingShowsTheRealSizeCentredAndScrolls) {
  PreviewGeometry preview = ZoomedPreview(1.0f);
  EXPECT_NEAR(preview.GetScreenDotsPerMm(), 3.7762f, 1e-4);
  EXPECT_NEAR(preview.GetPrinterDotsPerMm(), 11.8141f, 1e-4);
  const Size total = preview.LayoutSlots(PageMetrics{});
  const Mapping m = preview.ComputePreviewMapping(total);
  EXPECT_EQ(m.windowExtent, total);
  // 3517 * 3.7762 / 11.8141 = 1124.2 and 2490 * 3.7762 / 11.8141 = 795.9, both truncated.
  EXPECT_EQ(m.viewportExtent, (Size{1124, 795}));
  EXPECT_EQ(m.viewportOrigin, (Point{400 - 562, 300 - 397}));
  // Symmetric ranges around the centred view.
  const std::array<ScrollRange, 2> ranges = preview.ComputeScrollRanges(total, m);
  // Half of what does not fit lies on each side: (1124 - 800) / 2 = 162 and (795 - 600) / 2 = 97
  // after truncation. Position 0 is the centred view.
  EXPECT_EQ(ranges[0], (ScrollRange{-162, 162}));
  EXPECT_EQ(ranges[1], (ScrollRange{-97, 97}));

  // A scroll position shifts the pages by as many pixels the other way.
  PreviewGeometry scrolled = ZoomedPreview(1.0f, Point{30, -20});
  const Mapping s = scrolled.ComputePreviewMapping(scrolled.LayoutSlots(PageMetrics{}));
  EXPECT_EQ(s.viewportOrigin, (Point{400 - 562 - 30, 300 - 397 + 20}));

  // Doubling the zoom halves the window extent: twice the pixels a dot.
  PreviewGeometry doubled = ZoomedPreview(2.0f);
  const Mapping d = doubled.ComputePreviewMapping(total);
  EXPECT_EQ(d.windowExtent, (Size{1758, 1245}));
  // At zoom 2 the pages cover about 2248 by 1590 pixels, and half of that is taken from the centre
  // of the window.
  EXPECT_EQ(d.viewportOrigin, (Point{400 - 1124, 300 - 795}));
}

TEST(PreviewGeometry, PagesThatFitTheWindowHaveNoScrollRange) {
  PreviewGeometry preview = ZoomedPreview(1.0f);
  // The mapping uses the client size current when it is computed, so it may change after the zoom
  // is set. The 1124 by 795 pixels now fit both ways.
  preview.SetClientSize(Size{1600, 1200});
  const Size total = preview.LayoutSlots(PageMetrics{});
  const std::array<ScrollRange, 2> none{};
  EXPECT_EQ(preview.ComputeScrollRanges(total, preview.ComputePreviewMapping(total)), none);
}

TEST(PreviewGeometry, ZoomWithoutDeviceFactorsMapsNothing) {
  PreviewGeometry preview;
  preview.SetPagesPerView(1);
  preview.SetClientSize(Size{800, 600});
  preview.SetFitView(0);
  // An empty mapping is the answer when the factors are missing, so a caller in zoom mode must be
  // ready for it.
  EXPECT_EQ(preview.ComputePreviewMapping(preview.LayoutSlots(PageMetrics{})), Mapping{});
}

TEST(PreviewGeometry, ThumbDrags) {
  // From 5 to 2: the content moves down 3 pixels and a 4-pixel strip at the top is repainted.
  EXPECT_EQ(PreviewGeometry::ThumbDrag(5, 2, 600), (ThumbScroll{3, 0, 4}));
  // From 2 to 5: up 3 pixels, the 3 pixels at the bottom.
  EXPECT_EQ(PreviewGeometry::ThumbDrag(2, 5, 600), (ThumbScroll{-3, 597, 3}));
  // Without movement the same sums as for moving up give a strip of no height at the bottom edge,
  // 600 - 0 = 600.
  EXPECT_EQ(PreviewGeometry::ThumbDrag(4, 4, 600), (ThumbScroll{0, 600, 0}));
}

}  // namespace
