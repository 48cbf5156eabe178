// The new-project dialog: a shell with its two edits (491 and 494) that has no
// window layout of its own and does nothing yet.
#pragma once

#include "qzstudio/docview/qt/kQC_DialogBase.h"

class CNewProjectDlg : public kQC_DialogBase {
 public:
  enum : int { kIdFirstEdit = 491, kIdSecondEdit = 494 };

  explicit CNewProjectDlg(QWidget* parent);
};
