/*
 * Answers the watch window's questions by passing them on to the workspace manager, the variables
 * mapping and the live-control queue; it keeps no state of its own.
 */
#include "qzstudio/mainframe/FrameWatchHost.h"

#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/workspace/WorkspaceManager.h"

std::string FrameWatchHost::SheetName(int16_t sheet) {
  // Sheet numbers arrive signed, and the cast restores the unsigned item id: -25536 becomes 40000.
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(static_cast<uint16_t>(sheet));
  return item ? item->displayName : std::string();
}

WatchWindowHost::SheetState FrameWatchHost::GetSheetState(int16_t sheet) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(static_cast<uint16_t>(sheet));
  // Has to precede IsOpened, which needs an item.
  if (!item) return SheetState::kMissing;
  return item->IsOpened() ? SheetState::kOpen : SheetState::kClosed;
}

int FrameWatchHost::ResolveAddress(DirectAddress& record, const char* text) {
  return VariablesMapping_ResolveAddress(record, text);
}

void FrameWatchHost::MarkWorkspaceModified() { GetWorkspaceManager().SetModified(1); }

int FrameWatchHost::PushWatchesUpload() { return LiveControl_Push(REQ_LIVECONTROLMSG_UPLOAD_WATCHES, 0); }
