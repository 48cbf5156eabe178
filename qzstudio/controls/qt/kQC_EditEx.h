// The filtered edit of the IDE's dialogs, pages and panes (EditExModel under a
// QLineEdit): every key press is screened before the edit sees it, the last
// check's colour pair shows as the palette's text and base colours, and the edit
// tells its parent window about changes (USERMSG_EDIT_CHANGED, sent at once),
// Enter, typed characters and focus loss (posted), each with the edit's id as
// wParam and 0 as lParam. A spin buddy (a kQC_SpinCtrl of the parent dialog)
// follows the text.
#pragma once

#include <QLineEdit>
#include <cstdint>

#include "qzstudio/controls/EditExModel.h"
#include "qzstudio/core/UserMessages.h"

namespace ide {

class kQC_EditEx : public QLineEdit {
 public:
  kQC_EditEx(QWidget* parent, int id);

  int GetId() const { return id_; }
  // `chars` in the system's 8-bit code page.
  void SetAllowedChars(const char* chars) { model_.SetAllowedChars(chars != nullptr ? chars : ""); }
  // 0: every typed character is taken (SetAllowedChars switches the filter on again).
  void SetCharacterFilter(int flag) { model_.SetCharacterFilter(flag != 0); }
  void SetIdentifierMode(int flag) { model_.SetIdentifierMode(flag != 0); }
  void SetDirectAddressMode(int flag) { model_.SetDirectAddressMode(flag != 0); }
  void SetTolerateInvalidStart(int flag) { model_.SetTolerateInvalidStart(flag != 0); }
  void SetNotifyEnter(int flag) { model_.SetNotifyEnter(flag != 0); }
  void SetNotifyChar(int flag) { model_.SetNotifyChar(flag != 0); }
  void SetNotifyKillFocus(int flag) { model_.SetNotifyKillFocus(flag != 0); }
  // 1 refuses all input; another non-zero value refuses typing and the context menu.
  // The line edit itself is read-only too, so that what looks for a field to type in
  // passes it by.
  void SetReadOnly(int flag);

  void SetTextColor(platform::Color color);
  void SetBackgroundColor(platform::Color color);
  void SetColors(platform::Color text, platform::Color background);
  void ResetColors();

  // The control id of a kQC_SpinCtrl of the parent dialog that follows the text
  // (0 for none); 1.
  int SetSpinBuddyId(int id);
  bool IsValidIdentifier() const;
  const EditExModel& Model() const { return model_; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Post(uint32_t message);
  void OnTextChanged();
  void ShowColors();

  EditExModel model_;
  int id_;
  int spinBuddyId_ = 0;
};

}  // namespace ide
