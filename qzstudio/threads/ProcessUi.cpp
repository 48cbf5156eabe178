/*
 * Keeps in memory what the process queue asks of the user interface, so that it can be inspected
 * without a window. Texts, boxes and beeps pile up in call order and nothing here clears them,
 * while the debug document, download and compiling dialog calls keep just the latest state.
 * Writers and readers take the same mutex, and the readers return copies, so a result stays
 * unchanged while recording goes on.
 */
#include "qzstudio/threads/ProcessUi.h"

#include <algorithm>

void HeadlessProcessUi::ShowStatusMessage(const std::string& text) {
  std::lock_guard lock(mutex_);
  status_.push_back(text);
  statusBar_ = text;
}

// Leaves the history alone, so HasStatus does not find a text that was set only here.
void HeadlessProcessUi::SetStatusBarText(const std::string& text) {
  std::lock_guard lock(mutex_);
  statusBar_ = text;
}

void HeadlessProcessUi::ShowMessageBox(const std::string& caption, const std::string& text, Icon icon) {
  std::lock_guard lock(mutex_);
  boxes_.push_back({caption, text, icon});
}

void HeadlessProcessUi::Beep(BeepKind kind) {
  std::lock_guard lock(mutex_);
  beeps_.push_back(kind);
}

void HeadlessProcessUi::OpenDebugDocument() {
  std::lock_guard lock(mutex_);
  debugDocument_ = true;
}

void HeadlessProcessUi::CloseDebugDocument() {
  std::lock_guard lock(mutex_);
  debugDocument_ = false;
}

void HeadlessProcessUi::SetDownloadRunning(bool running) {
  std::lock_guard lock(mutex_);
  downloadRunning_ = running;
}

// Reports success each time, so a caller's path for a dialog that cannot be made is not taken
// here.
bool HeadlessProcessUi::OpenCompilingDialog() {
  std::lock_guard lock(mutex_);
  compilingDialog_ = true;
  return true;
}

void HeadlessProcessUi::CloseCompilingDialog() {
  std::lock_guard lock(mutex_);
  compilingDialog_ = false;
}

void HeadlessProcessUi::UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) {
  std::lock_guard lock(mutex_);
  // A record that comes while the dialog is closed is dropped. Closing does not reset the last
  // one, so CompilingRecord still returns it afterwards.
  if (compilingDialog_) record_ = record;
}

std::vector<std::string> HeadlessProcessUi::StatusMessages() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::vector<HeadlessProcessUi::Box> HeadlessProcessUi::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<ProcessUi::BeepKind> HeadlessProcessUi::Beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

bool HeadlessProcessUi::DebugDocumentOpen() const {
  std::lock_guard lock(mutex_);
  return debugDocument_;
}

bool HeadlessProcessUi::DownloadRunning() const {
  std::lock_guard lock(mutex_);
  return downloadRunning_;
}

bool HeadlessProcessUi::CompilingDialogOpen() const {
  std::lock_guard lock(mutex_);
  return compilingDialog_;
}

tagCOMPILINGPROGRESSION HeadlessProcessUi::CompilingRecord() const {
  std::lock_guard lock(mutex_);
  return record_;
}

std::string HeadlessProcessUi::StatusBar() const {
  std::lock_guard lock(mutex_);
  return statusBar_;
}

bool HeadlessProcessUi::HasStatus(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::find(status_.begin(), status_.end(), text) != status_.end();
}
