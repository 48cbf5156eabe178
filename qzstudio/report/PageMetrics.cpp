/*
 * Turns a printer's sheet and printable sizes, the margins in millimetres and the number of cells
 * into page rectangles measured in printer dots. SetMode, SetArrangement, SetDeviceGeometry and
 * SetMargins store their input and then run Recompute, which derives the whole layout again from
 * the stored values. The getters only read what the last Recompute left behind. Input is checked
 * in the setters, so Recompute divides without checks of its own.
 */
#include "qzstudio/report/PageMetrics.h"

#include "qzstudio/report/PrintTrace.h"

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

struct Grid {
  int columns;
  int rows;
};

// Columns x rows of an arrangement on a landscape sheet; a portrait (or square)
// sheet exchanges them.
bool GridOf(int arrangement, bool landscape, Grid* grid) {
  // Only the landscape shape is stored. Six cells are 3 x 2 on a landscape sheet and 2 x 3 on a
  // portrait one. For a count outside the table the result is false and *grid stays as it was.
  static constexpr struct {
    int cells;
    Grid landscape;
  } kGrids[] = {{1, {1, 1}}, {2, {2, 1}}, {4, {2, 2}}, {6, {3, 2}}, {8, {4, 2}}};
  for (const auto& g : kGrids) {
    if (g.cells != arrangement) continue;
    *grid = landscape ? g.landscape : Grid{g.landscape.rows, g.landscape.columns};
    return true;
  }
  return false;
}

}  // namespace

// No layout is computed here: factors, margins in dots and cells stay zero until one of the
// recomputing setters has run.
PageMetrics::PageMetrics() = default;

void PageMetrics::SetMode(int mode) {
  mode_ = mode;
  Recompute();
}

int PageMetrics::SetArrangement(int cells) {
  Grid grid{};
  // Only the count is being tested, so the orientation passed makes no difference. Refusing a bad
  // count here keeps arrangement_ a table entry, which Recompute relies on.
  if (!GridOf(cells, true, &grid)) return 0;
  arrangement_ = cells;
  Recompute();
  return 1;
}

int PageMetrics::SetDeviceGeometry(Size physical, Size printable, Size printableMm) {
  // All three sizes are tested before one is stored, so a refused call leaves the old geometry
  // whole. Positive millimetres also keep the divisions in Recompute away from zero.
  for (const Size& s : {physical, printable, printableMm}) {
    if (s.cx <= 0 || s.cy <= 0) return 0;
  }
  physical_ = physical;
  printable_ = printable;
  printableMm_ = printableMm;
  Recompute();
  return 1;
}

void PageMetrics::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  marginLeftMm_ = left;
  marginTopMm_ = top;
  marginRightMm_ = right;
  marginBottomMm_ = bottom;
  Recompute();
}

void PageMetrics::SetBorders(Point leftTop, Point rightBottom) {
  borderLeftTop_ = leftTop;
  borderRightBottom_ = rightBottom;
}

void PageMetrics::GetBorders(Point* leftTop, Point* rightBottom) const {
  *leftTop = borderLeftTop_;
  *rightBottom = borderRightBottom_;
}

Size PageMetrics::GetBorderSize() const {
  return Size{borderLeftTop_.x + borderRightBottom_.x, borderLeftTop_.y + borderRightBottom_.y};
}

Rect PageMetrics::GetCell(int index) const {
  // Indexes from the current cell count up to 7 are accepted too and give the empty rectangles
  // that Recompute filled in.
  return index >= 0 && index < kMaxCells ? cells_[static_cast<std::size_t>(index)] : Rect{};
}

Rect PageMetrics::GetDrawingArea(int index) const {
  return index >= 0 && index < kMaxCells ? drawingAreas_[static_cast<std::size_t>(index)] : Rect{};
}

std::array<int32_t, 4> PageMetrics::GetBandSizes() const {
  return {TruncToDots(bandDots_[0]), TruncToDots(bandDots_[1]), TruncToDots(bandDots_[2]), TruncToDots(bandDots_[3])};
}

// With the default sheet the unprintable size is 258 x 129 dots, so the result is (129, 64, -129,
// -64); the half dot of 64.5 is dropped.
Rect PageMetrics::GetHalfUnprintable() const {
  const int32_t x = TruncToDots(unprintableX_ / 2);
  const int32_t y = TruncToDots(unprintableY_ / 2);
  return Rect{x, y, -x, -y};
}

// The caller must pass a non-zero `dots`. With 3249 dots spanning 275 mm, a scale of 1181 gives
// about 99.96 mm.
float PageMetrics::SizeInMm(float scale, int32_t dots, int32_t mm) {
  return static_cast<float>(mm) / static_cast<float>(dots) * scale;
}

