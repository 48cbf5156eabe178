/*
 * Wraps a QLineEdit as a dialog control and converts its text between Qt strings and the 8-bit
 * Windows-1252 form the dialog uses. The methods look the widget up on each call and skip the work
 * on it when it is gone.
 */
#include "propdialogs/kQC_Edit.h"

#include <QLineEdit>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/TextCodec.h"
#include "platform/qt/QtFont.h"
#include "propdialogs/StandardKeyFilter.h"

// One byte is kept for the terminator, so size 5 cuts "Channel" to "Chan". The cut is made after
// conversion to a one-byte code, so it cannot split a character.
void CopyWidgetText(const QString& text, char* buffer, uint16_t size) {
  if (!buffer || size == 0) return;
  const std::string bytes = Utf8ToCp1252(text.toStdString());
  const std::size_t n = std::min<std::size_t>(bytes.size(), size - 1u);
  std::memcpy(buffer, bytes.data(), n);
  buffer[n] = '\0';
}

QString WidgetText(const char* text) { return QString::fromStdString(Cp1252ToUtf8(text ? text : "")); }

QWidget* kQC_Edit::CreateWindow(QWidget* parent) { return new QLineEdit(parent); }

int kQC_Edit::Attach(QWidget* window) {
  StandardKeyFilter::Install(window);
  return 1;
}

void kQC_Edit::SetText(const char* text) {
  if (auto* edit = qobject_cast<QLineEdit*>(GetWindow())) edit->setText(WidgetText(text));
}

// Without a widget the buffer still receives an empty, terminated string.
void kQC_Edit::GetText(char* buffer, uint16_t size) {
  const auto* edit = qobject_cast<QLineEdit*>(GetWindow());
  CopyWidgetText(edit ? edit->text() : QString(), buffer, size);
}

void kQC_Edit::SetFont(const platform::Font& font) {
  QWidget* window = GetWindow();
  if (!window) return;
  window->setFont(platform::ToQFont(font));
}

void kQC_Edit::LimitText(int characters) {
  if (auto* edit = qobject_cast<QLineEdit*>(GetWindow())) edit->setMaxLength(characters);
}
