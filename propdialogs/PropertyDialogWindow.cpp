/*
 * Routes window events and slot calls to the engine while engine_ is set. Once it is null, moves,
 * text and messages are dropped and Tab falls back to Qt's own focus chain. Close and reject never
 * end the dialog themselves; they post a message that returns through customEvent to the engine.
 */
#include "propdialogs/PropertyDialogWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "platform/qt/QtColor.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"

PropertyDialogWindow::PropertyDialogWindow(kQC_PropertyDialogEngine* engine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), engine_(engine) {
  setObjectName(QStringLiteral("KQPROPDLG"));
  setSizeGripEnabled(false);
}

PropertyDialogWindow::~PropertyDialogWindow() { engine_ = nullptr; }

void PropertyDialogWindow::Move(int x, int y) {
  if (engine_) engine_->Move(x, y);
}

void PropertyDialogWindow::SetChannelText(const QByteArray& text) {
  if (engine_) engine_->SetChannelText(text.constData());
}

// The type test must precede the static_cast, because other custom events may arrive here too.
void PropertyDialogWindow::customEvent(QEvent* event) {
  if (event->type() != DialogMessageEvent::EventType() || !engine_) return;
  const auto* message = static_cast<DialogMessageEvent*>(event);
  engine_->OnDialogMessage(message->message, message->wParam);
}

bool PropertyDialogWindow::focusNextPrevChild(bool next) {
  if (!engine_) return QDialog::focusNextPrevChild(next);
  if (next)
    engine_->FocusNextControl();
  else
    engine_->FocusPreviousControl();
  // True tells Qt that focus was handled, so it does not also walk its own chain.
  return true;
}

void PropertyDialogWindow::closeEvent(QCloseEvent* event) {
  // Without ignore() Qt would treat the close as accepted and hide the window.
  event->ignore();
  PostDialogMessage(this, PDM_ESCAPE);
}

void PropertyDialogWindow::reject() { PostDialogMessage(this, PDM_ESCAPE); }

void PropertyDialogWindow::paintEvent(QPaintEvent*) {
  const uint32_t face = GetDialogColor(1);
  QPainter painter(this);
  painter.fillRect(rect(), platform::ToQColor(face));
}
