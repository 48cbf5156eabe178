// The link's two modeless dialogs behind an interface, so that the library stays
// free of any GUI: the progress dialog (status text, file name, progress bar and an
// Abort button) and the retry dialog (message, countdown, ReTry and Abort). The IDE
// installs its own implementation; the headless default records what it was asked.
//
// LinkDialogs keeps which dialog is open and forwards to the installed interface;
// calls for a dialog that is closed have no effect. The retry dialog's Abort sets the
// user-break flag and ReTry the retry-now flag, both atomic, so any thread may press
// them. The progress dialog's Abort breaks off the command that shows it and nothing
// after it: the link stays open.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace plclink {

class TimeBase;

class LinkUi {
 public:
  virtual ~LinkUi() = default;
  // `owner` is the caller's window (may be null).
  virtual void ShowProgress(void* owner) = 0;
  // `path` is null when the file name stays as it is.
  virtual void ProgressStatus(const char* text, const char* path, int position) = 0;
  virtual void CloseProgress() = 0;
  virtual void ShowRetry(void* owner, const char* message) = 0;
  virtual void RetryCountdown(const char* text) = 0;
  virtual void CloseRetry() = 0;
};

// The headless default: one line per call, e.g. "progress Downloading ... 50".
class RecordingLinkUi : public LinkUi {
 public:
  void ShowProgress(void* owner) override;
  void ProgressStatus(const char* text, const char* path, int position) override;
  void CloseProgress() override;
  void ShowRetry(void* owner, const char* message) override;
  void RetryCountdown(const char* text) override;
  void CloseRetry() override;

  std::vector<std::string> Lines();
  void Clear();

 private:
  void Record(std::string line);
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class LinkDialogs {
 public:
  explicit LinkDialogs(TimeBase& time) : time_(time) {}

  // Installs `ui` (null: the recording default); the previous one is returned.
  LinkUi* Install(LinkUi* ui);
  RecordingLinkUi& Recorder() { return recorder_; }
  void SetOwner(void* owner) { owner_ = owner; }

  void ShowProgress();
  void ProgressStatus(const char* text, const char* path, int position);
  void CloseProgress();
  void ShowRetry();
  void RetryCountdownText(int seconds);
  void CloseRetry();
  bool AnyOpen() const { return progressOpen_.load() || retryOpen_.load(); }
  bool RetryOpen() const { return retryOpen_.load(); }

  // The buttons: the retry dialog's Abort, the progress dialog's Abort (nothing while
  // the progress dialog is closed) and ReTry.
  void Abort();
  void AbortCommand();
  void RetryNow() { retryNow_.store(1); }
  int TakeRetryNow() { return retryNow_.exchange(0); }
  void ClearRetryNow() { retryNow_.store(0); }

 private:
  LinkUi& Ui() { return ui_ ? *ui_ : recorder_; }

  TimeBase& time_;
  RecordingLinkUi recorder_;
  LinkUi* ui_ = nullptr;
  void* owner_ = nullptr;
  std::atomic<bool> progressOpen_{false};
  std::atomic<bool> retryOpen_{false};
  std::atomic<int> retryNow_{0};
};

}  // namespace plclink
