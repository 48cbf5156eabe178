// Saving and closing the open workspace: the workspace file with its project
// configuration file, the modified documents of its items, and what is modified.
// Saving and closing a document is the main frame's (WorkspaceFrame); without a
// frame no document is open.
#pragma once

#include <cstdint>

#include "qzstudio/workspace/WorkspaceManager.h"

// Bits of WorkspaceModifiedFlags.
inline constexpr uint32_t kWorkspaceModified = 1;
inline constexpr uint32_t kDocumentModified = 2;

// The workspace file and the project configuration file beside it, both written
// whole and flushed before the two are put in place: 1, or 0 when either could not be
// written (the old files then stay, unless only the last rename failed: the new
// workspace file then waits beside the old one for the next open) or the path is empty.
int SaveWorkspace(const char* path);

// Bit 0: the workspace is modified; bit 1: an open sheet or script document is.
uint32_t WorkspaceModifiedFlags();

// A modified open document of the item is saved through the frame when the user
// agrees (Yes/No box "Document %s was touched but not saved, would you save?"), or
// without asking; 1.
int SaveModifiedDocument(WorkspaceFrame& frame, const WorkspaceItem& item, bool saveWithoutAsking);

// Offers to save the modified workspace and every modified open document (Yes/No
// boxes, or Yes without asking), then, with `closeDocuments`, closes every open
// document and the workspace. There is no cancel: 1.
int CloseWorkspace(bool saveWithoutAsking, bool closeDocuments);
