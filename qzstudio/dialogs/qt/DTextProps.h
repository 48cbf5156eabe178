// The modal "Text Properties" dialog of a sheet's text: its text (at most 512
// characters typed, Ctrl+Enter a line end), whether its colours apply with the
// foreground and background colour, its origin (nine buttons laid out as a keypad),
// whether its border applies with the border colour, and its font size from a list.
// It edits copies of the text and of the object's two style records, which the
// opener puts in before the run and takes back after OK; fields it does not show
// pass through. Enter is OK wherever the focus is; Apply does nothing.
#pragma once

#include "qzstudio/dialogs/TextProperties.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class ColorPicker;
class QPlainTextEdit;
namespace ide {
class kQC_ComboBox;
}

class DTextProps : public kQC_DialogBase {
 public:
  enum : int {
    kIdText = 266,
    kIdApplyColors = 244,
    kIdForeground = 275,
    kIdBackground = 274,
    kIdApplyBorder = 255,
    kIdBorder = 264,
    kIdSize = 261,
    kIdOk = 272,
    kIdCancel = 273,
    kIdApply = 25,
  };

  explicit DTextProps(QWidget* parent);

  int OnInitDialog() override;
  void OnOK();

  void SetData(const kQC_String& text, const SchemaFontDescription& font, const SchemaTextBlockStyle& style);
  void GetData(kQC_String& text, SchemaFontDescription& font, SchemaTextBlockStyle& style) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ColorPicker* AddPicker(int id, const char* label, int top);
  void LimitText();

  TextProperties data_;
  QString shown_;  // the text as the edit was given it
  QPlainTextEdit* text_;
  ide::kQC_ComboBox* sizes_;
};
