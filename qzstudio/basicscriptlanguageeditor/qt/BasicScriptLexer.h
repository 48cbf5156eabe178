// The colouring of the script view: Scintilla asks for the styles of a range, and
// every line of it is styled by ParseLine from the state the line before left in
// its line state. Styling goes on past the range only while a line's new end state
// differs from the one it had, so a typed character restyles what it changed.
// The style numbers are the editor's colour indices.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <vector>

#include "qzstudio/basicscriptlanguageeditor/ParseLine.h"

class BasicScriptLexer : public QsciLexerCustom {
 public:
  // The cell height of the editor's font in pixels.
  static constexpr int kFontHeight = 15;

  explicit BasicScriptLexer(QObject* parent = nullptr);

  const char* language() const override { return "BrioBASIC"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QColor defaultPaper(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

 private:
  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

  std::vector<ScriptColorBlock> blocks_;
};
