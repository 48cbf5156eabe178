#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "commons/TextCodec.h"
#include "platform/qt/QtUiThread.h"

namespace platform {

bool QtClipboard::Open() {
  std::lock_guard lock(mutex_);
  if (open_) return false;
  open_ = true;
  return true;
}

bool QtClipboard::Close() {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  open_ = false;
  return true;
}

bool QtClipboard::IsOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

bool QtClipboard::Empty() {
  if (!IsOpen()) return false;
  RunOnUiThread([] { QGuiApplication::clipboard()->clear(); });
  return true;
}

bool QtClipboard::SetText(std::string_view text) {
  if (!IsOpen()) return false;
  const QString unicode = QString::fromStdString(Cp1252ToUtf8(text));
  RunOnUiThread([&unicode] { QGuiApplication::clipboard()->setText(unicode); });
  return true;
}

std::optional<std::string> QtClipboard::GetText() {
  if (!IsOpen()) return std::nullopt;
  std::optional<std::string> text;
  RunOnUiThread([&text] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return;
    text = Utf8ToCp1252(data->text().toStdString());
  });
  return text;
}

}  // namespace platform
