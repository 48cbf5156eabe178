// What the process queue needs of the main frame's user interface: status texts,
// message boxes, beeps, the debug document, a download under way and the compiling
// dialog. The Qt main frame implements it on the UI thread; HeadlessProcessUi records
// every call.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "xchgqueue/CompilingProgression.h"

class ProcessUi {
 public:
  enum Icon { kIconNone, kIconInformation, kIconError };
  enum BeepKind { kBeepOk, kBeepWarning };

  virtual ~ProcessUi() = default;
  // The status bar's text, also appended to the output window.
  virtual void ShowStatusMessage(const std::string& text) = 0;
  // The status bar's text alone.
  virtual void SetStatusBarText(const std::string& text) = 0;
  virtual void ShowMessageBox(const std::string& caption, const std::string& text, Icon icon) = 0;
  virtual void Beep(BeepKind kind) = 0;
  // The debug document of the workspace's first sheet (nothing without a sheet).
  virtual void OpenDebugDocument() = 0;
  virtual void CloseDebugDocument() = 0;
  // A download runs from its request until its reply, or until the live control ends:
  // the debug diagram offers no other sheet meanwhile.
  virtual void SetDownloadRunning(bool running) = 0;
  // The modeless compiling dialog: false when it cannot be made.
  virtual bool OpenCompilingDialog() = 0;
  virtual void CloseCompilingDialog() = 0;
  virtual void UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) = 0;
};

class HeadlessProcessUi : public ProcessUi {
 public:
  struct Box {
    std::string caption;
    std::string text;
    Icon icon;
  };

  void ShowStatusMessage(const std::string& text) override;
  void SetStatusBarText(const std::string& text) override;
  void ShowMessageBox(const std::string& caption, const std::string& text, Icon icon) override;
  void Beep(BeepKind kind) override;
  void OpenDebugDocument() override;
  void CloseDebugDocument() override;
  void SetDownloadRunning(bool running) override;
  bool OpenCompilingDialog() override;
  void CloseCompilingDialog() override;
  void UpdateCompilingDialog(const tagCOMPILINGPROGRESSION& record) override;

  // Copies of what was recorded.
  std::vector<std::string> StatusMessages() const;
  std::vector<Box> Boxes() const;
  std::vector<BeepKind> Beeps() const;
  bool DebugDocumentOpen() const;
  bool DownloadRunning() const;
  bool CompilingDialogOpen() const;
  tagCOMPILINGPROGRESSION CompilingRecord() const;
  std::string StatusBar() const;
  bool HasStatus(const std::string& text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> status_;
  std::string statusBar_;
  std::vector<Box> boxes_;
  std::vector<BeepKind> beeps_;
  bool debugDocument_ = false;
  bool downloadRunning_ = false;
  bool compilingDialog_ = false;
  tagCOMPILINGPROGRESSION record_{};
};
