/*
 * Builds the dialog's controls in code and registers them under the ids by which the later methods
 * find them. OnInitDialog translates the texts and starts the animation, so the window is complete
 * only after initialisation, not after construction. A status given to SetStatus is passed to the
 * thread of the dialog before it touches a control.
 */
#include "qzstudio/report/qt/DPrintProgress.h"

#include <QBuffer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "qzstudio/splashscreen/AnimationResources.h"

DPrintProgress::DPrintProgress(QWidget* parent) : kQC_DialogBase(kTemplateId, parent) {
  setWindowTitle("@TA@");
  auto* frame = new QGroupBox("@TA@", this);
  auto* status = new QLabel("@TA@", frame);
  status->setMinimumWidth(220);
  auto* progress = new QProgressBar(frame);
  progress->setRange(0, 100);
  progress->setValue(0);
  auto* picture = new QLabel(frame);
  picture->setAlignment(Qt::AlignCenter);
  auto* button = new QPushButton("@TA@", this);
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(status);
  inner->addWidget(progress);
  inner->addWidget(picture);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  outer->addWidget(button, 0, Qt::AlignCenter);
  // GetControl hands these back by id and the callers cast without a check, so kIdProgress must
  // stay a QProgressBar and kIdPicture a QLabel.
  AddControl(kIdFrame, frame);
  AddControl(kIdStatus, status);
  AddControl(kIdProgress, progress);
  AddControl(kIdPicture, picture);
  AddControl(kIdButton, button);
  setModal(false);
}

int DPrintProgress::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(kTemplateId);
  StartAnimation();
  return 1;
}

void DPrintProgress::StartAnimation() {
  // The bytes are kept in a member because QBuffer reads this array in place for as long as the
  // movie plays; a local array would be gone after the return.
  animationFile_ = LoadAnimationResource(kAnimationPrinting);
  auto* file = new QBuffer(&animationFile_, this);
  auto* movie = new QMovie(file, "gif", this);
  if (!movie->isValid()) return;
  static_cast<QLabel*>(GetControl(kIdPicture))->setMovie(movie);
  movie->start();
}

void DPrintProgress::SetStatus(const PrintJobStatus& status) {
  // The status is copied into the lambda, since a call from another thread is queued and runs
  // after the caller has gone on. On the dialog's own thread the call runs at once. A queued call
  // is dropped if the dialog is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, status] {
        SetControlText(kIdStatus, status.text.c_str());
        static_cast<QProgressBar*>(GetControl(kIdProgress))->setValue(status.percent);
      },
      Qt::AutoConnection);
}

std::string DPrintProgress::GetStatusText() const {
  std::string text;
  GetControlText(kIdStatus, text);
  return text;
}

int DPrintProgress::GetPercent() const { return static_cast<QProgressBar*>(GetControl(kIdProgress))->value(); }

void DPrintProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // only the job's end closes it
  kQC_DialogBase::keyPressEvent(event);
}
