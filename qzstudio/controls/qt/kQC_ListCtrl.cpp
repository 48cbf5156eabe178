/*
 * Implements a flat list on QTreeWidget, where each top-level item is a row and the row's value,
 * image number and state image are kept as item data in column 0. The row methods look the item up
 * by index and mostly do nothing when there is none. Mouse handlers classify the point with
 * HitTest, store the row and click point, and then call the notify window, so that its handler can
 * already read them. The base class handles the event afterwards, unless a branch returns first.
 */
#include "qzstudio/controls/qt/kQC_ListCtrl.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/TextCodec.h"
#include "platform/qt/QtColor.h"

namespace {

enum Role : int { kDataRole = Qt::UserRole + 1, kImageRole, kStateImageRole };
constexpr int kUnchecked = 1;
constexpr int kChecked = 2;

QString ToQString(const char* text) { return QString::fromStdString(Cp1252ToUtf8(text != nullptr ? text : "")); }

// Packs the row into the low 16 bits and the column into the next 16: row 3, column 2 gives
// 0x00020003. Row -1 with column 0 gives 0xFFFF, the value the mouse handlers also send for a
// click on no row.
intptr_t RowParam(int row, int column = 0) { return static_cast<intptr_t>((row & 0xFFFF) | ((column & 0xFFFF) << 16)); }

// Paints the cells whose colours the list supplies, without the selection highlight.
class CellColorDelegate : public QStyledItemDelegate {
 public:
  explicit CellColorDelegate(kQC_ListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    platform::Color background = 0;
    platform::Color text = 0;
    if (list_->IsCustomDrawDisabled() || !list_->isEnabled() ||
        list_->GetCellColors(index.row(), index.column(), &background, &text) != 1) {
      return QStyledItemDelegate::paint(painter, option, index);
    }
    QStyleOptionViewItem coloured(option);
    // With the selected state left on, the style would paint its highlight over the colours
    // supplied for the cell.
    coloured.state &= ~QStyle::State_Selected;
    painter->fillRect(option.rect, platform::ToQColor(background));
    coloured.palette.setColor(QPalette::Text, platform::ToQColor(text));
    coloured.backgroundBrush = QBrush(platform::ToQColor(background));
    QStyledItemDelegate::paint(painter, coloured, index);
  }

 private:
  kQC_ListCtrl* list_;
};

}  // namespace

kQC_ListCtrl::kQC_ListCtrl(QWidget* parent, int id) : QTreeWidget(parent), id_(id) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The view does not take ownership of a delegate; the list is its parent and so deletes it.
  setItemDelegate(new CellColorDelegate(this));
}

void kQC_ListCtrl::DisableCustomDraw(bool disabled) {
  customDrawDisabled_ = disabled;
  viewport()->update();
}

// The old selection goes first, so a row that does not exist, such as -1, leaves nothing selected.
// The mouse handler relies on this for clicks on empty space. The current item is not moved here;
// SelectAndFocusRow does that.
void kQC_ListCtrl::SelectRow(int row) {
  clearSelection();
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return;
  item->setSelected(true);
  scrollToItem(item);
}

void kQC_ListCtrl::SelectAndFocusRow(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  // Checked before SelectRow, which would clear the selection: here a missing row keeps it.
  if (item == nullptr) return;
  SelectRow(row);
  setCurrentItem(item);
}

int kQC_ListCtrl::GetSelectedRow() const {
  for (int row = 0; row < topLevelItemCount(); ++row) {
    if (topLevelItem(row)->isSelected()) return row;
  }
  return -1;
}

// A row without a stored value also reads as 0, so `ok` is what tells a missing row from a value
// of 0.
int32_t kQC_ListCtrl::GetRowData(int row, int* ok) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (ok != nullptr) *ok = item != nullptr ? 1 : 0;
  return item != nullptr ? item->data(0, kDataRole).toInt() : 0;
}

void kQC_ListCtrl::SetRowData(int row, int32_t data) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setData(0, kDataRole, data);
}

void kQC_ListCtrl::SetImageList(std::vector<QPixmap> images) {
  images_ = std::move(images);
  if (!images_.empty()) setIconSize(images_.front().size());
  // Image numbers stay with the rows, so numbers set before the images arrived, or under an
  // earlier list, are looked up again in the new one.
  for (int row = 0; row < topLevelItemCount(); ++row) ShowRowImage(topLevelItem(row));
}

