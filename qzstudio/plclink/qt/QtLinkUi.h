// The controller link's two modeless dialogs as windows over the main frame: the
// progress dialog "Communicating with PLC" (status, file name, progress bar, Abort)
// and the retry dialog "Communication" (message, countdown, ReTry, Abort). The link
// calls them on the thread that runs its command; every call is posted to the UI
// thread and never waits for it. Abort and ReTry press the link's flags; the progress
// dialog's cancel command (Escape) is its Abort.
//
// Made, it becomes the link's dialogs; destroyed, it gives the link back the ones it
// had before.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "plclink/LinkUi.h"

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

class QtLinkUi : public QObject, public plclink::LinkUi {
 public:
  // Control ids of the two dialogs (their widgets' object names).
  enum : int {
    kIdAbort = 2,
    kIdProgressBar = 1000,
    kIdFileName = 1002,
    kIdStatus = 1004,
    kIdRetryAbort = 1008,
    kIdRetry = 1009,
    kIdRetryMessage = 1010,
    kIdCountdown = 1011,
  };

  explicit QtLinkUi(QWidget* owner);
  ~QtLinkUi() override;
  QtLinkUi(const QtLinkUi&) = delete;
  QtLinkUi& operator=(const QtLinkUi&) = delete;

  void ShowProgress(void* owner) override;
  void ProgressStatus(const char* text, const char* path, int position) override;
  void CloseProgress() override;
  void ShowRetry(void* owner, const char* message) override;
  void RetryCountdown(const char* text) override;
  void CloseRetry() override;

  // The open dialogs (null when closed).
  QDialog* ProgressDialog() const { return progress_; }
  QDialog* RetryDialog() const { return retry_; }

 private:
  void Post(std::function<void()> call);
  // `dialog` given its caption, size and modelessness.
  QDialog* MakeDialog(QDialog* dialog, const char* caption, int width, int height);
  QDialog* MakeProgress();
  QDialog* MakeRetry();

  QWidget* owner_;
  plclink::LinkUi* previous_;
  QPointer<QDialog> progress_;
  QPointer<QDialog> retry_;
  QLabel* status_ = nullptr;
  QLabel* file_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* countdown_ = nullptr;
};
