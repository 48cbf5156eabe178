// The two questions of a variables import as small dialogs: what to do with the
// existing table (replace or add: options 1 and 2) and how to treat duplicated names
// (numbered suffixes or editing them: options 0 and 1).
#pragma once

#include "qzstudio/docview/qt/kQC_DialogBase.h"

class DVarImpOptions : public kQC_DialogBase {
 public:
  explicit DVarImpOptions(QWidget* parent);
  int OnInitDialog() override;
  void accept() override;
  // 1 replace, 2 add.
  int GetOption() const { return option_; }

 private:
  int option_ = 2;
};

class DVarImpDup : public kQC_DialogBase {
 public:
  explicit DVarImpDup(QWidget* parent);
  int OnInitDialog() override;
  void accept() override;
  // 0 numbered suffixes, 1 edit the names.
  int GetOption() const { return option_; }

 private:
  int option_ = 0;
};
