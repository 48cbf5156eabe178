/*
 * Connects a Scintilla editor to its document in both directions: the document reads and replaces
 * the text through the view, and the editor's modified flag is sent to the document when it
 * changes. The view registers itself with the document when built and withdraws when destroyed, so
 * the document must outlive it. Ctrl+S is caught before shortcuts are tried and goes through the
 * workspace to the main frame.
 */
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"

#include <QKeyEvent>

#include "platform/qt/QtText.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptLexer.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

bool IsSaveKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_S && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

BasicScriptEditorView::BasicScriptEditorView(BasicScriptEditorDoc& document, QWidget* parent)
    : QsciScintilla(parent), doc_(document), lexer_(new BasicScriptLexer(this)) {
  setUtf8(true);
  setEolMode(EolUnix);
  setLexer(lexer_);
  setPaper(QColor(0, 0, 0));
  setCaretForegroundColor(QColor(255, 255, 255));
  setSelectionBackgroundColor(QColor(255, 255, 255));
  setSelectionForegroundColor(QColor(0, 0, 0));
  setMarginWidth(1, 0);
  connect(this, &QsciScintilla::modificationChanged, this, [this](bool modified) { doc_.SetModified(modified); });
  doc_.SetBufferView(this);
}

BasicScriptEditorView::~BasicScriptEditorView() {
  // Another view may have taken over as the buffer, and its registration has to survive.
  if (doc_.GetBufferView() == this) doc_.SetBufferView(nullptr);
}

std::string BasicScriptEditorView::CurrentText() const { return platform::FromQString(text()); }

void BasicScriptEditorView::ShowText(const std::string& shown) {
  setText(platform::ToQString(shown));
  // Undo must not lead back to the text shown before.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  setModified(false);
}

void BasicScriptEditorView::MarkSaved() { setModified(false); }

int BasicScriptEditorView::OnFileSave() {
  WorkspaceManager& workspace = GetWorkspaceManager();
  const WorkspaceItem* item = workspace.GetItemByDocument(&doc_);
  if (item == nullptr || workspace.GetFrame() == nullptr) return 0;
  workspace.GetFrame()->SaveItemDocument(*item);
  return 1;
}

// Ctrl+S is the editor's own before any shortcut of the frame.
bool BasicScriptEditorView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsSaveKey(*static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of triggering a
    // shortcut.
    event->accept();
    return true;
  }
  return QsciScintilla::event(event);
}

void BasicScriptEditorView::keyPressEvent(QKeyEvent* event) {
  if (IsSaveKey(*event)) {
    OnFileSave();
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}
