// The grid's text editors over a cell: CInPlaceEdit (editor type 1, free text of the
// column's characters), CInPlace1131 (type 16, an IEC 61131-3 direct address such as
// %IX0.1) and CInPlaceIdent1131 (type 32, an IEC 61131-3 identifier). Each opens with
// the cell's text and the key that opened it, screens what is typed
// (InPlaceTextCheck; a refused character beeps) and ends on the loss of the focus,
// reporting its text and the key that ended it.
//
// The free-text editor gives the focus back to the grid on the release of Tab, Enter
// or Escape (Escape first puts the cell's text back), and on the arrow and page keys
// when it was opened by typing or Ctrl is held; it widens to its text up to the
// grid's right edge. The IEC editors colour a text that does not parse red on black,
// end on Enter and report the key 0.
#pragma once

#include <QLineEdit>

#include "qzstudio/controls/grid/InPlaceTextCheck.h"
#include "qzstudio/controls/grid/qt/InPlaceEditorLink.h"

class InPlaceTextEditor : public QLineEdit, public InPlaceEditorLink {
 public:
  bool IsValid() const { return check_.IsValid(); }

 protected:
  InPlaceTextEditor(CGridCtrl* grid, int32_t id, const GridEditorRequest& request, InPlaceTextCheck::Kind kind,
                    uint32_t firstKey);
  // Acts on the key that opened the editor (the derived editor is complete then).
  void Open(const GridEditorRequest& request);
  // A typed character through the screening: false (after a beep) when refused.
  bool Screen(char character);
  // Types a character the screening let through.
  void Type(char character);
  void End();
  // Keys stay with the editor, as an edit control keeps them: none reaches the grid.
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  uint32_t lastKey_ = 0;
  bool exitOnArrows_;

 private:
  // The first key's character, sent to the edit as if typed.
  virtual void SendFirstCharacter(char character) = 0;
  void ShowColors();

  InPlaceTextCheck check_;
};

class CInPlaceEdit : public InPlaceTextEditor {
 public:
  CInPlaceEdit(CGridCtrl* grid, const GridEditorRequest& request);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void SendFirstCharacter(char character) override;
  void EndWithKey(uint32_t key);
  void WidenToText();
};

class CInPlace1131 : public InPlaceTextEditor {
 public:
  CInPlace1131(CGridCtrl* grid, const GridEditorRequest& request);

 protected:
  CInPlace1131(CGridCtrl* grid, const GridEditorRequest& request, InPlaceTextCheck::Kind kind);
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void SendFirstCharacter(char character) override { Type(character); }
};

class CInPlaceIdent1131 : public CInPlace1131 {
 public:
  CInPlaceIdent1131(CGridCtrl* grid, const GridEditorRequest& request);
};
