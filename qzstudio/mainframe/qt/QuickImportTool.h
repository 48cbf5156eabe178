// Quick FBD import: one sheet file made, in one step, a new one-sheet workspace in its
// folder: the file copied beside itself as .dfb, the workspace named after it, its
// sheet open and everything saved.
#pragma once

#include <string>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class QuickImportTool {
 public:
  QuickImportTool(FrameServices& frame, CommandRegistry& commands);

  // A picked .fbd file copied beside itself as .dfb (asking before overwriting one)
  // and made a new workspace of that one sheet in the file's folder, open and saved;
  // 1 (also for a picked .dfb, which is left alone), or 0 when cancelled or it failed.
  int QuickFbdImport();
  int PickFbdFile(std::string& path);
  // 0 when a file of the path exists and the user does not want it replaced.
  static int ConfirmOverwrite(const std::string& path);

 private:
  FrameServices& frame_;
};
