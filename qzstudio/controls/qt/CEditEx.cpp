/*
 * A line edit in fixed colours that screens each typed character before the base class can insert
 * it.
 */
#include "qzstudio/controls/qt/CEditEx.h"

#include <QKeyEvent>

#include "platform/MessageBox.h"
#include "platform/qt/QtColor.h"
#include "qzstudio/controls/CEditExFilter.h"
#include "qzstudio/controls/qt/TypedCharacter.h"

namespace ide {

CEditEx::CEditEx(QWidget* parent) : QLineEdit(parent) {
  QPalette colors = palette();
  colors.setColor(QPalette::Text, platform::ToQColor(CEditExFilter::kTextColor));
  colors.setColor(QPalette::Base, platform::ToQColor(CEditExFilter::kBackgroundColor));
  setPalette(colors);
}

void CEditEx::keyPressEvent(QKeyEvent* event) {
  const char typed = TypedCharacter(*event);
  // A key for which TypedCharacter answers 0 goes to the line edit unscreened.
  if (typed == 0 || CEditExFilter::Accepts(typed)) return QLineEdit::keyPressEvent(event);
  platform::MessageBeep(platform::BeepKind::Ok);
  event->accept();
}

void CEditEx::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // QLineEdit selects its whole text when focus arrives by Tab, so the selection is cleared after
  // the base call.
  deselect();
}

}  // namespace ide
