// What every IDE dialog, page and sheet offers its derived windows: child controls
// addressed by their ids through a map of the window, one-line helpers over them,
// the replacement of '@' placeholder texts by UI texts, and a one-time
// initialisation before the window is first shown.
//
// Texts cross this interface in the system's 8-bit code page. A helper given the id
// of a control that is not registered does nothing and answers its "missing" value.
#pragma once

#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commons/text/kQC_String.h"

// The background colour of the dialog bases (0x5C5C5C).
inline constexpr uint32_t kDialogBackgroundColor = 0x5C5C5C;

class DialogControls {
 public:
  explicit DialogControls(QWidget* window) : window_(window) {}
  virtual ~DialogControls() = default;
  DialogControls(const DialogControls&) = delete;
  DialogControls& operator=(const DialogControls&) = delete;

  // Registers a child control under an id (a second registration of the id replaces it).
  void AddControl(int id, QWidget* control);
  QWidget* GetControl(int id) const;
  // The id of a registered control, or 0.
  int GetControlId(const QWidget* control) const;
  // Gives a registered control a new id.
  void SetControlId(QWidget* control, int id);

  // Runs OnInitDialog the first time only.
  void EnsureInitialised();
  virtual int OnInitDialog() = 0;
  // Before the window shows: initialised, every frame (group box) below the controls
  // it surrounds and, the first time a dialog shows, the caret in its first editable
  // field unless it gave the focus to a control of its own.
  void PrepareToShow();

  // Caption = GetUiText(code); every registered control whose text begins with '@'
  // gets the UI text of its id. Controls are visited in creation order. 1.
  int TranslateTexts(uint16_t code);

  void EnableControl(int id, int flag);
  void ShowControl(int id, int flag);
  int HasControl(int id) const { return GetControl(id) != nullptr ? 1 : 0; }
  void FocusControl(int id);
  int SetCheck(int id, int state);
  int GetCheck(int id) const;
  // Radio groups: the radio buttons that follow the first one in creation order
  // under the same parent. -1 when none is checked.
  int GetRadioIndex(int firstId) const;
  int SetRadioIndex(int firstId, int index);
  int SetControlText(int id, const char* text);
  int SetControlTextString(int id, const kQC_String& text) { return SetControlText(id, text.GetSafeString()); }
  void GetControlText(int id, std::string& out) const;
  void GetControlTextBuffer(int id, char* buffer, std::size_t size) const;
  int GetControlTextString(int id, kQC_String& out) const;
  // The text in a string of the calling thread that the next call overwrites.
  const kQC_String& GetControlTextCopy(int id) const;
  int SetReadOnly(int id, int flag);
  int SetControlTextLimit(int id, int count);

  // Combo boxes (unsorted; item data 32-bit).
  void ResetComboContent(int id);
  int AddComboString(int id, const char* text);
  int AddComboItem(int id, const char* text, int32_t data);
  // Index of the first item with that data, -1 when none; 0 when the control is missing.
  int SelectComboItemByData(int id, int32_t data);
  // Data of the selected item; 0 when none is selected or the control is missing.
  int32_t GetComboSelectedData(int id) const;
  // Index of the first item beginning with the text (any case), -1 when none; 0 when missing.
  int FindComboString(int id, const char* text) const;
  int GetComboItemText(int id, int index, kQC_String& out) const;
  // Selected index, -1 when none; 0 when the control is missing.
  int GetComboSelection(int id) const;
  int SetComboSelection(int id, int index);

  // Tooltips are the controls' own; 0 for a null control.
  int AddToolTip(QWidget* control, const char* text);

 protected:
  QWidget* window() const { return window_; }

 private:
  template <class Control>
  Control* Find(int id) const;
  std::vector<QRadioButton*> RadioGroup(int firstId) const;

  QWidget* window_;
  bool initialised_ = false;
  bool shown_ = false;
  std::vector<std::pair<int, QPointer<QWidget>>> controls_;
};

// The group boxes of the window lowest among their siblings, the larger of two lower:
// a frame drawn around controls (its siblings) never lies over them and takes their clicks.
void StackFramesLowest(QWidget* window);
// The first field of the window's focus chain that takes typing (a line edit, text
// edit, editable combo box or spin box, visible, enabled and not read-only), or null.
QWidget* FirstEditableField(QWidget* window);

// The text of a widget as its kind shows it (labels, buttons, group titles, edits,
// editable combo boxes), in the 8-bit code page; and setting it.
std::string GetWidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const char* text);
