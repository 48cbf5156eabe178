// The IDE's list control: a report-form list (a QTreeWidget without branches) with
// whole-row operations (selection, a 32-bit value per row, images, check marks
// from the state images 1 and 2, finding), optional cell colours, and click and
// keyboard notifications to a notify window: "sent" ones are synchronous calls of
// the window (an answer of 1000 to a row click skips the list's own click
// handling), posted ones go through its queue.
#pragma once

#include <QPixmap>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "platform/DeviceContext.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"

// The answer to a row click that skips the list's own click handling.
inline constexpr intptr_t kListClickHandled = 1000;

class kQC_ListCtrl : public QTreeWidget {
 public:
  kQC_ListCtrl(QWidget* parent, int id);

  void SetNotifyWindow(MessageWindow* window) { notify_ = window; }
  MessageWindow* GetNotifyWindow() const { return notify_; }
  void SetNotifyId(int id) { notifyId_ = id; }
  int GetNotifyId() const { return notifyId_; }
  void SetKeyboardNotify(bool on) { keyboardNotify_ = on; }
  bool GetKeyboardNotify() const { return keyboardNotify_; }
  void DisableCustomDraw(bool disabled);
  bool IsCustomDrawDisabled() const { return customDrawDisabled_; }
  int GetLastDoubleClickedRow() const { return lastDoubleClicked_; }
  int GetStoredSelectedRow() const { return selectedRow_; }
  QPoint GetClickPoint() const { return clickPoint_; }

  // Colours of a cell (0x00BBGGRR): 1 to use them, anything else for the defaults.
  virtual int GetCellColors(int /*row*/, int /*column*/, platform::Color* /*background*/, platform::Color* /*text*/) {
    return 0;
  }

  void SelectRow(int row);
  void SelectAndFocusRow(int row);
  int GetSelectedRow() const;
  int32_t GetRowData(int row, int* ok = nullptr) const;
  void SetRowData(int row, int32_t data);
  // The small images that rows show left of their first cell (none: rows keep
  // their image numbers without showing them).
  void SetImageList(std::vector<QPixmap> images);
  void SetRowImage(int row, int image);
  // SetRowImage; the third value is not used.
  void SetItemImage(int row, int image, int /*unused*/) { SetRowImage(row, image); }
  int GetRowImage(int row) const;
  // State images: 1 clear, 2 ticked (shown as check marks).
  void SetRowStateImage(int row, int index);
  int GetRowStateImage(int row) const;
  int GetRowStateImageIndex(int row) const { return GetRowStateImage(row); }
  int SetRowCheck(int row, bool on);
  int FindRowByData(int32_t data) const;
  // First row whose value is at least `data`, else the last row; -1 when empty.
  int FindRowByDataAtLeast(int32_t data) const;
  int FindRowByText(int column, const char* text) const;
  // Sets the cell of an existing row (or of any column but 0); otherwise inserts a
  // row at `row` with the text and the value.
  void SetCellText(int row, int column, const char* text, int32_t data);
  std::string GetCellText(int row, int column) const;
  void DeleteRowAndSelectNext(int row);
  int GetRowCount() const { return topLevelItemCount(); }
  int GetColumnCount() const { return columnCount(); }
  void DeleteAllColumns();
  // Deletes all columns, all rows, then all columns again.
  void ResetAll();
  void DeleteAllRowsAndColumns();
  // Sends the list itself a left button up, down and up at a viewport position.
  void SimulateClick(const QPoint& at);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Hit { kNone, kLabel, kBeside };
  // The row under a point and whether its icon, check mark or text is hit.
  Hit HitTest(const QPoint& at, int* row, int* column) const;
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam);

  void ShowRowImage(QTreeWidgetItem* item) const;

  int id_;
  std::vector<QPixmap> images_;
  MessageWindow* notify_ = nullptr;
  int notifyId_ = 0;
  bool keyboardNotify_ = false;
  bool customDrawDisabled_ = true;
  int lastDoubleClicked_ = -1;
  int selectedRow_ = -1;
  QPoint clickPoint_;
};
