/*
 * Addresses the child widgets of one window by number: controls_ pairs ids with guarded pointers,
 * a linear search turns an id into a widget, and Find casts it to the kind a helper needs. A
 * destroyed widget reads as null there, so its id then behaves like one without a control. Texts
 * change between code page 1252 and Qt's Unicode in two small converters, which keeps one encoding
 * on each side. PrepareToShow joins the one-time initialisation, the stacking of the group boxes
 * and the choice of the first focus, in that order.
 */
#include "qzstudio/docview/qt/DialogControls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>
#include <cstring>

#include "platform/TextCodec.h"
#include "qzstudio/core/UiTexts.h"

namespace {

// A null text counts as empty, so the setters built on this accept null.
QString ToQString(const char* text) { return QString::fromStdString(Cp1252ToUtf8(text != nullptr ? text : "")); }

std::string FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace

// The first matching cast decides; QAbstractButton covers push buttons, check boxes and radio
// buttons alike. A cast of null gives null, so a null widget falls through to the last line and
// yields an empty string, while a widget of another kind answers its window title.
std::string GetWidgetText(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return FromQString(label->text());
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return FromQString(button->text());
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return FromQString(group->title());
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return FromQString(edit->text());
  if (auto* edit = qobject_cast<const QTextEdit*>(widget)) return FromQString(edit->toPlainText());
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return FromQString(edit->toPlainText());
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return FromQString(combo->currentText());
  return widget != nullptr ? FromQString(widget->windowTitle()) : std::string();
}

void SetWidgetText(QWidget* widget, const char* text) {
  const QString q = ToQString(text);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->setText(q);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->setText(q);
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->setTitle(q);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->setText(q);
  if (auto* edit = qobject_cast<QTextEdit*>(widget)) return edit->setPlainText(q);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return edit->setPlainText(q);
  // Takes effect only on an editable combo box; one without a line edit ignores it.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->setEditText(q);
  if (widget != nullptr) widget->setWindowTitle(q);
}

void DialogControls::AddControl(int id, QWidget* control) {
  for (auto& entry : controls_) {
    // A known id keeps its entry and only the widget changes, so registering never adds a second
    // entry for an id.
    if (entry.first != id) continue;
    entry.second = control;
    return;
  }
  controls_.emplace_back(id, control);
}

QWidget* DialogControls::GetControl(int id) const {
  for (const auto& entry : controls_) {
    if (entry.first == id) return entry.second.data();
  }
  return nullptr;
}

int DialogControls::GetControlId(const QWidget* control) const {
  for (const auto& entry : controls_) {
    // Entries whose widget is gone hold null; without the null test a null argument would match
    // one of them and get its id.
    if (control != nullptr && entry.second.data() == control) return entry.first;
  }
  return 0;
}

void DialogControls::SetControlId(QWidget* control, int id) {
  for (auto& entry : controls_) {
    if (control != nullptr && entry.second.data() == control) entry.first = id;
  }
}

// A widget of another kind gives null just as a missing one does, so the helpers treat both cases
// alike.
template <class Control>
Control* DialogControls::Find(int id) const {
  return qobject_cast<Control*>(GetControl(id));
}

void DialogControls::EnsureInitialised() {
  if (initialised_) return;
  // Set before the call, so that an OnInitDialog which leads back here does not start a second
  // time.
  initialised_ = true;
  OnInitDialog();
}

// The stacking is repeated at each call, but the focus is chosen once. A page inside a sheet is
// not a window of its own, so it leaves the focus alone.
void DialogControls::PrepareToShow() {
  EnsureInitialised();
  StackFramesLowest(window_);
  if (shown_ || !window_->isWindow()) return;
  shown_ = true;
  // focusWidget() also reports a child that was given the focus while the window was still hidden,
  // so a choice made in OnInitDialog is respected.
  if (window_->focusWidget() != nullptr) return;
  if (QWidget* field = FirstEditableField(window_)) field->setFocus(Qt::OtherFocusReason);
}

namespace {

int Area(const QWidget* widget) { return widget->width() * widget->height(); }

bool TakesTyping(const QWidget* widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  return false;
}

}  // namespace

// lower() puts a widget beneath all its siblings, so the frame lowered last ends up lowest.
// Sorting by ascending area makes that the largest: with frames of 100 x 50 (5000) and 300 x 200
// (60000), the small one is lowered first and the large one then goes beneath it.
void StackFramesLowest(QWidget* window) {
  QList<QGroupBox*> frames = window->findChildren<QGroupBox*>();
  std::stable_sort(frames.begin(), frames.end(), [](const QWidget* a, const QWidget* b) { return Area(a) < Area(b); });
  for (QGroupBox* frame : frames) frame->lower();
}

QWidget* FirstEditableField(QWidget* window) {
  // The focus chain is a ring, so reaching the window again means that every widget was looked at.
  for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window; w = w->nextInFocusChain()) {
    // isVisibleTo asks whether the widget would show along with the window; isVisible would be
    // false for all of them while the window is still hidden.
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isEnabled() || !w->isVisibleTo(window)) continue;
    if (TakesTyping(w)) return w;
  }
  return nullptr;
}

