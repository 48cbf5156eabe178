/*
 * Holds the cell, identifier and starting text of an edit and carries its result to the grid. The
 * grid is held by a guarded pointer, so Report and FocusGrid do nothing once it is destroyed.
 * BeginEnding lets only its first caller through.
 */
#include "qzstudio/controls/grid/qt/InPlaceEditorLink.h"

#include "platform/qt/QtFont.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

InPlaceEditorLink::InPlaceEditorLink(CGridCtrl* grid, int32_t id, const GridEditorRequest& request)
    : grid_(grid), id_(id), row_(request.row), col_(request.col), initial_(request.text) {}

InPlaceEditorLink::~InPlaceEditorLink() = default;

CGridCtrl* InPlaceEditorLink::Grid() const { return static_cast<CGridCtrl*>(grid_.data()); }

void InPlaceEditorLink::Place(QWidget& editor, const platform::Rect& rect) const {
  editor.setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  if (CGridCtrl* grid = Grid()) editor.setFont(platform::ToQFont(grid->GetGridFont()));
  editor.show();
}

bool InPlaceEditorLink::BeginEnding() {
  if (ending_) return false;
  ending_ = true;
  return true;
}

void InPlaceEditorLink::Report(GridEditorRecord::Kind kind, const std::string& text, intptr_t lParam) {
  if (CGridCtrl* grid = Grid()) grid->OnEditorNotify(GridEditorRecord{kind, id_, row_, col_, text, lParam});
}

void InPlaceEditorLink::FocusGrid() {
  if (CGridCtrl* grid = Grid()) grid->setFocus();
}

void InPlaceEditorLink::Close(QWidget& editor) {
  editor.hide();
  // Deletion is deferred because the editor may still be inside one of its own event handlers.
  editor.deleteLater();
}
