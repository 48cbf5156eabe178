/*
 * Checks how a page is divided into cells, from the device's physical size, its printable size in
 * dots and in millimetres, and margins in millimetres. Margins count from the paper's edge, while
 * cells are measured from the printable area's origin, so the unprintable strip is subtracted on
 * the way. Each cell gives up 20 mm at its bottom for the header, and the rest is its drawing
 * area. The setters recompute the cells at once, and a refused value leaves the previous layout in
 * place. Edges are kept as fractions and truncated last, which explains most of the odd-looking
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/report/PageMetrics.h"
#include "qzstudio/report/PrintTrace.h"
#include "testsupport/ParamName.h"

using platform::Rect;
using platform::Size;

namespace {

// The default landscape page with its axes exchanged, which is why the portrait cells below are
// the landscape ones with x and y swapped.
const Size kPortraitPhysical{2480, 3507};
const Size kPortraitPrintable{2351, 3249};
const Size kPortraitMm{199, 275};

PageMetrics WithMargins(int32_t mm) {
  PageMetrics m;
  m.SetMargins(mm, mm, mm, mm);
  return m;
}

TEST(PageMetrics, DefaultsWithTwelveMillimetreMargins) {
  PageMetrics m = WithMargins(12);
  EXPECT_NEAR(m.GetDotsPerMmX(), 11.8145f, 1e-4);
  EXPECT_NEAR(m.GetDotsPerMmY(), 11.8141f, 1e-4);
  // 12 mm at 3249 / 275 dots per mm is 141.77 dots from the paper's edge; less the strip of (3507
  // - 3249) / 2 = 129 that leaves 12.77. Vertically the strip is 64.5, leaving 77.27.
  EXPECT_NEAR(m.GetLeftMarginDots(), 12.77f, 0.01);
  EXPECT_NEAR(m.GetTopMarginDots(), 77.27f, 0.01);
  EXPECT_EQ(m.GetCell(0), (Rect{12, 77, 3236, 2273}));
  // 20 mm are 236.28 dots, so the area ends at 2273.73 - 236.28 = 2037.45, truncated to 2037.
  EXPECT_EQ(m.GetDrawingArea(0), (Rect{12, 77, 3236, 2037}));
  EXPECT_EQ(m.GetCell(1), Rect{});
  // The strip of 64.5 is truncated towards zero on both sides. Right and bottom are negative, as
  // offsets inwards from those edges.
  EXPECT_EQ(m.GetHalfUnprintable(), (Rect{129, 64, -129, -64}));
  EXPECT_EQ(m.GetBandSizes()[3], 236);
}

struct ArrangementCase {
  int cells;
  bool portrait;
  std::vector<Rect> expected;  // the cells, row by row
};

class PageMetricsArrangement : public testing::TestWithParam<ArrangementCase> {};

TEST_P(PageMetricsArrangement, CellsRowByRow) {
  const ArrangementCase& c = GetParam();
  PageMetrics m = WithMargins(12);
  if (c.portrait) {
    // The margins were set before the geometry: they are held in millimetres and must be converted
    // again for the new axes.
    ASSERT_EQ(m.SetDeviceGeometry(kPortraitPhysical, kPortraitPrintable, kPortraitMm), 1);
  }
  ASSERT_EQ(m.SetArrangement(c.cells), 1);
  for (int k = 0; k < PageMetrics::kMaxCells; ++k) {
    // Cells beyond the arrangement must be empty rectangles, not leftovers of a larger one.
    const Rect expected = k < static_cast<int>(c.expected.size()) ? c.expected[static_cast<std::size_t>(k)] : Rect{};
    EXPECT_EQ(m.GetCell(k), expected) << "cell " << k;
    if (k < static_cast<int>(c.expected.size())) {
      // 20 mm of the vertical axis, give or take the truncation of both edges.
      const int32_t band = m.GetCell(k).bottom - m.GetDrawingArea(k).bottom;
      // Both edges are truncated separately. In the portrait page of six, the first row ends at
      // 1087.26 and its area at 850.97, giving 1087 - 850 = 237 although the band is 236.29.
      EXPECT_GE(band, 236) << "header band of cell " << k;
      EXPECT_LE(band, 237) << "header band of cell " << k;
    }
  }
}

// Widths are divided before truncation: three columns of 3223.46 / 3 = 1074.49 dots start at
// 12.77, 1087.26 and 2161.75, so neighbours share an edge and their integer widths may differ by
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, PageMetricsArrangement,
    testing::Values(
        // Landscape: side by side, then rows of columns.
        ArrangementCase{2, false, {{12, 77, 1624, 2273}, {1624, 77, 3236, 2273}}},
        ArrangementCase{
            4, false, {{12, 77, 1624, 1175}, {1624, 77, 3236, 1175}, {12, 1175, 1624, 2273}, {1624, 1175, 3236, 2273}}},
        ArrangementCase{6,
                        false,
                        {{12, 77, 1087, 1175},
                         {1087, 77, 2161, 1175},
                         {2161, 77, 3236, 1175},
                         {12, 1175, 1087, 2273},
                         {1087, 1175, 2161, 2273},
                         {2161, 1175, 3236, 2273}}},
        ArrangementCase{8,
                        false,
                        {{12, 77, 818, 1175},
                         {818, 77, 1624, 1175},
                         {1624, 77, 2430, 1175},
                         {2430, 77, 3236, 1175},
                         {12, 1175, 818, 2273},
                         {818, 1175, 1624, 2273},
                         {1624, 1175, 2430, 2273},
                         {2430, 1175, 3236, 2273}}},
        // Portrait: one above the other, then columns of rows.
        ArrangementCase{2, true, {{77, 12, 2273, 1624}, {77, 1624, 2273, 3236}}},
        ArrangementCase{6,
                        true,
                        {{77, 12, 1175, 1087},
                         {1175, 12, 2273, 1087},
                         {77, 1087, 1175, 2161},
                         {1175, 1087, 2273, 2161},
                         {77, 2161, 1175, 3236},
                         {1175, 2161, 2273, 3236}}}),
    [](const testing::TestParamInfo<ArrangementCase>& info) {
      // Test names must be unique and alphanumeric. Two and six cells occur in both orientations,
      // so the number alone would clash.
      return "Cells" + std::to_string(info.param.cells) + (info.param.portrait ? "Portrait" : "Landscape");
    });

TEST(PageMetrics, ArrangementsWithoutALayoutAreRefused) {
  PageMetrics m = WithMargins(12);
  ASSERT_EQ(m.SetArrangement(2), 1);
  // -1 and 0 are refused like the unsupported counts, and the layout for two cells must survive
  // each attempt.
  for (int cells : {0, 3, 5, 7, 9, 16, -1}) {
    EXPECT_EQ(m.SetArrangement(cells), 0) << cells;
    EXPECT_EQ(m.GetArrangement(), 2);
    EXPECT_EQ(m.GetCell(1), (Rect{1624, 77, 3236, 2273}));
  }
}

TEST(PageMetrics, MarginsInsideTheUnprintableStripGoNegative) {
  PageMetrics m = WithMargins(0);
  EXPECT_NEAR(m.GetLeftMarginDots(), -129.0f, 1e-3);
  // Truncation goes towards zero here too, so the top of -64.5 becomes -64 in the cell below, not
  // -65.
  EXPECT_NEAR(m.GetTopMarginDots(), -64.5f, 1e-3);
  // The cell starts left of and above the printable area's origin.
  EXPECT_EQ(m.GetCell(0), (Rect{-129, -64, 3378, 2415}));
}

TEST(PageMetrics, ACellUnderTwentyMillimetresLeavesTheDrawingAreaUpsideDown) {
  PageMetrics m;
  // 236 dots over 20 mm are 11.8 a millimetre. A 5 mm margin is 59 dots less a strip of 32, so the
  // cell is about 236 - 2 * 27 = 182 dots high, less than the band of 236 taken from it.
  ASSERT_EQ(m.SetDeviceGeometry(Size{3507, 300}, Size{3249, 236}, Size{275, 20}), 1);
  m.SetMargins(5, 5, 5, 5);
  const Rect cell = m.GetCell(0);
  const Rect area = m.GetDrawingArea(0);
  EXPECT_LT(cell.Height(), 236);
  EXPECT_LT(area.bottom, area.top);
  EXPECT_EQ(cell.bottom - area.bottom, 236);
}

TEST(PageMetrics, GeometryThatIsNotPositiveIsRefused) {
  PageMetrics m = WithMargins(12);
  // One bad component is enough to refuse the whole geometry. A width of 0 mm would otherwise be
  // the divisor of the dots per millimetre.
  EXPECT_EQ(m.SetDeviceGeometry(Size{3507, 2480}, Size{3249, 2351}, Size{0, 199}), 0);
  EXPECT_EQ(m.SetDeviceGeometry(Size{3507, -1}, Size{3249, 2351}, Size{275, 199}), 0);
  EXPECT_EQ(m.GetPrintableSizeMm(), (Size{275, 199}));
  EXPECT_EQ(m.GetCell(0), (Rect{12, 77, 3236, 2273}));
}

TEST(PageMetrics, SizeInMillimetres) {
  // Dots, then the axis in dots and in millimetres: 160 * 275 / 3249 = 13.54.
  EXPECT_NEAR(PageMetrics::SizeInMm(64 * 2.5f, 3249, 275), 13.54f, 0.01);
  EXPECT_NEAR(PageMetrics::SizeInMm(64 * 2.6f, 3249, 275), 14.08f, 0.01);
}

class TraceLines : public OutputReceiver {
 public:
  void AddMessage(char, const char*) override {}
  // Stores a copy of each line, so the comparison does not depend on how long the caller's text
  // lives.
  void AddTraceLine(char, const char* text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

TEST(PageMetrics, LayoutSummaryGoesToTheTraceOnlyWhenItIsOn) {
  TraceLines trace;
  SetOutputWnd(&trace);
  // Called for its side effect alone: SetMargins recomputes the layout, and with the trace off it
  // must say nothing.
  WithMargins(12);
  EXPECT_TRUE(trace.lines.empty());
  SetPrintTraceEnabled(true);
  WithMargins(12);
  SetPrintTraceEnabled(false);
  // The receiver is a local object, so it is detached before the test ends and its address goes
  // stale.
  SetOutputWnd(nullptr);
  // Exactly one summary, with the sizes truncated, not rounded: 3507 dots are 296.84 mm and appear
  // as 296, and a margin of 141.77 dots as 141.
  const std::vector<std::string> expected = {
      "----- Riassunto layout -----\n",
      "La stampante ha un'area utile di 3249,2351 unita' equival. a 275,199 mm\n",
      "I fattori sono : 11.814546,11.814071\n",
      "Il foglio fisico ha 3507,2480 unita' equival. a 296,209 mm\n",
      "Sono stati definiti i seguenti margini (mm) L=12,T=12,R=12,B=12\n",
      "Che in unita' del dispositivo corrispondono a L=141,T=141,R=141,B=141\n",
      "L'area utile del foglio, comprensiva dei margini, risulta di 3223,2196 - 272,185 mm\n",
  };
  EXPECT_EQ(trace.lines, expected);
}

}  // namespace
