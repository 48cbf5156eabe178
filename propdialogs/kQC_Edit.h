// The text entry of the property dialogs: a QLineEdit in place of the standard
// "EDIT" window; Escape, Tab, Shift+Tab and Return reach the dialog.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_Edit : public kQC_ControlBase {
 public:
  QWidget* CreateWindow(QWidget* parent) override;
  int Attach(QWidget* window) override;
  void SetText(const char* text) override;
  void GetText(char* buffer, uint16_t size) override;
  void SetFont(const platform::Font& font) override;
  // Limits the text to `characters`.
  void LimitText(int characters);
};

// Text between the controls' 8-bit form and Qt: the text into a buffer of `size`
// bytes (cut, always terminated when size > 0).
void CopyWidgetText(const QString& text, char* buffer, uint16_t size);
QString WidgetText(const char* text);
