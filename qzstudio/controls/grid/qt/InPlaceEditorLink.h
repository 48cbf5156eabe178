// What every in-place editor of the grid shares: the cell it edits, the grid it
// reports to and the ending flag that makes it report once. An editor is a child of
// the grid's viewport that lives from the grid's edit call to its end: it sends its
// record (GridEditorRecord) straight to the grid, hides and is deleted once the
// event loop comes back. An editor whose grid is going away reports nothing.
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>

#include "qzstudio/controls/grid/GridInteraction.h"

class CGridCtrl;
class QWidget;

class InPlaceEditorLink {
 public:
  InPlaceEditorLink(CGridCtrl* grid, int32_t id, const GridEditorRequest& request);
  virtual ~InPlaceEditorLink();
  InPlaceEditorLink(const InPlaceEditorLink&) = delete;
  InPlaceEditorLink& operator=(const InPlaceEditorLink&) = delete;

  // The grid is going away: nothing more is reported.
  void Abandon() { ending_ = true; }
  int32_t GetRow() const { return row_; }
  int32_t GetColumn() const { return col_; }
  const std::string& GetInitialText() const { return initial_; }

 protected:
  // Places the editor over the cell in the grid's font, shown.
  void Place(QWidget& editor, const platform::Rect& rect) const;
  // Starts the end of the edit: false when it has started already.
  bool BeginEnding();
  bool IsEnding() const { return ending_; }
  // Sends a record with this editor's identifier and cell to the grid, if it is still there.
  void Report(GridEditorRecord::Kind kind, const std::string& text, intptr_t lParam);
  // Hands the keyboard focus back to the grid (which ends the edit).
  void FocusGrid();
  CGridCtrl* Grid() const;
  // Hides the editor and deletes it when the event loop comes back.
  static void Close(QWidget& editor);

 private:
  QPointer<QWidget> grid_;
  int32_t id_;
  int32_t row_;
  int32_t col_;
  std::string initial_;
  bool ending_ = false;
};