void kQC_ListCtrl::ShowRowImage(QTreeWidgetItem* item) const {
  if (images_.empty()) return;
  const int image = item->data(0, kImageRole).toInt();
  // A number outside the list clears the icon. A row that was never given a number reads as 0 and
  // gets the first image.
  item->setIcon(0, image >= 0 && image < static_cast<int>(images_.size()) ? QIcon(images_[image]) : QIcon());
}

void kQC_ListCtrl::SetRowImage(int row, int image) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return;
  item->setData(0, kImageRole, image);
  ShowRowImage(item);
}

int kQC_ListCtrl::GetRowImage(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->data(0, kImageRole).toInt() : 0;
}

void kQC_ListCtrl::SetRowStateImage(int row, int index) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return;
  // Callers count state images from 0 and the stored number counts from 1: index 0 becomes 1 and
  // clears the mark, index 1 becomes 2 and ticks it. Another index, such as 4, is stored as 5 and
  // leaves the check mark alone.
  const int stateImage = index + 1;
  item->setData(0, kStateImageRole, stateImage);
  if (stateImage == kUnchecked || stateImage == kChecked) {
    item->setCheckState(0, stateImage == kChecked ? Qt::Checked : Qt::Unchecked);
  }
}

int kQC_ListCtrl::GetRowStateImage(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return -1;
  // A check mark goes before the stored number, because the user can toggle the mark without the
  // number changing. A row with neither gives 0 - 1 = -1, the same answer as a missing row.
  if (item->data(0, Qt::CheckStateRole).isValid())
    return (item->checkState(0) == Qt::Checked ? kChecked : kUnchecked) - 1;
  return item->data(0, kStateImageRole).toInt() - 1;
}

int kQC_ListCtrl::SetRowCheck(int row, bool on) {
  SetRowStateImage(row, (on ? kChecked : kUnchecked) - 1);
  return 1;
}

int kQC_ListCtrl::FindRowByData(int32_t data) const {
  for (int row = 0; row < topLevelItemCount(); ++row) {
    if (GetRowData(row) == data) return row;
  }
  return -1;
}

// Takes the first match in row order, so the rows should ascend by value for the answer to be the
// nearest one. With 10, 20 and 30, a search for 15 gives row 1 and a search for 40 gives the last
// row, 2.
int kQC_ListCtrl::FindRowByDataAtLeast(int32_t data) const {
  for (int row = 0; row < topLevelItemCount(); ++row) {
    if (GetRowData(row) >= data) return row;
  }
  return topLevelItemCount() - 1;
}

int kQC_ListCtrl::FindRowByText(int column, const char* text) const {
  const std::string wanted = text != nullptr ? text : "";
  for (int row = 0; row < topLevelItemCount(); ++row) {
    // Both sides are in the 8-bit code page here, and the comparison is exact, including case. A
    // null text finds the first empty cell.
    if (GetCellText(row, column) == wanted) return row;
  }
  return -1;
}

void kQC_ListCtrl::SetCellText(int row, int column, const char* text, int32_t data) {
  // On an existing row just the text changes; `data` is ignored, and SetRowData is the way to
  // change the value.
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setText(column, ToQString(text));
    return;
  }
  // A new row starts with column 0, so that cell must be set before the row's others. With 3 rows,
  // index 3 appends and index 4 does nothing.
  if (column != 0 || row < 0 || row > topLevelItemCount()) return;
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(text));
  item->setData(0, kDataRole, data);
  insertTopLevelItem(row, item);
}

std::string kQC_ListCtrl::GetCellText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? Utf8ToCp1252(item->text(column).toStdString()) : std::string();
}

void kQC_ListCtrl::DeleteRowAndSelectNext(int row) {
  delete takeTopLevelItem(row);
  // The row that moved up into the gap is selected. After deleting row 4 of 5 rows, min(4, 3)
  // selects the new last row; after deleting the only row, min(0, -1) gives -1 and nothing is
  // selected.
  SelectRow(std::min(row, topLevelItemCount() - 1));
}

void kQC_ListCtrl::DeleteAllColumns() { setColumnCount(0); }

void kQC_ListCtrl::ResetAll() {
  DeleteAllColumns();
  clear();
  DeleteAllColumns();
}

void kQC_ListCtrl::DeleteAllRowsAndColumns() {
  clear();
  DeleteAllColumns();
}

