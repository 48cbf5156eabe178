/*
 * Reduces a key event to the one byte it types, testing the special keys and modifiers before it
 * looks at the event's text.
 */
#include "qzstudio/controls/qt/TypedCharacter.h"

#include <QKeyEvent>

#include "platform/qt/QtText.h"

char TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (key == Qt::Key_Backspace) return 8;
  if (IsEnterKey(event) || (modifiers & Qt::AltModifier)) return 0;
  if (modifiers & Qt::ControlModifier) {
    return key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>(key - Qt::Key_A + 1) : 0;
  }
  const QString text = event.text();
  if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return 0;
  // Only the first character counts, and one that does not convert to exactly one byte gives 0.
  const std::string typed = platform::FromQString(QString(text.at(0)));
  return typed.size() == 1 ? typed[0] : 0;
}

bool IsEnterKey(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }
