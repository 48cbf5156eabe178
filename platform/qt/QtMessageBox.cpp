#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtUiThread.h"

namespace platform {

namespace {

QMessageBox::StandardButtons ToQButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon ToQIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A closed box (Escape, the window's close button) answers Cancel where there is
// one, else No, else OK.
int ToAnswer(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return kAnswerOk;
    case QMessageBox::Cancel: return kAnswerCancel;
    case QMessageBox::Retry: return kAnswerRetry;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    default: break;
  }
  const QMessageBox::StandardButtons offered = ToQButtons(buttons);
  if (offered & QMessageBox::Cancel) return kAnswerCancel;
  return offered & QMessageBox::No ? kAnswerNo : kAnswerOk;
}

int ShowBox(QWidget* mainWindow, const std::string& title, const std::string& text, MessageButtons buttons,
            MessageIcon icon) {
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = mainWindow;
  QMessageBox box(ToQIcon(icon), ToQString(title), ToQString(text), ToQButtons(buttons), parent);
  return ToAnswer(box.exec(), buttons);
}

}  // namespace

void InstallQtMessageHandler(QWidget* mainWindow, std::string untitled) {
  const QPointer<QWidget> window(mainWindow);
  SetMessageHandler(
      [window, untitled](const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon icon) {
        int answer = DefaultAnswer(buttons);
        const std::string& shownTitle = title.empty() ? untitled : title;
        RunOnUiThread([&] { answer = ShowBox(window.data(), shownTitle, text, buttons, icon); });
        return answer;
      });
}

void InstallQtBeepHandler() {
  SetBeepHandler([](BeepKind) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr)
      QMetaObject::invokeMethod(
          application, [] { QApplication::beep(); }, Qt::QueuedConnection);
  });
}

}  // namespace platform