void kQC_ListCtrl::SimulateClick(const QPoint& at) {
  const QPointF local(at);
  const QPointF global(viewport()->mapToGlobal(at));
  // The leading release ends a press that may still be held. Each event is delivered
  // synchronously, so the notifications of the click have been sent when this returns.
  for (const QEvent::Type type : {QEvent::MouseButtonRelease, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // A mouse event reports the buttons held after it, so the left button counts as held for the
    // press alone.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &event);
  }
}

kQC_ListCtrl::Hit kQC_ListCtrl::HitTest(const QPoint& at, int* row, int* column) const {
  const QModelIndex index = indexAt(at);
  *row = index.isValid() ? index.row() : -1;
  *column = index.isValid() ? index.column() : 0;
  if (!index.isValid()) return Hit::kNone;
  const QRect cell = visualRect(index);
  const QTreeWidgetItem* item = topLevelItem(index.row());
  const int marks = item->data(index.column(), Qt::CheckStateRole).isValid() ? cell.height() + 4 : 0;
  const int icon = item->icon(index.column()).isNull() ? 0 : iconSize().width() + 4;
  const int label = fontMetrics().horizontalAdvance(item->text(index.column())) + 8;
  // The label ends where check mark, icon and text end, each with some padding. In a cell at x 0
  // and 20 high, with a mark, a 16-pixel icon and a 50-pixel text, that is 24 + 20 + 58 = 102: x
  // 101 hits the label and x 102 lies beside it.
  return at.x() < cell.left() + marks + icon + label ? Hit::kLabel : Hit::kBeside;
}

intptr_t kQC_ListCtrl::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Without a notify window the answer is 0, which differs from kListClickHandled, so the list's
  // own handling goes on.
  return notify_ != nullptr ? notify_->Send(message, wParam, lParam) : 0;
}

void kQC_ListCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  int row = -1;
  int column = 0;
  const Hit hit = HitTest(at, &row, &column);
  // Right clicks do not reach the base class. One beside the label changes nothing and sends
  // nothing.
  if (event->button() == Qt::RightButton) {
    if (hit == Hit::kNone) {
      clickPoint_ = at;
      selectedRow_ = -1;
      SelectRow(-1);
      Send(USERMSG_LIST_RCLICK_EMPTY, 0, 0xFFFF);
    } else if (hit == Hit::kLabel) {
      selectedRow_ = row;
      SelectRow(row);
      if (notify_ != nullptr) clickPoint_ = at;
      Send(USERMSG_LIST_RCLICK, 0, RowParam(row));
    }
    return;
  }
  if (event->button() != Qt::LeftButton || hit == Hit::kBeside) return QTreeWidget::mousePressEvent(event);
  if (hit == Hit::kNone) {
    selectedRow_ = -1;
    SelectRow(-1);
    Send(USERMSG_LIST_SELECT, 0, 0xFFFF);
    return QTreeWidget::mousePressEvent(event);
  }
  selectedRow_ = row;
  if (notify_ != nullptr) {
    clickPoint_ = at;
    SelectRow(row);
    // The row is selected before the call, so it stays selected even when the answer skips the
    // base handling. wParam is the notify id here, while double clicks and arrow keys send the
    // control id.
    if (Send(USERMSG_LIST_SELECT, static_cast<uintptr_t>(notifyId_), RowParam(row, column)) == kListClickHandled) {
      return;
    }
  }
  QTreeWidget::mousePressEvent(event);
}

void kQC_ListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  int row = -1;
  int column = 0;
  const Hit hit = HitTest(event->position().toPoint(), &row, &column);
  if (event->button() == Qt::LeftButton && hit == Hit::kNone) lastDoubleClicked_ = -1;
  if (event->button() == Qt::LeftButton && hit == Hit::kLabel) {
    lastDoubleClicked_ = row;
    // The row sent is the selected one, not the one hit, and becomes 0xFFFF when nothing is
    // selected. A double click beside the label sends nothing and keeps the last double-clicked
    // row.
    Send(USERMSG_LIST_DBLCLK, static_cast<uintptr_t>(id_), RowParam(GetSelectedRow()));
  }
  QTreeWidget::mouseDoubleClickEvent(event);
}

void kQC_ListCtrl::keyPressEvent(QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  if (arrow && keyboardNotify_) {
    // Read before the base class moves the selection, so the stored row and the message name the
    // row the key starts from: Down on row 3 posts 3.
    selectedRow_ = GetSelectedRow();
    if (selectedRow_ >= 0 && notify_ != nullptr) {
      notify_->Post(USERMSG_LIST_SELECT, static_cast<uintptr_t>(id_), RowParam(selectedRow_));
    }
  }
  QTreeWidget::keyPressEvent(event);
}
