// The modeless window that shows a build's progress: the frame creates it when a
// compile starts, hands it every progress record and destroys it when the build
// ends or its button asks the frame to (USERMSG_CLOSE_COMPILING_DIALOG); Escape and
// the title bar's close button ask as the button does. None of them stops the build.
#pragma once

#include "qzstudio/dialogs/CompilingTexts.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DCompiling : public kQC_DialogBase {
 public:
  enum : int { kIdGroup = 303, kIdHeading = 215, kIdStatus = 210, kIdButton = 304 };

  explicit DCompiling(QWidget* parent);

  int OnInitDialog() override;
  // The record's selected texts into the window.
  void SetProgress(const tagCOMPILINGPROGRESSION& record);
  // What the window shows.
  CompilingTexts Texts() const;

  // The button, Escape and the title bar's close button: the frame is asked to close
  // the window.
  void reject() override;
};
