// The frame's debug document: at most one read-only copy of a workspace sheet (mode
// 'D', titled "Debug") on which the animation is drawn, opened when the controller
// runs, switched to another sheet by the debug bar's sheet selector or the workspace
// tree (USERMSG_CHANGE_DEBUG_DOCUMENT) and closed when live control, the run or the
// connection ends. While a download runs its sheet selector is not offered.
#pragma once

#include <cstdint>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class SchemaEditorFrame;

class DebugDocumentTool {
 public:
  DebugDocumentTool(FrameServices& frame, CommandRegistry& commands);

  // Opens the one debug document (reusing it) with the item's sheet; 1.
  int OpenDebugDocument(WorkspaceItem* item);
  // Loads another sheet into it; 0 when there is none.
  int ChangeDebugDocument(WorkspaceItem& item);
  // Switches the animation off and empties it, then closes the document; 0 when none.
  int CloseDebugDocument();
  SchemaEditorDoc* GetDebugDocument() const { return debugDocument_; }
  void ForgetDebugDocument() { debugDocument_ = nullptr; }
  // After a sheet left the workspace or was renamed: a debug document on a sheet the
  // workspace no longer holds closes, else its sheet list names the workspace's
  // sheets as they are now; the watches follow (WatchWindowModel::FollowWorkspaceSheets).
  void FollowWorkspaceSheets();
  // A download runs: the sheet selector is not offered until it has ended.
  void SetDownloadRunning(bool running);
  // USERMSG_CHANGE_DEBUG_DOCUMENT: the sheet of that item in the debug document; 0.
  int OnChangeDebugDocument(uint16_t itemId);

 private:
  SchemaEditorDoc* NewDebugDocument();
  // Step 4 of opening and changing: the item's sheet into the debug document.
  int LoadDebugSheet(WorkspaceItem& item, bool resetView);
  // The window that shows the debug document; null without one.
  SchemaEditorFrame* DebugFrame() const;

  FrameServices& frame_;
  SchemaEditorDoc* debugDocument_ = nullptr;
};
