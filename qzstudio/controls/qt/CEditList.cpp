/*
 * Edits the cells of a list in place. A double click leads to EditCell, which scrolls the cell
 * into view and lays a text field or a combo box over it. The editor reports back through EndEdit,
 * which writes the cell, closes the edit in the model and posts the resulting record to the window
 * to be notified. Editors dispose of themselves, and their ended_ flag keeps the several ways of
 * ending from reporting twice.
 */
#include "qzstudio/controls/qt/CEditList.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/CEditExFilter.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

namespace {

// The focus leaves for good (not to a popup of the editor itself).
bool LeavesForGood(const QFocusEvent& event) { return event.reason() != Qt::PopupFocusReason; }

}  // namespace

// The viewport is the parent so that cell rectangles can be used as the editor's geometry
// unchanged.
CEditItem::CEditItem(CEditList* list, int row, int column, const QString& text)
    : QLineEdit(list->viewport()), list_(list), row_(row), column_(column) {
  setMaxLength(static_cast<int>(EditListRecord::kMaxText));
  setFont(list->font());
  QPalette colors = palette();
  colors.setColor(QPalette::Text, platform::ToQColor(ide::CEditExFilter::kTextColor));
  colors.setColor(QPalette::Base, platform::ToQColor(ide::CEditExFilter::kBackgroundColor));
  setPalette(colors);
  setText(text);
  const Qt::Alignment alignment = Qt::Alignment(list->headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
  // Follows the column's header; an alignment other than right or centre, including none set,
  // becomes left.
  setAlignment(alignment == Qt::AlignRight || alignment == Qt::AlignHCenter ? alignment : Qt::AlignLeft);
}

void CEditItem::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) cancelled_ = true;
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Moving the focus is what ends the edit: focusOutEvent runs inside this call and does the
    // reporting, so cancelled_ has to be set before it.
    list_->setFocus(Qt::OtherFocusReason);
    return;
  }
  QLineEdit::keyPressEvent(event);
  // Measured after the base class has handled the key, so the text includes the new character.
  // Only the right edge moves.
  const int textWidth = fontMetrics().horizontalAdvance(text());
  const int right = EditListModel::GrownRight(x(), x() + width(), textWidth, list_->viewport()->width());
  if (right != x() + width()) resize(right - x(), height());
}

void CEditItem::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (ended_ || !LeavesForGood(*event)) return;
  // Set before anything else, since hiding the field below can bring another focus event.
  ended_ = true;
  std::optional<std::string> ended;
  // After Escape the optional stays empty, which tells EndEdit to leave the cell as it was.
  if (!cancelled_) ended = platform::FromQString(text());
  list_->EndEdit(EditListModel::kTextEditorId, row_, column_, ended, 0);
  hide();
  // Deletion waits for the event loop because this object's own event handler is still running.
  deleteLater();
}

CComboItem::CComboItem(CEditList* list, int row, int column, const EditListChoiceTable& choices)
    : ide::kQC_ComboBox(list->viewport(), EditListModel::kChoiceEditorId),
      list_(list),
      row_(row),
      column_(column),
      choices_(choices) {
  setFont(list->font());
  setMaxVisibleItems(EditListModel::kDropDownCellHeights);
  for (std::size_t index = 0; index < choices_.texts.size(); ++index) {
    // The key travels as the entry's data, and End reads it back from there.
    AddItem(choices_.texts[index].c_str(), static_cast<uint32_t>(choices_.KeyAt(index)));
  }
  setCurrentIndex(choices_.IndexOfKey(choices_.currentKey));
  // The highlighted entry is the selected one, as the keys move it.
  connect(this, &QComboBox::highlighted, this, [this](int index) { setCurrentIndex(index); });
  // While the drop-down is open the keys go to its view, so Escape has to be caught there.
  view()->installEventFilter(this);
}

// Reached from the keys, from a closing drop-down and from a loss of focus. The flag goes up first
// because the focus change and the hiding below can lead back here.
void CComboItem::End() {
  if (ended_) return;
  ended_ = true;
  const int selected = currentIndex();
  // With no entry selected the index is -1, and the editor goes away without reporting to the
  // list.
  if (selected >= 0) {
    std::optional<std::string> ended;
    if (!cancelled_) ended = platform::FromQString(itemText(selected));
    // The selected key is passed even after a cancel; only the text is left out.
    list_->EndEdit(EditListModel::kChoiceEditorId, row_, column_, ended, itemData(selected).toInt());
  }
  list_->setFocus(Qt::OtherFocusReason);
  hide();
  deleteLater();
}

bool CComboItem::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride ahead of the KeyPress for the same key, so whichever arrives first
  // cancels.
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Must precede hidePopup, which goes straight on to End, where the flag is read.
    cancelled_ = true;
    hidePopup();
    return true;
  }
  return ide::kQC_ComboBox::eventFilter(watched, event);
}

// Closing the drop-down ends the choice.
void CComboItem::hidePopup() {
  QComboBox::hidePopup();
  End();
}

void CComboItem::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) cancelled_ = true;
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) return End();
  ide::kQC_ComboBox::keyPressEvent(event);
}

