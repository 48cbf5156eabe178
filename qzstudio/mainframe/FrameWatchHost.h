// The watch window's view of the IDE, as the main frame gives it: the workspace's
// sheets, the variables mapping, the live-control thread's upload request and the
// watch dialogs (not registered yet: the window greys what opens them).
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
