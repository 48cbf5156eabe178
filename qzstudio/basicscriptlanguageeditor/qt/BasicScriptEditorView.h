// BasicScriptEditorView: the editor of a script document, white keywords and grey
// text on black in "FixedSys", coloured line by line (BasicScriptLexer). It is the
// document's live buffer: the document reads the text from it when saving, and its
// modified state is the document's. Ctrl+S (command kCmdSaveScript) has the main frame save
// the document's workspace item.
#pragma once

#include <Qsci/qsciscintilla.h>

#include "qzstudio/basicscriptlanguageeditor/BasicScriptEditorDoc.h"

class BasicScriptLexer;

class BasicScriptEditorView : public QsciScintilla, public ScriptBufferView {
 public:
  explicit BasicScriptEditorView(BasicScriptEditorDoc& document, QWidget* parent = nullptr);
  ~BasicScriptEditorView() override;

  BasicScriptEditorDoc& GetDocument() { return doc_; }

  // ScriptBufferView.
  std::string CurrentText() const override;
  void ShowText(const std::string& text) override;
  void MarkSaved() override;

  // Command kCmdSaveScript: the main frame saves the item of the document; 1 when it had one.
  int OnFileSave();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  BasicScriptEditorDoc& doc_;
  BasicScriptLexer* lexer_;
};
