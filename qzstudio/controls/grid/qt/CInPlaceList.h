// The grid's drop-down choice (editor type 2): a list over the cell, filled by the
// grid's FillListItems, opening downward or, when it would pass the bottom of the
// grid, upward; at most five rows show. The entry that begins with the cell's text
// (ignoring case) starts selected. Escape, Tab, Enter, Ctrl with an arrow or page
// key, a click or the loss of the focus ends the choice: the grid gets the selected
// entry's text and data (the cell's text and 0 without one), then the notice that
// the cell changed.
#pragma once

#include <QListWidget>
#include <string>

#include "qzstudio/controls/grid/qt/InPlaceEditorLink.h"

class CInPlaceList : public QListWidget, public InPlaceEditorLink {
 public:
  static constexpr int32_t kVisibleRows = 5;

  CInPlaceList(CGridCtrl* grid, const GridEditorRequest& request);

  // Adds an entry with its data; 1.
  int AddStringWithData(const std::string& text, intptr_t data);
  // The data of an entry (0 outside the list).
  intptr_t GetItemData(int index) const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void EndChoice();
};
