/*
 * Turns the link's dialog calls into closures that run on the UI thread in the order they were
 * posted. Texts are converted and copied before posting, because the caller's pointers may be gone
 * when the closure runs. A dialog is built when first shown and deleted when closed. The label and
 * bar pointers are valid only while the QPointer of their dialog is not null. Button presses go
 * the other way, straight to the link.
 */
#include "qzstudio/plclink/qt/QtLinkUi.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <string>

#include "platform/TextCodec.h"
#include "plclink/LinkSettings.h"

namespace {

// Dialog units of the dialogs' 8-point font: 1 horizontal unit is about 1.5 pixels,
// 1 vertical about 1.625.
QRect Units(int x, int y, int cx, int cy) { return QRect(x * 3 / 2, y * 13 / 8, cx * 3 / 2, cy * 13 / 8); }

// The id becomes the object name, so findChild can find the widget by its number.
template <class Widget>
Widget* Place(Widget* widget, int id, QRect where) {
  widget->setObjectName(QString::number(id));
  widget->setGeometry(where);
  return widget;
}

QString Text(const char* text) { return QString::fromStdString(Cp1252ToUtf8(text != nullptr ? text : "")); }

// The progress dialog: its cancel command (Escape) is its Abort, and it stays on the
// screen until the link closes it.
class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint) {}
  // QDialog's own reject would hide the window while the command still runs.
  void reject() override { plclink::PressProgressAbort(); }
};

}  // namespace

QtLinkUi::QtLinkUi(QWidget* owner) : owner_(owner), previous_(plclink::InstallLinkUi(this)) {}

// The link lets go of this object before the dialogs are deleted. If the owner window was
// destroyed first, the QPointers are null and the deletes do nothing.
QtLinkUi::~QtLinkUi() {
  plclink::InstallLinkUi(previous_);
  delete progress_.data();
  delete retry_.data();
}

void QtLinkUi::Post(std::function<void()> call) {
  // Queued even from the UI thread, so order holds; Qt drops closures still pending when this
  // object is destroyed.
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

QDialog* QtLinkUi::MakeDialog(QDialog* dialog, const char* caption, int width, int height) {
  dialog->setWindowTitle(caption);
  dialog->setModal(false);
  // Integer scaling rounds down: 217 by 99 units give 325 by 160 pixels.
  dialog->setFixedSize(Units(0, 0, width, height).size());
  return dialog;
}

QDialog* QtLinkUi::MakeProgress() {
  QDialog* dialog = MakeDialog(new ProgressWindow(owner_), "Communicating with PLC", 217, 99);
  dialog->setObjectName("101");
  Place(new QGroupBox(dialog), -1, Units(5, 0, 205, 70));
  Place(new QLabel("Status :", dialog), 1003, Units(10, 10, 36, 10));
  status_ = Place(new QLabel("Idle", dialog), kIdStatus, Units(55, 10, 145, 10));
  Place(new QLabel("File Name :", dialog), 1001, Units(10, 25, 36, 10));
  file_ = Place(new QLabel(QString(), dialog), kIdFileName, Units(55, 25, 150, 10));
  bar_ = Place(new QProgressBar(dialog), kIdProgressBar, Units(15, 45, 185, 14));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  auto* abort = Place(new QPushButton("Abort", dialog), kIdAbort, Units(80, 80, 50, 14));
  QObject::connect(abort, &QPushButton::clicked, [] { plclink::PressProgressAbort(); });
  return dialog;
}

QDialog* QtLinkUi::MakeRetry() {
  QDialog* dialog = MakeDialog(new QDialog(owner_, Qt::Dialog | Qt::WindowTitleHint), "Communication", 186, 69);
  dialog->setObjectName("104");
  Place(new QGroupBox(dialog), -1, Units(5, 5, 175, 40));
  message_ = Place(new QLabel(dialog), kIdRetryMessage, Units(10, 15, 165, 8));
  countdown_ = Place(new QLabel(dialog), kIdCountdown, Units(10, 30, 165, 8));
  auto* retry = Place(new QPushButton("ReTry", dialog), kIdRetry, Units(40, 50, 50, 14));
  auto* abort = Place(new QPushButton("Abort", dialog), kIdRetryAbort, Units(100, 50, 50, 14));
  retry->setDefault(true);
  QObject::connect(retry, &QPushButton::clicked, [] { plclink::PressRetry(); });
  QObject::connect(abort, &QPushButton::clicked, [] { plclink::PressAbort(); });
  return dialog;
}

void QtLinkUi::ShowProgress(void*) {
  Post([this] {
    if (progress_ == nullptr) progress_ = MakeProgress();
    progress_->show();
  });
}

void QtLinkUi::ProgressStatus(const char* text, const char* path, int position) {
  // Text() turns null into an empty string, so the flag must carry the difference.
  const bool hasPath = path != nullptr;
  Post([this, text = Text(text), path = Text(path), hasPath, position] {
    // A status arriving after the close would otherwise use deleted labels.
    if (progress_ == nullptr) return;
    progress_->show();
    status_->setText(text);
    bar_->setValue(position);
    if (hasPath) file_->setText(QFontMetrics(file_->font()).elidedText(path, Qt::ElideMiddle, file_->width()));
  });
}

void QtLinkUi::CloseProgress() {
  // Deleting also clears the QPointer, so the next show builds a new dialog.
  Post([this] { delete progress_.data(); });
}

void QtLinkUi::ShowRetry(void*, const char* message) {
  Post([this, message = Text(message)] {
    // A repeated call while the dialog is open keeps its message and countdown.
    if (retry_ == nullptr) {
      retry_ = MakeRetry();
      message_->setText(message);
      countdown_->clear();
    }
    retry_->show();
  });
}

void QtLinkUi::RetryCountdown(const char* text) {
  Post([this, text = Text(text)] {
    if (retry_ != nullptr) countdown_->setText(text);
  });
}

void QtLinkUi::CloseRetry() {
  Post([this] { delete retry_.data(); });
}
