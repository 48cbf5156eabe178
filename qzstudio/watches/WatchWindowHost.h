// What the watch window needs of the IDE around it: the workspace's sheets, the
// variables mapping, the live-control queue and the watch dialogs. The main frame
// implements it; tests lend a fake.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/typ1131.h"

class WatchEntry;
class WatchSectionList;

class WatchWindowHost {
 public:
  enum class SheetState { kMissing, kClosed, kOpen };

  virtual ~WatchWindowHost() = default;

  // The display name of the sheet's workspace item (empty when there is none).
  virtual std::string SheetName(int16_t sheet) = 0;
  virtual SheetState GetSheetState(int16_t sheet) = 0;
  // 0 when the text (a direct address or a project variable's name) resolves.
  virtual int ResolveAddress(DirectAddress& record, const char* text) = 0;
  virtual void MarkWorkspaceModified() = 0;
  // Pushes the watches upload request to the live-control queue: 1, or 0 when the
  // queue does not exist.
  virtual int PushWatchesUpload() = 0;

  // The watch dialogs: whether each is available, and a modal run on a copy (1 for
  // OK, anything else for Cancel or a dialog that is not available).
  virtual bool HasSectionsDialog() = 0;
  virtual int RunSectionsDialog(WatchSectionList& sections) = 0;
  virtual bool HasPropertiesDialog() = 0;
  virtual int RunPropertiesDialog(WatchEntry& entry) = 0;
};
