// The combo box of the IDE's dialogs, panes and bars: entries with 32-bit item
// data, selection by data, and notifications. A selection the user makes posts
// USERMSG_CONTROL_NOTIFY to the notify window with the index as wParam and, as
// lParam, the address of a ComboSelection the posted event carries (valid while
// the event is handled; every notification has its own). Enter sends
// USERMSG_CONTROL_NOTIFY with wParam 0 and lParam 0 to the parent window (no
// record: a receiver must not read one) before the combo box handles the key.
// Selections made by the program notify nothing.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <cstdint>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/ComboSelection.h"
#include "qzstudio/core/UserMessages.h"

namespace ide {

// The record first, so that it exists before the message that points at it.
struct ComboSelectionHolder {
  ComboSelection selection;
};

class ComboNotifyEvent : private ComboSelectionHolder, public platform::PostedMessageEvent {
 public:
  explicit ComboNotifyEvent(const ComboSelection& selection);
  const ComboSelection& Selection() const { return selection; }
};

class kQC_ComboBox : public QComboBox {
 public:
  kQC_ComboBox(QWidget* parent, int id);

  int GetId() const { return id_; }
  void SetNotifyWindow(QObject* window) { notify_ = window; }
  // Selects the first entry with that data and answers its index; -1 and the
  // selection kept when there is none.
  int SelectByData(uint32_t data);
  // The selected entry's data; with nothing selected 0, and `none` (when given) 1.
  uint32_t GetSelectedData(int* none = nullptr) const;
  // Appends the text (8-bit code page) with its data; the entry's index.
  int AddItem(const char* text, uint32_t data);
  // The combo box's height in pixels; 1.
  int SetControlHeight(int height);
  // The width the combo box needs to show the text whole, its arrow and frame included;
  // and to show its widest entry whole, as its entries are now.
  int32_t WidthFor(const QString& text) const;
  int32_t EntriesWidth() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void NotifySelection(int index);
  // The width that shows a text of that width whole.
  int32_t WidthForText(int textWidth) const;

  int id_;
  QPointer<QObject> notify_;
};

}  // namespace ide
