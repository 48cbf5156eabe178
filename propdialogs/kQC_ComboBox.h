// The drop-down list of the property dialogs: an editable QComboBox in place of the
// standard "COMBOBOX" window. Attached (only for channel-text lists), its inner edit
// takes at most 15 characters and passes Escape, Tab, Shift+Tab and Return to the
// dialog.
#pragma once

#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/propdialogs_api.h"

class PROPDIALOGS_API kQC_ComboBox : public kQC_ControlBase {
 public:
  static constexpr int kAttachedTextLimit = 15;

  QWidget* CreateWindow(QWidget* parent) override;
  // A drop-down list's described height includes its opened list: the window takes
  // one line of it.
  QRect FitWindow(const QWidget& window, const QRect& described) const override;
  int Attach(QWidget* window) override;
  void SetText(const char* text) override;
  void GetText(char* buffer, uint16_t size) override;

  // The inner edit found by Attach, or null.
  QWidget* GetExtraWord() const { return childEdit_; }
  // Appends an item to the list.
  void AddString(const char* text);

 private:
  QPointer<QWidget> childEdit_;
};
