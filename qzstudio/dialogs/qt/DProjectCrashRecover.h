// The modal "Crash Project File Recover" dialog: the files of the newest whole
// backup archive of the project's backup folder, with the dates they were packed.
// It only reads the archive: the transfer buttons, Browse and Recover do nothing,
// and OK and Cancel only close it.
#pragma once

#include <string>

#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"
#include "qzstudio/workspace/BackupManager.h"

class kQC_ListCtrl;

class DProjectCrashRecover : public kQC_DialogBase, public MessageWindow {
 public:
  enum : int {
    kIdArchives = 1289,
    kIdArchiveFiles = 1291,
    kIdRecoverFiles = 1287,
    kIdMoveOne = 916,
    kIdMoveAll = 917,
    kIdTakeBackOne = 918,
    kIdTakeBackAll = 919,
    kIdBrowse = 1295,
    kIdRecover = 1293,
  };

  explicit DProjectCrashRecover(QWidget* parent);

  // The project's backup folder; set before the dialog runs (empty: no archive).
  void SetBackupFolder(const std::string& folder) { backupFolder_ = folder; }

  int OnInitDialog() override;

  // The list notifications.
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { Send(message, wParam, lParam); }

 private:
  void UpdateTransferButtons();

  std::string backupFolder_;
  BackupManager backup_;
  kQC_ListCtrl* archiveFiles_;
  kQC_ListCtrl* recoverFiles_;
};
