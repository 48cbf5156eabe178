/*
 * Moves text between the 8-bit side and the toolkit's clipboard, converting by way of UTF-8 in
 * both directions and touching the clipboard only inside RunOnUiThread.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/TextCodec.h"
#include "platform/qt/QtUiThread.h"

namespace platform {

void QtClipboard::EmptyText() {
  RunOnUiThread([] { QGuiApplication::clipboard()->clear(); });
}

void QtClipboard::StoreText(std::string_view text) {
  const QString unicode = QString::fromStdString(Cp1252ToUtf8(text));
  RunOnUiThread([&unicode] { QGuiApplication::clipboard()->setText(unicode); });
}

std::optional<std::string> QtClipboard::LoadText() {
  std::optional<std::string> text;
  // The lambda fills a local by reference, so this relies on RunOnUiThread returning only after it
  // has run.
  RunOnUiThread([&text] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return;
    text = Utf8ToCp1252(data->text().toStdString());
  });
  return text;
}

}  // namespace platform
