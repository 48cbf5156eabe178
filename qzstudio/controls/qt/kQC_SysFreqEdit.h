// The frequency edit (SysFreqFilter over the IDE's filtered edit): typed characters
// pass the filter or beep (twice for one outside the allowed set); cyan on black
// until told otherwise. Like every filtered edit it makes its spin buddy (a
// kQC_SpinCtrl of the parent dialog) follow the text and sends USERMSG_EDIT_CHANGED
// to its parent on every change.
#pragma once

#include "qzstudio/controls/SysFreqFilter.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"

namespace ide {

class kQC_SysFreqEdit : public kQC_EditEx {
 public:
  kQC_SysFreqEdit(QWidget* parent, int id);

  // `set` in the system's 8-bit code page; switches the filter on.
  void SetAllowedCharacters(const char* set) { filter_.SetAllowedCharacters(set != nullptr ? set : ""); }
  void SetTextColour(platform::Color color) { SetTextColor(color); }
  void SetBkColour(platform::Color color) { SetBackgroundColor(color); }
  void SetColours(platform::Color text, platform::Color background) { SetColors(text, background); }
  // Black on white.
  void ResetColours() { ResetColors(); }
  void SetBuddySpinId(int id) { SetSpinBuddyId(id); }
  // The system's fixed-pitch font.
  void UseFixedFont();
  const SysFreqFilter& Filter() const { return filter_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SysFreqFilter filter_;
};

}  // namespace ide
