// The frame's component-edit units: a sheet document of mode 'L' (template 930),
// drawn white, tied to a new workspace item of type 10 under the node the workspace
// tree names, with the first free "Unit%d" as its name.
#pragma once

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class ComponentEditTool {
 public:
  ComponentEditTool(FrameServices& frame, CommandRegistry& commands);

  // kCmdEditComponent from the workspace tree: a new component-edit unit under the node, shown
  // white in a sheet document of mode 'L' and named with the first free "Unit%d"
  // (no item and no file in the workspace folder has it). 1, or 0 when it cannot be
  // made.
  int NewComponentEditDocument(TreeNode parent);

 private:
  // A sheet document of mode 'L' (template 930) in its frame, its view and renderer white.
  QZ3BaseDoc* NewComponentDocument();

  FrameServices& frame_;
};
