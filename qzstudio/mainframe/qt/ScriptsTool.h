// The frame's script documents: a script item of the workspace opened in its editor
// (or brought to the front), a new script named through the new-script dialog, made
// empty under a folder of the tree, and one script compiled and assembled from the
// tree's menu; the Edit menu's undo, redo and clipboard commands on the script editor
// of the current window.
#pragma once

#include <cstdint>
#include <optional>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class BasicScriptEditorView;

class ScriptsTool {
 public:
  ScriptsTool(FrameServices& frame, CommandRegistry& commands);

  // Opens the script of the tree node's item, or brings it to the front when it is
  // open; 1, or 0 when there is no item or its file does not open (reported, and no
  // document is made).
  int OpenScriptItem(TreeNode node);
  int OpenScriptItemById(uint16_t id);
  // Asks for the name of a new script (the new-script dialog) and makes it, empty,
  // under the node; its file (the name with "bas" in the workspace folder) is written
  // by its first save. 1, or 0 when cancelled or it cannot be made.
  int NewScriptDocument(TreeNode parent);
  // kCmdOpenDocument from the workspace tree: the item's sheet or script opens.
  int OpenTreeItem(TreeNode node);
  // kCmdCompileScript from the workspace tree: compiles the script of the node's item with the
  // installed BrioBASIC compiler (the map file of the project's Lst folder given) and,
  // when it reports no error, assembles it into the object beside the script. Nothing
  // is sent to the controller. 0 always.
  static int CompileScriptItem(TreeNode node);

  // The editor of the current script window takes the Edit menu's undo, redo and
  // clipboard commands before anyone else: whether it enables such a command (nothing
  // for another command or without a script window), and the command run on it
  // (false when it was not).
  std::optional<bool> IsEditCommandEnabled(uint16_t id) const;
  bool RunEditCommand(uint16_t id);

 private:
  // Null when the current window is no script.
  BasicScriptEditorView* ActiveScriptView() const;
  QZ3BaseDoc* NewBasicScriptDocument();

  FrameServices& frame_;
};
