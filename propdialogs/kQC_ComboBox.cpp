/*
 * Wraps an editable QComboBox and exchanges 8-bit text with it through WidgetText and
 * CopyWidgetText. Each access casts GetWindow() to QComboBox first, so without such a window
 * setters do nothing and GetText copies an empty string.
 */
#include "propdialogs/kQC_ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "propdialogs/StandardKeyFilter.h"
#include "propdialogs/kQC_Edit.h"

QWidget* kQC_ComboBox::CreateWindow(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  // Attach relies on this: a combo that is not editable has no lineEdit().
  combo->setEditable(true);
  // Keeps Return from adding the typed text to the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

QRect kQC_ComboBox::FitWindow(const QWidget& window, const QRect& described) const {
  // With a one-line hint of 24, a described height of 120 becomes 24, while 20 stays 20.
  return QRect(described.topLeft(), QSize(described.width(), std::min(described.height(), window.sizeHint().height())));
}

int kQC_ComboBox::Attach(QWidget* window) {
  auto* combo = qobject_cast<QComboBox*>(window);
  // On failure childEdit_ keeps its earlier value.
  if (!combo || !combo->lineEdit()) return 0;
  childEdit_ = combo->lineEdit();
  combo->lineEdit()->setMaxLength(kAttachedTextLimit);
  StandardKeyFilter::Install(childEdit_);
  return 1;
}

void kQC_ComboBox::SetText(const char* text) {
  if (auto* combo = qobject_cast<QComboBox*>(GetWindow())) combo->setEditText(WidgetText(text));
}

void kQC_ComboBox::GetText(char* buffer, uint16_t size) {
  const auto* combo = qobject_cast<QComboBox*>(GetWindow());
  CopyWidgetText(combo ? combo->currentText() : QString(), buffer, size);
}

void kQC_ComboBox::AddString(const char* text) {
  if (auto* combo = qobject_cast<QComboBox*>(GetWindow())) combo->addItem(WidgetText(text), 0);
}
