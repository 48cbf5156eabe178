// The IDE's editable grid: a scroll area whose viewport shows the grid's cells. The
// model, the geometry and the painting are the grid's own (GridGeometry,
// GridPainter); this widget gives them a window: the client area is the viewport,
// the scroll bars show the grid's scroll settings, painting goes through the
// drawing surface, the wheel posts scroll requests, the system colours follow the
// application palette, and printing goes to the printer the print set-up gives.
//
// Mouse, keyboard and in-place editing build on this class (they use the focus cell,
// the selection, HitTestCell, EnsureVisible, OnVScroll and OnHScroll, and
// TakeKeyboardFocus, which they extend to close an editor).
#pragma once

#include <QAbstractScrollArea>
#include <string>

#include "qzstudio/controls/grid/GridGeometry.h"

namespace platform {
class PrintTarget;
}

class CGridCtrl : public QAbstractScrollArea, public GridGeometry {
 public:
  explicit CGridCtrl(QWidget* parent = nullptr, int32_t rows = 0, int32_t columns = 0, int32_t fixedRows = 0,
                     int32_t fixedColumns = 0);
  ~CGridCtrl() override;

  // Places the grid in `parent` over `rect` with a control identifier, every row and
  // column at the default size and no column editors; true.
  bool Create(const QRect& rect, QWidget* parent, int id);
  int GetControlId() const { return id_; }

  // The grid font (copied into every cell; the default sizes follow it).
  void SetFont(const platform::Font& font) { SetGridFont(font); }

  // The cells as comma-separated text.
  bool Save(const std::string& path) const;
  bool Load(const std::string& path);

  // Prints the grid where the print set-up says (nothing when cancelled).
  void Print();
  // Prints every page on the target: the header with the program's name and the
  // caption of the nearest window above that has one. False, with no document
  // started, when there are no non-fixed rows; false, the job dropped, when a page
  // fails.
  bool PrintTo(platform::PrintTarget& target);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The grid scrolls itself (OnVScroll, OnHScroll); the bars only report requests.
  void scrollContentsBy(int /*dx*/, int /*dy*/) override {}

  bool HasWindow() const override { return true; }
  void InvalidateGrid() override;
  void InvalidateRect(const platform::Rect& rect) override;
  void ScrollClient(int32_t dx, int32_t dy, const platform::Rect& area) override;
  void ScrollBarsChanged() override;
  void TakeKeyboardFocus() override;
  bool WithDeviceContext(const std::function<void(platform::DeviceContext&)>& use) override;

 private:
  void OnBarAction(GridScrollBar bar, int action);
  std::string NearestCaption() const;

  int id_ = 0;
};
