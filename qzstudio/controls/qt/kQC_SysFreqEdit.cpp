/*
 * Screens each typed character against the text and selection it would replace before the base
 * edit sees the key. Passed keys go to the base class, refused ones only beep.
 */
#include "qzstudio/controls/qt/kQC_SysFreqEdit.h"

#include <QFontDatabase>
#include <QKeyEvent>

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/CEditExFilter.h"
#include "qzstudio/controls/qt/TypedCharacter.h"

namespace ide {

kQC_SysFreqEdit::kQC_SysFreqEdit(QWidget* parent, int id) : kQC_EditEx(parent, id) {
  SetColors(CEditExFilter::kTextColor, CEditExFilter::kBackgroundColor);
}

void kQC_SysFreqEdit::UseFixedFont() { setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); }

void kQC_SysFreqEdit::keyPressEvent(QKeyEvent* event) {
  const char typed = TypedCharacter(*event);
  // Keys that yield no character skip the filter.
  if (typed == 0) return QLineEdit::keyPressEvent(event);
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  // Without a selection both ends are the cursor position, so nothing is replaced.
  const int end = hasSelectedText() ? selectionEnd() : start;
  const SysFreqFilter::Screening s = filter_.Screen(platform::FromQString(text()), typed, start, end);
  for (int beep = 0; beep < s.beeps; ++beep) platform::MessageBeep(platform::BeepKind::Simple);
  if (s.pass) return QLineEdit::keyPressEvent(event);
  event->accept();
}

}  // namespace ide
