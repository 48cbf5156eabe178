/*
 * Adds a number to each combo box entry and reports the user's choices as messages. A choice is
 * posted to the notify object with its own copy of the selection, while the Enter key is sent
 * straight to the parent. The width methods share WidthForText, which asks the style for the room
 * around a text.
 */
#include "qzstudio/controls/qt/kQC_ComboBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/TypedCharacter.h"

namespace ide {

// lParam points at the selection held inside the event, so a receiver that needs it after handling
// the event must copy it.
ComboNotifyEvent::ComboNotifyEvent(const ComboSelection& s)
    : ComboSelectionHolder{s},
      platform::PostedMessageEvent(platform::PostedMessage{USERMSG_CONTROL_NOTIFY, static_cast<uintptr_t>(s.index),
                                                           reinterpret_cast<intptr_t>(&selection)}) {}

kQC_ComboBox::kQC_ComboBox(QWidget* parent, int id) : QComboBox(parent), id_(id) {
  // Qt emits activated only for a choice by the user, so SelectByData changes the entry without a
  // notification.
  connect(this, &QComboBox::activated, this, [this](int index) { NotifySelection(index); });
}

int kQC_ComboBox::SelectByData(uint32_t data) {
  // The number is cast to int just as AddItem stores it, so that the two compare equal. Without a
  // match the result is -1 and the selection stays as it is.
  const int index = findData(QVariant(static_cast<int>(data)));
  if (index >= 0) setCurrentIndex(index);
  return index;
}

uint32_t kQC_ComboBox::GetSelectedData(int* none) const {
  const bool selected = currentIndex() >= 0;
  // An entry may itself carry 0, so only this flag tells such an entry from no selection.
  if (none != nullptr) *none = selected ? 0 : 1;
  return selected ? static_cast<uint32_t>(currentData().toInt()) : 0;
}

int kQC_ComboBox::AddItem(const char* text, uint32_t data) {
  addItem(platform::ToQString(text != nullptr ? text : ""), QVariant(static_cast<int>(data)));
  return count() - 1;
}

int kQC_ComboBox::SetControlHeight(int height) {
  setFixedHeight(height);
  return 1;
}

int32_t kQC_ComboBox::WidthFor(const QString& text) const {
  return WidthForText(fontMetrics().horizontalAdvance(text));
}

int32_t kQC_ComboBox::EntriesWidth() const {
  int text = 0;
  for (int i = 0; i < count(); ++i) text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
  return WidthForText(text);
}

int32_t kQC_ComboBox::WidthForText(int textWidth) const {
  constexpr int kTextMargin = 1;  // the field's space beside its text, on each side
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.frame = hasFrame();
  // A text 40 pixels wide asks for contents of 42, to which the style adds its frame and arrow. A
  // combo box without entries starts from 2.
  const QSize contents(textWidth + 2 * kTextMargin, fontMetrics().height());
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width();
}

void kQC_ComboBox::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(*event) && parentWidget() != nullptr) {
    // A choice carries the address of its selection in lParam; Enter carries 0 there. The parent
    // handles it before the combo box itself gets the key.
    platform::PostedMessageEvent enter(platform::PostedMessage{USERMSG_CONTROL_NOTIFY, 0, 0});
    QCoreApplication::sendEvent(parentWidget(), &enter);
  }
  QComboBox::keyPressEvent(event);
}

void kQC_ComboBox::NotifySelection(int index) {
  if (notify_ == nullptr) return;
  // The event queue takes ownership of the event and deletes it after delivery.
  QCoreApplication::postEvent(notify_, new ComboNotifyEvent(ComboSelection{id_, index, GetSelectedData()}));
}

}  // namespace ide
