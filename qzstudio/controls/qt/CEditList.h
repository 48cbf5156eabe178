// The editable list (EditListModel over the IDE's report list): a double click on a
// cell opens an in-place editor over it, a free-text edit (CEditItem, at most 64
// characters) or, for the columns the owner's test names, a drop-down of the
// column's choices (CComboItem). When the editor loses the focus the cell shows
// the new text and the owner's notify window gets USERMSG_EDITLIST_ENDEDIT (wParam
// 0, lParam the address of the EditListRecord the event carries). Escape leaves
// the cell alone; a cancelled text edit tells the owner nothing, a cancelled
// choice still reports the highlighted entry's key. Delete removes the current row
// from the list, without telling the owner. Every row carries a check box.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "qzstudio/controls/EditListModel.h"
#include "qzstudio/controls/qt/RecordMessageEvent.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"

class CEditList;

using EditListEndEditEvent = RecordMessageEvent<EditListRecord>;

// The free-text editor over a cell: cyan on black, growing to the right while its
// text no longer fits; deletes itself when it loses the focus.
class CEditItem : public QLineEdit {
 public:
  CEditItem(CEditList* list, int row, int column, const QString& text);
  bool IsCancelled() const { return cancelled_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CEditList* list_;
  int row_;
  int column_;
  bool cancelled_ = false;
  bool ended_ = false;
};

// The drop-down editor over a cell: the column's choices with their keys, the
// column's current key selected; ends when its drop-down closes or it loses the
// focus, and then deletes itself.
class CComboItem : public ide::kQC_ComboBox {
 public:
  CComboItem(CEditList* list, int row, int column, const EditListChoiceTable& choices);
  bool IsCancelled() const { return cancelled_; }
  void hidePopup() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Tells the list how the choice ended (once) and goes away.
  void End();

  CEditList* list_;
  int row_;
  int column_;
  EditListChoiceTable choices_;
  bool cancelled_ = false;
  bool ended_ = false;
};

class CEditList : public kQC_ListCtrl {
 public:
  // Answers 1 for a column edited by choice.
  using ChoiceColumnTest = std::function<int(int column)>;

  CEditList(QWidget* parent, int id);

  using kQC_ListCtrl::SetNotifyWindow;
  void SetNotifyWindow(QObject* window) { endEditNotify_ = window; }
  void SetChoiceColumnTest(ChoiceColumnTest test) { choiceTest_ = std::move(test); }
  // 1, or 0 for a column above 9. `text` in the system's 8-bit code page.
  int AddColumnChoice(int column, const char* text, int32_t key);
  // The column's current key becomes `key`; the cell shows that key's text (empty
  // when no entry has it); 1.
  int SetItemChoice(int row, int column, int32_t key);
  int GetSelectedItem() const { return GetSelectedRow(); }
  const EditListModel& Model() const { return model_; }

  // Opens the editor of the cell, as a double click on it does.
  void EditCell(int row, int column);
  // The editor that is open, or null.
  QWidget* Editor() const { return editor_; }

  // From the editors: an edit ended with `text` (none when cancelled) and `key`.
  void EndEdit(int editorId, int row, int column, const std::optional<std::string>& text, int32_t key);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The editor's rectangle over the cell in viewport coordinates; none when the row
  // cannot be shown.
  std::optional<QRect> PlaceEditor(int row, int column, bool choice);

  EditListModel model_;
  ChoiceColumnTest choiceTest_;
  QPointer<QObject> endEditNotify_;
  QPointer<QWidget> editor_;
};