int DialogControls::TranslateTexts(uint16_t code) {
  window_->setWindowTitle(ToQString(GetUiText(code)));
  for (QWidget* child : window_->findChildren<QWidget*>()) {
    const int id = GetControlId(child);
    // rfind with position 0 can match only at the first character, which makes this a "begins
    // with" test; an empty text fails it. Id 0 means the child is not registered.
    if (id == 0 || GetWidgetText(child).rfind('@', 0) != 0) continue;
    SetWidgetText(child, GetUiText(static_cast<uint16_t>(id)));
  }
  return 1;
}

void DialogControls::EnableControl(int id, int flag) {
  if (QWidget* control = GetControl(id)) control->setEnabled(flag != 0);
}

void DialogControls::ShowControl(int id, int flag) {
  if (QWidget* control = GetControl(id)) control->setVisible(flag != 0);
}

void DialogControls::FocusControl(int id) {
  if (QWidget* control = GetControl(id)) control->setFocus();
}

int DialogControls::SetCheck(int id, int state) {
  auto* button = Find<QAbstractButton>(id);
  if (button == nullptr) return 0;
  button->setChecked(state != 0);
  return 1;
}

int DialogControls::GetCheck(int id) const {
  const auto* button = Find<QAbstractButton>(id);
  return button != nullptr && button->isChecked() ? 1 : 0;
}

// Skips children up to the first button, then collects until one is not a radio button of the same
// parent. With the children label, A, B, edit, C, the group of A is A and B. All widgets are
// walked, not just radio buttons, because the edit is what separates C from the group.
std::vector<QRadioButton*> DialogControls::RadioGroup(int firstId) const {
  std::vector<QRadioButton*> group;
  auto* first = Find<QRadioButton>(firstId);
  if (first == nullptr) return group;
  for (QWidget* child : window_->findChildren<QWidget*>()) {
    if (group.empty() && child != first) continue;
    auto* radio = qobject_cast<QRadioButton*>(child);
    if (radio == nullptr || radio->parentWidget() != first->parentWidget()) break;
    group.push_back(radio);
  }
  return group;
}

// The index counts from 0 at the first button; an id that is not a radio button has an empty group
// and also answers -1.
int DialogControls::GetRadioIndex(int firstId) const {
  const std::vector<QRadioButton*> group = RadioGroup(firstId);
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group[i]->isChecked()) return static_cast<int>(i);
  }
  return -1;
}

int DialogControls::SetRadioIndex(int firstId, int index) {
  const std::vector<QRadioButton*> group = RadioGroup(firstId);
  for (std::size_t i = 0; i < group.size(); ++i) {
    // Qt refuses to uncheck the checked button of an exclusive set, and its exclusiveness spans
    // all radio buttons of the parent, other groups included. Switching it off around the change
    // avoids both, and lets an index outside the group, such as -1, clear every button.
    group[i]->setAutoExclusive(false);
    group[i]->setChecked(static_cast<int>(i) == index);
    group[i]->setAutoExclusive(true);
  }
  return 1;
}

int DialogControls::SetControlText(int id, const char* text) {
  QWidget* control = GetControl(id);
  if (control == nullptr) return 0;
  SetWidgetText(control, text);
  return 1;
}

