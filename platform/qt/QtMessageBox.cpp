#include "platform/qt/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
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

// A question of Yes and No has no answer but those two: Escape and the window's
// close button leave it on the screen until one of them is chosen. Once a button
// has been clicked the box closes as usual.
class AnswerRequired : public QObject {
 public:
  explicit AnswerRequired(QMessageBox& box) : QObject(&box) {
    box.installEventFilter(this);
    connect(&box, &QMessageBox::buttonClicked, this, [this] { answered_ = true; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (answered_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    return escape || QObject::eventFilter(watched, event);
  }

 private:
  bool answered_ = false;
};

// A closed box (Escape, the window's close button) answers Cancel where there is
// one, else OK; a box of Yes and No is not closed so, and a box ended otherwise (the
// program going away) answers No.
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
  if (buttons == MessageButtons::YesNo) new AnswerRequired(box);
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