void PageMetrics::Recompute() {
  // Cleared first because a smaller arrangement writes fewer entries; going from 8 cells to 2
  // would otherwise leave six old rectangles readable.
  cells_.fill(Rect{});
  drawingAreas_.fill(Rect{});
  dotsPerMmX_ = static_cast<float>(printable_.cx) / static_cast<float>(printableMm_.cx);
  dotsPerMmY_ = static_cast<float>(printable_.cy) / static_cast<float>(printableMm_.cy);
  unprintableX_ = static_cast<float>(physical_.cx - printable_.cx);
  unprintableY_ = static_cast<float>(physical_.cy - printable_.cy);
  // Margins count from the sheet's edge but the origin is the printable corner, so half the
  // unprintable size comes off. On the default sheet 25 mm is 295.4 dots, less 129, giving 166.4.
  // A margin of 0 gives -129, a cell edge outside the printable area.
  leftMarginDots_ = static_cast<float>(marginLeftMm_) * dotsPerMmX_ - unprintableX_ / 2;
  topMarginDots_ = static_cast<float>(marginTopMm_) * dotsPerMmY_ - unprintableY_ / 2;
  rightMarginDots_ = static_cast<float>(marginRightMm_) * dotsPerMmX_ - unprintableX_ / 2;
  bottomMarginDots_ = static_cast<float>(marginBottomMm_) * dotsPerMmY_ - unprintableY_ / 2;
  // Only the bottom band gets a size; the other three entries stay 0 mm and so 0 dots.
  bandMm_[3] = kHeaderBandMm;
  bandDots_ = {bandMm_[0] * dotsPerMmX_, bandMm_[1] * dotsPerMmY_, bandMm_[2] * dotsPerMmX_, bandMm_[3] * dotsPerMmY_};

  Grid grid{};
  // The result can be ignored because arrangement_ starts at 1 and SetArrangement lets in only
  // counts from the table, so the grid never has zero columns or rows.
  GridOf(arrangement_, physical_.cx > physical_.cy, &grid);
  const float cellWidth = (static_cast<float>(printable_.cx) - (leftMarginDots_ + rightMarginDots_)) / grid.columns;
  const float cellHeight = (static_cast<float>(printable_.cy) - (topMarginDots_ + bottomMarginDots_)) / grid.rows;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const float left = leftMarginDots_ + static_cast<float>(column) * cellWidth;
      const float top = topMarginDots_ + static_cast<float>(row) * cellHeight;
      // Cells are numbered row by row: in a 3 x 2 grid the second row starts at index 3.
      const auto k = static_cast<std::size_t>(row * grid.columns + column);
      // Edges stay in floating point until this step, so fractions do not add up across columns.
      // Two cells on the default landscape sheet without margins are 1753.5 dots wide and run from
      // -129 to 1624 and from 1624 to 3378.
      cells_[k] =
          Rect{TruncToDots(left), TruncToDots(top), TruncToDots(left + cellWidth), TruncToDots(top + cellHeight)};
      drawingAreas_[k] = cells_[k];
      // Taken from the untruncated bottom, so that only one truncation occurs. One cell on the
      // default sheet without margins ends at 2415.5; less the band of 236.3 dots, that gives
      // 2179.
      drawingAreas_[k].bottom = TruncToDots(top + cellHeight - bandDots_[3]);
    }
  }
  TraceSummary();
}

// Relies on the factors and margins in dots that Recompute has just set, so it has to be called
// after them.
void PageMetrics::TraceSummary() const {
  if (!IsPrintTraceEnabled()) return;
  const float usableX = static_cast<float>(printable_.cx) - (leftMarginDots_ + rightMarginDots_);
  const float usableY = static_cast<float>(printable_.cy) - (topMarginDots_ + bottomMarginDots_);
  PrintTrace("----- Riassunto layout -----\n");
  PrintTrace("La stampante ha un'area utile di %d,%d unita' equival. a %d,%d mm\n", printable_.cx, printable_.cy,
             printableMm_.cx, printableMm_.cy);
  PrintTrace("I fattori sono : %f,%f\n", dotsPerMmX_, dotsPerMmY_);
  PrintTrace("Il foglio fisico ha %d,%d unita' equival. a %d,%d mm\n", physical_.cx, physical_.cy,
             TruncToDots(static_cast<float>(physical_.cx) / dotsPerMmX_),
             TruncToDots(static_cast<float>(physical_.cy) / dotsPerMmY_));
  PrintTrace("Sono stati definiti i seguenti margini (mm) L=%d,T=%d,R=%d,B=%d\n", marginLeftMm_, marginTopMm_,
             marginRightMm_, marginBottomMm_);
  // These are the full margins from the sheet's edge, without the unprintable half taken off, so
  // 25 mm shows as 295 here while leftMarginDots_ holds 166.4.
  PrintTrace("Che in unita' del dispositivo corrispondono a L=%d,T=%d,R=%d,B=%d\n",
             TruncToDots(static_cast<float>(marginLeftMm_) * dotsPerMmX_),
             TruncToDots(static_cast<float>(marginTopMm_) * dotsPerMmY_),
             TruncToDots(static_cast<float>(marginRightMm_) * dotsPerMmX_),
             TruncToDots(static_cast<float>(marginBottomMm_) * dotsPerMmY_));
  PrintTrace("L'area utile del foglio, comprensiva dei margini, risulta di %d,%d - %d,%d mm\n", TruncToDots(usableX),
             TruncToDots(usableY), TruncToDots(usableX / dotsPerMmX_), TruncToDots(usableY / dotsPerMmY_));
}
