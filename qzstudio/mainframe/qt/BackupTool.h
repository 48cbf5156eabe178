// The frame's backups: Ctrl+Alt+B packs the open workspace into a new archive of its
// "bck" folder; Ctrl+Alt+C opens the crash recovery dialog over that folder. Neither
// has a menu entry.
#pragma once

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class BackupTool {
 public:
  BackupTool(FrameServices& frame, CommandRegistry& commands);

  // kCmdBackupArchive: a new archive in the workspace's "bck" folder of the workspace file, its
  // project configuration file and every sheet of the workspace. 1; 0 (internal
  // error -5, no archive written) when it cannot be made; 0 without writing while no
  // workspace is open.
  static int CreateBackupArchive();
  // kCmdCrashRecover: the crash recovery dialog over the workspace's backup folder; its answer
  // is not used.
  void OpenCrashRecoverDialog();

 private:
  FrameServices& frame_;
};
