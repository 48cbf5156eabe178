// The modal "Tools" dialog: the five external tools of a configuration archive, one
// shown at a time (working folder, command, arguments, environment, console, wait
// and time-out). Edits reach the shown tool when another is chosen or on OK, which
// writes all five into the archive; Cancel writes nothing. The dialog launches
// nothing and writes no file: the archive's owner saves it.
#pragma once

#include "qzstudio/dialogs/UserTools.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class ArchivePlus;

class CDlgTools : public kQC_DialogBase {
 public:
  enum : int {
    kIdTool = 521,
    kIdWorkingFolder = 515,
    kIdBrowseFolder = 517,
    kIdCommand = 503,
    kIdBrowseCommand = 506,
    kIdArguments = 525,
    kIdLaunchAndForget = 534,
    kIdWait = 532,
    kIdTimeout = 530,
    kIdTimeoutSpin = 535,
    kIdDefaultConsole = 523,
    kIdVirtualConsole = 527,
    kIdEnvironment = 519,
  };

  explicit CDlgTools(QWidget* parent);

  // The archive the tools are read from and written to; set before the dialog runs.
  void SetArchive(ArchivePlus* archive) { archive_ = archive; }

  int OnInitDialog() override;
  void accept() override;

  void OnSelectTool(int index);
  void OnBrowseFolder();
  void OnBrowseCommand();
  int GetCurrent() const { return current_; }

 private:
  void ShowTool(int index);
  void StoreTool(int index);

  ArchivePlus* archive_ = nullptr;
  int current_ = 0;
  bool loaded_ = false;
  UserTools tools_;
};
