/*
 * Shows a column's choices in a list over the cell and reports the one picked. The constructor has
 * the grid fill the list, sizes it from the number of entries and selects the one matching the
 * cell's text. Ending keys only move the focus to the grid; the loss of the focus then runs
 * EndChoice, which a mouse release calls directly. EndChoice sends two reports and closes the
 * list.
 */
#include "qzstudio/controls/grid/qt/CInPlaceList.h"

#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

namespace {

constexpr int kEdgeWidth = 2;

bool IsPageOrArrowKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
  }
}

bool IsEndingKey(int key) {
  return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
         key == Qt::Key_Enter;
}

}  // namespace

CInPlaceList::CInPlaceList(CGridCtrl* grid, const GridEditorRequest& request)
    : QListWidget(grid->viewport()), InPlaceEditorLink(grid, IDC_INPLACE_LIST, request) {
  setFrameShape(QFrame::Box);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  // The entries must be in before the placing below, which counts them.
  grid->FillListItems(request.col, *this);
  // Downward from the cell's top unless all entries would pass the grid's bottom.
  const platform::Rect cell = request.rect;
  const int32_t height = cell.Height();
  const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int32_t entries = count();
  // All entries count here, not just the rows shown. With rows 20 high, a bar of 16, a cell from
  // 180 to 200 and 10 entries, 200 + 200 + 16 = 416 passes a viewport 400 high, so the list opens
  // upward, from 180 - 4 * 20 = 100 to 200 + 20 - 2 = 218.
  const bool upward = cell.bottom + entries * height + barHeight > grid->viewport()->height();
  const int32_t shown = std::min(entries, kVisibleRows);
  platform::Rect rect = cell;
  if (upward) {
    rect.top = cell.top - (shown - 1) * height;
    rect.bottom = cell.bottom + height - kEdgeWidth;
  } else {
    rect.bottom = cell.bottom + shown * height + barHeight;
  }
  Place(*this, rect);
  for (int i = 0; i < entries; ++i) item(i)->setSizeHint(QSize(0, height));
  const QString initial = platform::ToQString(request.text);
  // Without a match nothing stays selected, and EndChoice falls back to the cell's text. The first
  // match in list order wins; an empty cell text matches the first non-empty entry.
  setCurrentRow(-1);
  for (int i = 0; i < entries; ++i) {
    if (item(i)->text().startsWith(initial, Qt::CaseInsensitive)) {
      setCurrentRow(i);
      break;
    }
  }
  setFocus();
}

int CInPlaceList::AddStringWithData(const std::string& text, intptr_t data) {
  // Constructed with the list as parent, the item is appended to it and owned by it.
  auto* entry = new QListWidgetItem(platform::ToQString(text), this);
  entry->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  return 1;
}

intptr_t CInPlaceList::GetItemData(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry != nullptr ? static_cast<intptr_t>(entry->data(Qt::UserRole).toLongLong()) : 0;
}

bool CInPlaceList::event(QEvent* event) {
  // Tab ends the choice on its release instead of moving the focus on.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      event->accept();
      return true;
    }
  }
  return QListWidget::event(event);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  // Without Ctrl, arrow and page keys go on to the list and move the selection.
  if (event->key() == Qt::Key_Escape || (ctrl && IsPageOrArrowKey(event->key()))) {
    FocusGrid();
    return;
  }
  QListWidget::keyPressEvent(event);
  event->accept();  // keys stay with the list: none reaches the grid
}

void CInPlaceList::keyReleaseEvent(QKeyEvent* event) {
  if (IsEndingKey(event->key())) {
    FocusGrid();
    return;
  }
  QListWidget::keyReleaseEvent(event);
}

void CInPlaceList::mouseReleaseEvent(QMouseEvent* event) {
  // The base class finishes with the click first, because EndChoice reads the selection and closes
  // the list.
  QListWidget::mouseReleaseEvent(event);
  EndChoice();
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  EndChoice();
}

void CInPlaceList::EndChoice() {
  // A click and the loss of the focus can both arrive for one choice; BeginEnding decides whether
  // this call reports.
  if (!BeginEnding()) return;
  const QList<QListWidgetItem*> selected = selectedItems();
  std::string text = GetInitialText();
  intptr_t data = 0;
  if (!selected.isEmpty()) {
    text = platform::FromQString(selected.front()->text());
    data = GetItemData(row(selected.front()));
  }
  Report(GridEditorRecord::Kind::kEndEdit, text, data);
  Report(GridEditorRecord::Kind::kCellChanged, text, data);
  Close(*this);
}