// Without a control the caller's string keeps its former content.
void DialogControls::GetControlText(int id, std::string& out) const {
  if (const QWidget* control = GetControl(id)) out = GetWidgetText(control);
}

void DialogControls::GetControlTextBuffer(int id, char* buffer, std::size_t size) const {
  const QWidget* control = GetControl(id);
  if (control == nullptr || buffer == nullptr || size == 0) return;
  const std::string text = GetWidgetText(control);
  // One byte is kept for the terminator: a text of 10 characters and a size of 8 copy 7 and put
  // the zero at index 7. Size 0 has returned above, since size - 1 would wrap round to a huge
  // value.
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

int DialogControls::GetControlTextString(int id, kQC_String& out) const {
  const QWidget* control = GetControl(id);
  if (control == nullptr) return 0;
  out = GetWidgetText(control).c_str();
  return 1;
}

const kQC_String& DialogControls::GetControlTextCopy(int id) const {
  thread_local kQC_String copy;
  // Emptied first, so that a missing control gives an empty text and not that of the previous
  // call. The string is shared by all dialogs of the thread.
  copy = "";
  GetControlTextString(id, copy);
  return copy;
}

int DialogControls::SetReadOnly(int id, int flag) {
  QWidget* control = GetControl(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setReadOnly(flag != 0);
  else if (auto* text = qobject_cast<QTextEdit*>(control))
    text->setReadOnly(flag != 0);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    plain->setReadOnly(flag != 0);
  else
    return 0;
  return 1;
}

int DialogControls::SetControlTextLimit(int id, int count) {
  auto* edit = Find<QLineEdit>(id);
  if (edit == nullptr) return 0;
  // A text already longer than the limit is cut to it.
  edit->setMaxLength(count);
  return 1;
}

void DialogControls::ResetComboContent(int id) {
  if (auto* combo = Find<QComboBox>(id)) combo->clear();
}

int DialogControls::AddComboString(int id, const char* text) {
  auto* combo = Find<QComboBox>(id);
  if (combo == nullptr) return 0;
  // An item added without data reads as 0 in GetComboSelectedData.
  combo->addItem(ToQString(text));
  return 1;
}

int DialogControls::AddComboItem(int id, const char* text, int32_t data) {
  auto* combo = Find<QComboBox>(id);
  if (combo == nullptr) return 0;
  combo->addItem(ToQString(text), QVariant(static_cast<int>(data)));
  return 1;
}

int DialogControls::SelectComboItemByData(int id, int32_t data) {
  auto* combo = Find<QComboBox>(id);
  if (combo == nullptr) return 0;
  const int index = combo->findData(QVariant(static_cast<int>(data)));
  // Data that is not found leaves the selection as it was.
  if (index >= 0) combo->setCurrentIndex(index);
  return index;
}

int32_t DialogControls::GetComboSelectedData(int id) const {
  const auto* combo = Find<QComboBox>(id);
  if (combo == nullptr || combo->currentIndex() < 0) return 0;
  return static_cast<int32_t>(combo->currentData().toInt());
}

int DialogControls::FindComboString(int id, const char* text) const {
  const auto* combo = Find<QComboBox>(id);
  if (combo == nullptr) return 0;
  // Without the case-sensitive flag the match ignores case, so "op" finds "Open".
  return combo->findText(ToQString(text), Qt::MatchStartsWith);
}

int DialogControls::GetComboItemText(int id, int index, kQC_String& out) const {
  out = "";
  const auto* combo = Find<QComboBox>(id);
  if (combo == nullptr || index < 0 || index >= combo->count()) return 0;
  out = FromQString(combo->itemText(index)).c_str();
  return 1;
}

int DialogControls::GetComboSelection(int id) const {
  const auto* combo = Find<QComboBox>(id);
  return combo != nullptr ? combo->currentIndex() : 0;
}

int DialogControls::SetComboSelection(int id, int index) {
  auto* combo = Find<QComboBox>(id);
  if (combo == nullptr) return 0;
  // An index of -1 clears the selection; the answer 1 tells only that the combo box exists.
  combo->setCurrentIndex(index);
  return 1;
}

int DialogControls::AddToolTip(QWidget* control, const char* text) {
  if (control == nullptr) return 0;
  control->setToolTip(ToQString(text));
  return 1;
}
