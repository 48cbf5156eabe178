// The watch window's view of the IDE, as the main frame gives it: the workspace's
// sheets, the variables mapping and the live-control thread's upload request. The
// watch dialogs are windows: here none (the window greys what opens them), the
// frame's own host (FrameWatchDialogs) takes them from the dialog table.
#pragma once

#include "qzstudio/watches/WatchWindowHost.h"

class FrameWatchHost : public WatchWindowHost {
 public:
  std::string SheetName(int16_t sheet) override;
  SheetState GetSheetState(int16_t sheet) override;
  int ResolveAddress(DirectAddress& record, const char* text) override;
  void MarkWorkspaceModified() override;
  int PushWatchesUpload() override;
  bool HasSectionsDialog() override { return false; }
  int RunSectionsDialog(WatchSectionList&) override { return 0; }
  bool HasPropertiesDialog() override { return false; }
  int RunPropertiesDialog(WatchEntry&) override { return 0; }
};
