/*
 * Puts an EditExModel in front of a QLineEdit. Mouse input is checked in event() and key presses
 * in keyPressEvent(), and the base class sees just what the model lets through. Text changes come
 * back through textChanged, whether typed or set by the program, and go on to the spin buddy and
 * then the parent. The model holds the colours, and ShowColors copies them into the palette after
 * a colour setter or a screened key.
 */
#include "qzstudio/controls/qt/kQC_EditEx.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/MessageBox.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/TypedCharacter.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/docview/qt/DialogControls.h"

namespace ide {

namespace {

// Whether an event is mouse input, and of the right button.
bool IsMouseInput(const QEvent& event, bool* rightButton) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      *rightButton = static_cast<const QMouseEvent&>(event).button() == Qt::RightButton;
      return true;
    case QEvent::MouseMove:
    case QEvent::Wheel: *rightButton = false; return true;
    // A context menu request counts as right-button input however it was made, so a menu asked for
    // from the keyboard meets the same check as a right click.
    case QEvent::ContextMenu: *rightButton = true; return true;
    default: return false;
  }
}

}  // namespace

kQC_EditEx::kQC_EditEx(QWidget* parent, int id) : QLineEdit(parent), id_(id) {
  ShowColors();
  connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

void kQC_EditEx::SetTextColor(platform::Color color) {
  model_.SetTextColor(color);
  ShowColors();
}

void kQC_EditEx::SetBackgroundColor(platform::Color color) {
  model_.SetBackgroundColor(color);
  ShowColors();
}

void kQC_EditEx::SetColors(platform::Color text, platform::Color background) {
  model_.SetColors(text, background);
  ShowColors();
}

void kQC_EditEx::ResetColors() {
  model_.ResetColors();
  ShowColors();
}

int kQC_EditEx::SetSpinBuddyId(int id) {
  spinBuddyId_ = id;
  return 1;
}

bool kQC_EditEx::IsValidIdentifier() const { return EditExModel::IsValidIdentifier(platform::FromQString(text())); }

bool kQC_EditEx::event(QEvent* event) {
  bool rightButton = false;
  if (IsMouseInput(*event, &rightButton) && model_.RefusesMouse(rightButton)) {
    // Accepting the event and answering true keeps the refused input from travelling on to the
    // parent widget.
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void kQC_EditEx::SetReadOnly(int flag) {
  model_.SetReadOnly(flag);
  setReadOnly(flag != 0);
}

void kQC_EditEx::keyPressEvent(QKeyEvent* event) {
  // The text passed is the one before this key, because QLineEdit changes it in the base call
  // below. The messages are posted, so the parent handles them after that change.
  const EditScreening s = model_.ScreenKey(TypedCharacter(*event), IsEnterKey(*event), platform::FromQString(text()));
  if (s.postInputChanged) Post(USERMSG_INPUT_CHANGED);
  if (s.postEnter) Post(USERMSG_EDIT_ENTER);
  if (s.beep) platform::MessageBeep(platform::BeepKind::Simple);
  ShowColors();
  if (s.pass) return QLineEdit::keyPressEvent(event);
  event->accept();
}

void kQC_EditEx::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The base handler selects the whole text when focus comes by Tab, so the selection can be
  // dropped only after it.
  deselect();
}

void kQC_EditEx::focusOutEvent(QFocusEvent* event) {
  if (model_.NotifiesKillFocus()) Post(USERMSG_EDIT_KILLFOCUS);
  QLineEdit::focusOutEvent(event);
}

void kQC_EditEx::Post(uint32_t message) { platform::QtMessageSink(parentWidget()).Post(message, id_, 0); }

void kQC_EditEx::OnTextChanged() {
  model_.MarkModified();
  if (auto* dialog = dynamic_cast<DialogControls*>(parentWidget()); dialog != nullptr && spinBuddyId_ != 0) {
    // The buddy is updated before the parent hears of the change, so the parent's handler finds
    // the spin control already in step with the text.
    if (auto* spin = dynamic_cast<kQC_SpinCtrl*>(dialog->GetControl(spinBuddyId_))) spin->UpdateFromBuddy();
  }
  if (parentWidget() == nullptr) return;
  platform::PostedMessageEvent changed(platform::PostedMessage{USERMSG_EDIT_CHANGED, static_cast<uintptr_t>(id_), 0});
  QCoreApplication::sendEvent(parentWidget(), &changed);
}

void kQC_EditEx::ShowColors() {
  const EditColors colors = model_.CurrentColors();
  QPalette p = palette();
  const QColor text = platform::ToQColor(colors.text);
  const QColor base = platform::ToQColor(colors.background);
  // This runs on every key press, and an unchanged pair returns early to spare the palette change
  // and its repaint.
  if (p.color(QPalette::Text) == text && p.color(QPalette::Base) == base) return;
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, base);
  setPalette(p);
}

}  // namespace ide
