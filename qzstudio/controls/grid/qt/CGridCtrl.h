// The IDE's editable grid: a scroll area whose viewport shows the grid's cells. The
// model, the geometry and the painting are the grid's own (GridGeometry,
// GridPainter); this widget gives them a window: the client area is the viewport,
// the scroll bars show the grid's scroll settings, painting goes through the
// drawing surface, the wheel posts scroll requests, the system colours follow the
// application palette, and printing goes to the printer the print set-up gives.
//
// The mouse, the keys and the clipboard work as GridInteraction says; the widget
// gives it the owner window (notifications are sent to it as WM_NOTIFY records,
// messages posted through its message sink), the in-place editors over the
// viewport, the cursors, the auto-scroll timer, the sizing band and the title tip.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "qzstudio/controls/grid/GridInteraction.h"
#include "qzstudio/core/UserMessages.h"

namespace platform {
class PrintTarget;
}
class CInPlaceList;
class CTitleTip;

// The record of a notification: lParam of the WM_NOTIFY message sent to the owner
// (wParam the grid's control identifier), valid while the message is handled.
struct NM_GRIDVIEW {
  intptr_t hwndFrom = 0;  // the grid
  int32_t idFrom = 0;     // the grid's control identifier
  int32_t code = 0;       // LVN_*, GRIDN_*
  int32_t iRow = 0;
  int32_t iColumn = 0;
};

class CGridCtrl : public QAbstractScrollArea, public GridInteraction {
 public:
  explicit CGridCtrl(QWidget* parent = nullptr, int32_t rows = 0, int32_t columns = 0, int32_t fixedRows = 0,
                     int32_t fixedColumns = 0);
  ~CGridCtrl() override;

  // Places the grid in `parent` over `rect` with a control identifier, every row and
  // column at the default size and no column editors; true.
  bool Create(const QRect& rect, QWidget* parent, int id);

  // The window that gets the notifications and posted messages: the one set, else
  // the parent.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  QWidget* GetOwner() const;

  // Fills the list editor of a column with its choices (AddStringWithData); the grid
  // has none.
  virtual void FillListItems(int32_t /*col*/, CInPlaceList& /*list*/) {}
  CTitleTip& TitleTip() { return *titleTip_; }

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
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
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
  void NotifyOwner(int32_t code, CCellID cell) override;
  void PostToOwner(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t WindowHandle() const override { return reinterpret_cast<intptr_t>(this); }
  void OpenEditor(const GridEditorRequest& request) override;
  void SetGridCursor(GridCursor cursor) override;
  void SetMouseCapture(bool on) override { captured_ = on; }
  bool HasMouseCapture() const override { return captured_; }
  void SetAutoScrollTimer(bool on) override;
  platform::Point GetCursorClientPos() const override;
  void InvertBand(const platform::Rect& band) override;
  void ShowTitleTip(const platform::Rect& textRect, const std::string& text, const platform::Rect& cellRect,
                    const platform::Font& font) override;
  void SetWaitCursor(bool on) override;

 private:
  void OnBarAction(GridScrollBar bar, int action);
  std::string NearestCaption() const;

  QPointer<QWidget> owner_;
  QBasicTimer autoScrollTimer_;
  bool captured_ = false;
  std::optional<QRect> band_;
  std::unique_ptr<CTitleTip> titleTip_;
};
