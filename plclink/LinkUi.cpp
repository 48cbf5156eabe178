/*
 * Tracks which of the link's two dialogs is open and passes calls to the installed interface, or
 * to a recorder that keeps them as text lines. Showing a dialog sets its flag, status and
 * countdown texts pass only while it is set, and closing clears it. The recorder guards its lines
 * with a mutex.
 */
#include "plclink/LinkUi.h"

#include "platform/Format.h"
#include "plclink/TimeBase.h"

namespace plclink {

void RecordingLinkUi::Record(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

void RecordingLinkUi::ShowProgress(void*) { Record("show progress"); }

// Only the path may be null; the text goes straight into a std::string.
void RecordingLinkUi::ProgressStatus(const char* text, const char* path, int position) {
  std::string line = "progress " + std::string(text) + " " + std::to_string(position);
  if (path) line += " " + std::string(path);
  Record(std::move(line));
}

void RecordingLinkUi::CloseProgress() { Record("close progress"); }

void RecordingLinkUi::ShowRetry(void*, const char* message) { Record("show retry " + std::string(message)); }

void RecordingLinkUi::RetryCountdown(const char* text) { Record("countdown " + std::string(text)); }

void RecordingLinkUi::CloseRetry() { Record("close retry"); }

std::vector<std::string> RecordingLinkUi::Lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

void RecordingLinkUi::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

LinkUi* LinkDialogs::Install(LinkUi* ui) {
  LinkUi* previous = ui_;
  ui_ = ui;
  return previous;
}

void LinkDialogs::ShowProgress() {
  progressOpen_.store(true);
  Ui().ShowProgress(owner_);
}

void LinkDialogs::ProgressStatus(const char* text, const char* path, int position) {
  if (progressOpen_.load()) Ui().ProgressStatus(text, path, position);
}

void LinkDialogs::CloseProgress() {
  // The exchange clears the flag and yields its old value in one step, so only one of two closing
  // calls reaches the interface, and Link::Reset can close a dialog that was never shown.
  if (progressOpen_.exchange(false)) Ui().CloseProgress();
}

void LinkDialogs::ShowRetry() {
  retryOpen_.store(true);
  Ui().ShowRetry(owner_, "PLC doesn't responds ... ");
}

void LinkDialogs::RetryCountdownText(int seconds) {
  if (retryOpen_.load()) Ui().RetryCountdown(platform::Format("Automatic retry in %d seconds ...", seconds).c_str());
}

void LinkDialogs::CloseRetry() {
  if (retryOpen_.exchange(false)) Ui().CloseRetry();
}

void LinkDialogs::Abort() { time_.SetBreak(1); }

void LinkDialogs::AbortCommand() {
  if (progressOpen_.load()) time_.BreakCommand();
}

}  // namespace plclink
