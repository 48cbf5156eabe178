// A spin control for a floating value: two arrow buttons that step a SpinValue and a
// buddy edit that shows the value with its decimals (and supplies typed values).
// After a change that reached a buddy it sends USERMSG_SPIN_CHANGED (1124; wParam
// the control's id, lParam 0) to its parent window at once, unless quiet.
#pragma once

#include <QPointer>
#include <QWidget>

#include "commons/text/kQC_String.h"
#include "qzstudio/controls/SpinValue.h"
#include "qzstudio/core/UserMessages.h"

class DialogControls;
class QLineEdit;
class QToolButton;

class kQC_SpinCtrl : public QWidget {
 public:
  kQC_SpinCtrl(QWidget* parent, int id);

  int SetRange(double maximum, double minimum, double step) { return value_.SetRange(maximum, minimum, step); }
  void SetDecimals(int decimals) { value_.SetDecimals(decimals); }
  void SetBuddyWindow(QLineEdit* buddy) { buddy_ = buddy; }
  // The buddy as the control `id` of a dialog; 1.
  int SetBuddyControl(int id, DialogControls* dialog);
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  void SetUserFlag(bool flag) { userFlag_ = flag; }
  bool GetUserFlag() const { return userFlag_; }

  // Clamped value, buddy text; 1.
  int SetValue(double value);
  double GetValue() const { return value_.GetValue(); }
  // Takes the buddy's value as it stands (called when its text changes).
  void UpdateFromBuddy();
  int IsBuddyValueInRange() const { return value_.IsInRange(ReadBuddyValue()) ? 1 : 0; }
  // The buddy's number; 0.0 without a buddy.
  double ReadBuddyValue() const;

  // One step up (+1) or down (-1), as the arrow buttons do.
  void StepBy(int delta);
  const SpinValue& Value() const { return value_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  // The printf format of the buddy text; by default "%.<decimals>f".
  virtual void GetValueFormat(kQC_String* format) const;

 private:
  QLineEdit* Buddy() const;
  void UpdateBuddyText();
  void NotifyChanged();

  SpinValue value_;
  int id_;
  QToolButton* up_;
  QToolButton* down_;
  QPointer<QLineEdit> buddy_;
  int buddyId_ = 0;
  DialogControls* buddyDialog_ = nullptr;
  bool quiet_ = false;
  bool userFlag_ = false;
};