// The focus going to the drop-down, or away with the window while it is open,
// does not end the choice.
void CComboItem::focusOutEvent(QFocusEvent* event) {
  ide::kQC_ComboBox::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || view()->isVisible()) return;
  End();
}

CEditList::CEditList(QWidget* parent, int id) : kQC_ListCtrl(parent, id) {
  // Keeps Qt's own item editor from opening on the double click that opens ours.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    // An item shows a check box only once it has a check state, so new rows are given one here.
    for (int row = first; row <= last; ++row) topLevelItem(row)->setCheckState(0, Qt::Unchecked);
  });
}

int CEditList::AddColumnChoice(int column, const char* text, int32_t key) {
  return model_.AddColumnChoice(column, text != nullptr ? text : "", key);
}

int CEditList::SetItemChoice(int row, int column, int32_t key) {
  const std::string text = model_.SetItemChoice(column, key);
  // For a row that does not exist only the model's choice changes, and the answer is still 1.
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, platform::ToQString(text));
  return 1;
}

std::optional<QRect> CEditList::PlaceEditor(int row, int column, bool choice) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return std::nullopt;
  // Scrolling comes first, because the item's rectangle depends on the scroll position.
  scrollToItem(item);
  QRect cell = visualItemRect(item);
  if (!cell.intersects(viewport()->rect())) return std::nullopt;
  // Narrows the row's rectangle to the column, left edge first: a row from 0 to 399 with a section
  // at 100, 80 wide, becomes 100 to 179. In the other order, setLeft would shrink the finished
  // width to -20.
  cell.setLeft(header()->sectionViewportPosition(column));
  cell.setWidth(header()->sectionSize(column));
  const EditListModel::Placement placement =
      EditListModel::PlaceEditor(RectOf(cell), header()->sectionSize(column), viewport()->width(), choice);
  if (placement.scroll != 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + placement.scroll);
  return ToQRect(placement.rect);
}

void CEditList::EditCell(int row, int column) {
  // Without a test function every column gets a text field; with one, only the answer 1 gives a
  // combo box.
  const bool choice = choiceTest_ && choiceTest_(column) == 1;
  const std::optional<QRect> rect = PlaceEditor(row, column, choice);
  if (!rect.has_value()) return;
  // Recorded only once a place is found, so the model does not hold an edit cell without an
  // editor.
  model_.SetEditCell(row, column);
  const QString cellText = topLevelItem(row)->text(column);
  if (!choice) {
    auto* edit = new CEditItem(this, row, column, cellText);
    edit->setGeometry(*rect);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    // setText leaves the cursor at the end, so it is moved to the start.
    edit->setCursorPosition(0);
    editor_ = edit;
    return;
  }
  const EditListChoiceTable* table = model_.Table(column);
  // A column without a table gets an empty box, which ends without a report.
  auto* combo = new CComboItem(this, row, column, table != nullptr ? *table : EditListChoiceTable{});
  // The closed box covers the cell; the list below it is 30 cell heights tall.
  combo->setGeometry(rect->left(), rect->top(), rect->width(), visualItemRect(topLevelItem(row)).height());
  // The placed rectangle spans the box and its list: 620 high over a row of 20 leaves the list
  // 600.
  combo->view()->setMinimumHeight(rect->height() - combo->height());
  combo->show();
  combo->setFocus(Qt::OtherFocusReason);
  editor_ = combo;
  // Dropped down once the click that opened it is over, on the entry the cell's text begins.
  const int startsWith = table != nullptr ? table->IndexStartingWith(platform::FromQString(cellText)) : -1;
  // Since combo is the context object, Qt drops the queued call if the box is destroyed first, and
  // the captured pointer is not used.
  QMetaObject::invokeMethod(
      combo,
      [combo, startsWith] {
        combo->showPopup();
        // With no matching entry, the one selected in the constructor stays.
        if (startsWith >= 0) combo->setCurrentIndex(startsWith);
      },
      Qt::QueuedConnection);
}

void CEditList::EndEdit(int editorId, int row, int column, const std::optional<std::string>& text, int32_t key) {
  if (row != -1 && text.has_value()) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, platform::ToQString(*text));
  }
  // Runs for a cancelled edit too, so that the model's edit is closed either way.
  const std::optional<EditListRecord> record = model_.EndEdit(editorId, text, key);
  if (!record.has_value() || endEditNotify_ == nullptr) return;
  // postEvent takes ownership of the event and returns at once, so the receiver runs after the
  // editor has finished ending.
  QCoreApplication::postEvent(endEditNotify_, new EditListEndEditEvent(USERMSG_EDITLIST_ENDEDIT, 0, *record));
}

void CEditList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Taking the focus makes an editor that holds it end its edit before a new one opens.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  kQC_ListCtrl::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) EditCell(index.row(), index.column());
}

void CEditList::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Delete) return kQC_ListCtrl::keyPressEvent(event);
  const QModelIndex current = currentIndex();
  // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
  if (current.isValid()) delete takeTopLevelItem(current.row());
}
