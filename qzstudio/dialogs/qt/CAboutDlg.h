// The about box of the Help menu: the program's picture beside its title lines and
// version block, centred on its parent (the main window without one), closed by OK.
#pragma once

#include <QPointer>

#include "commons/text/kQC_String.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class QPlainTextEdit;

class CAboutDlg : public kQC_DialogBase {
 public:
  enum : int { kIdPicture = 976, kIdText = 373 };

  explicit CAboutDlg(QWidget* parent);

  void SetCaption(const char* caption) { caption_ = caption; }
  QPlainTextEdit& Text() const { return *text_; }

  int OnInitDialog() override;

 private:
  kQC_String caption_;
  QPlainTextEdit* text_;
  QPointer<QWidget> centreOn_;
};
