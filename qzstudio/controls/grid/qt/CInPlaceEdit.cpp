/*
 * Runs the text editors that lie over a grid cell, from the key that opens one to the text it
 * reports. The base constructor places the editor, gives it the cell's text and the focus; the
 * derived constructor then calls Open, which acts on the first key. Characters typed after that
 * pass Screen before the line edit gets them. Free text ends by handing the focus back to the
 * grid, the IEC editors by a queued End on Enter. Both ways, like any other loss of the focus,
 * lead to End, which reports the text and the last key, then closes.
 */
#include "qzstudio/controls/grid/qt/CInPlaceEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/MessageBox.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/QtText.h"
#include "propdialogs/TranslateKey.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

namespace {

// Qt reports Shift+Tab as Key_Backtab, so both codes count as Tab.
bool IsTab(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

// Page Up, Page Down and the arrows (not Home and End).
bool IsExitKey(uint32_t key) { return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN); }

Qt::Alignment AlignmentOf(uint32_t style) {
  // Right wins when both bits are set. ES_LEFT is 0 and cannot be tested as a bit, so left is what
  // remains.
  if (style & ES_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  if (style & ES_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// ---- what the three share -------------------------------------------------------------

InPlaceTextEditor::InPlaceTextEditor(CGridCtrl* grid, int32_t id, const GridEditorRequest& request,
                                     InPlaceTextCheck::Kind kind, uint32_t firstKey)
    : QLineEdit(grid->viewport()),
      InPlaceEditorLink(grid, id, request),
      exitOnArrows_(firstKey != VK_LBUTTON),
      check_(kind, request.allowed) {
  setFrame(true);
  setAlignment(AlignmentOf(request.style));
  ShowColors();
  Place(*this, request.rect);
  setText(platform::ToQString(request.text));
  setFocus();
}

// Called from the derived constructors because SendFirstCharacter is pure virtual in the base and
// cannot be reached while the base is being built.
void InPlaceTextEditor::Open(const GridEditorRequest& request) {
  const uint32_t firstKey = request.firstKey;
  // The typed flag is tested first because character and key codes overlap: a typed '%' is 0x25,
  // the same number as VK_LEFT, and would otherwise only select the text in the range test below.
  // With all text selected, the character replaces it.
  if (request.typed && firstKey != VK_BACK) {
    selectAll();
    SendFirstCharacter(static_cast<char>(firstKey));
  } else if (firstKey == VK_LBUTTON || firstKey == VK_RETURN) {
    deselect();
    end(false);
  } else if (firstKey == VK_BACK) {
    // The cursor goes to the end with nothing selected, so the backspace takes off one character:
    // "abc" becomes "ab".
    end(false);
    SendFirstCharacter(static_cast<char>(VK_BACK));
  } else if (firstKey >= VK_PRIOR && firstKey <= VK_DOWN) {
    selectAll();
  } else {
    selectAll();
    SendFirstCharacter(static_cast<char>(firstKey));
  }
}

bool InPlaceTextEditor::Screen(char character) {
  // The check gets the text as it stands before the character goes in. Its colours may change with
  // the answer, so they are shown again either way.
  const bool accepted = check_.Screen(character, platform::FromQString(text()));
  ShowColors();
  if (!accepted) platform::MessageBeep(platform::BeepKind::Simple);
  return accepted;
}

void InPlaceTextEditor::Type(char character) {
  if (character == static_cast<char>(VK_BACK)) {
    backspace();
  } else {
    insert(platform::ToQString(std::string(1, character)));
  }
}

void InPlaceTextEditor::ShowColors() {
  const ide::EditColors colors = check_.Colors();
  QPalette p = palette();
  p.setColor(QPalette::Text, platform::ToQColor(colors.text));
  p.setColor(QPalette::Base, platform::ToQColor(colors.background));
  setPalette(p);
}

void InPlaceTextEditor::End() {
  // A click elsewhere, a key and the queued Enter can all lead here; nothing is reported unless
  // BeginEnding agrees.
  if (!BeginEnding()) return;
  Report(GridEditorRecord::Kind::kEndEdit, platform::FromQString(text()), static_cast<intptr_t>(lastKey_));
  Close(*this);
}

void InPlaceTextEditor::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  // QLineEdit ignores keys it has no use for, and an ignored key goes on to the parent widget, so
  // accepting must follow the base call.
  event->accept();
}

void InPlaceTextEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The reason for the loss is not looked at, so switching to another window ends the edit too.
  End();
}

// ---- free text --------------------------------------------------------------------------

CInPlaceEdit::CInPlaceEdit(CGridCtrl* grid, const GridEditorRequest& request)
    : InPlaceTextEditor(grid, IDC_INPLACE_EDIT, request, InPlaceTextCheck::Kind::kText, request.firstKey) {
  Open(request);
}

void CInPlaceEdit::SendFirstCharacter(char character) {
  if (Screen(character)) Type(character);
}

void CInPlaceEdit::EndWithKey(uint32_t key) {
  // Must be set before the focus moves: losing it runs End, which reports this key.
  lastKey_ = key;
  FocusGrid();
}

bool CInPlaceEdit::event(QEvent* event) {
  // Tab is a character here (refused, as no column allows it) and ends the edit on
  // its release, instead of moving the focus on.
  if (event->type() == QEvent::KeyPress && IsTab(static_cast<QKeyEvent*>(event)->key())) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const KeyStroke stroke = KeyStrokeOf(*event);
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  // In an editor opened by a click, plain arrows move the cursor and only Ctrl makes them leave.
  if (IsExitKey(stroke.key) && (exitOnArrows_ || ctrl)) return EndWithKey(stroke.key);
  if (stroke.key == VK_ESCAPE) {
    // End reads the edit's text, so the old text has to be back before the focus goes.
    setText(platform::ToQString(GetInitialText()));
    return EndWithKey(VK_ESCAPE);
  }
  const char character = stroke.character;
  if (character != 0 && !ctrl) {
    event->accept();
    if (!Screen(character)) return;
    // Tab and Enter never reach the edit, even when the screening lets them through; their release
    // ends the edit.
    if (character == static_cast<char>(VK_TAB) || character == static_cast<char>(VK_RETURN)) return;
    InPlaceTextEditor::keyPressEvent(event);
    WidenToText();
    return;
  }
  InPlaceTextEditor::keyPressEvent(event);
}

void CInPlaceEdit::keyReleaseEvent(QKeyEvent* event) {
  const uint32_t key = KeyStrokeOf(*event).key;
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return EndWithKey(key);
  QLineEdit::keyReleaseEvent(event);
}

void CInPlaceEdit::WidenToText() {
  const int needed = fontMetrics().horizontalAdvance(text()) + 5;
  if (needed <= contentsRect().width() || Grid() == nullptr) return;
  // x() is relative to the viewport, the editor's parent. At x 100 with 95 needed, a viewport 300
  // wide gives a width of 95, one 180 wide only 80.
  const int right = std::min(x() + needed, Grid()->viewport()->width());
  resize(right - x(), height());
}

// ---- IEC 61131-3 direct addresses and identifiers ----------------------------------------

CInPlace1131::CInPlace1131(CGridCtrl* grid, const GridEditorRequest& request)
    : CInPlace1131(grid, request, InPlaceTextCheck::Kind::kDirectAddress) {}

CInPlace1131::CInPlace1131(CGridCtrl* grid, const GridEditorRequest& request, InPlaceTextCheck::Kind kind)
    : InPlaceTextEditor(grid, IDC_INPLACE_1131, request, kind, request.firstKey) {
  // Set before Open, so that the first key's character already obeys the limit.
  if (kind == InPlaceTextCheck::Kind::kIdentifier && request.limit > 0) setMaxLength(request.limit);
  Open(request);
}

CInPlaceIdent1131::CInPlaceIdent1131(CGridCtrl* grid, const GridEditorRequest& request)
    : CInPlace1131(grid, request, InPlaceTextCheck::Kind::kIdentifier) {}

bool CInPlace1131::event(QEvent* event) {
  // Every typed character is screened before the edit sees it; Enter ends the edit
  // once the events on their way are handled.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const char character = KeyStrokeOf(*key).character;
    if (character == static_cast<char>(VK_RETURN)) {
      // End closes the editor, so it is queued rather than run inside the editor's own event. With
      // this as context, Qt drops the call if the editor is destroyed first.
      QMetaObject::invokeMethod(
          this, [this] { End(); }, Qt::QueuedConnection);
      return true;
    }
    if (character != 0 && !(key->modifiers() & Qt::ControlModifier) && !Screen(character)) return true;
  }
  return QLineEdit::event(event);
}

void CInPlace1131::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  deselect();
}
