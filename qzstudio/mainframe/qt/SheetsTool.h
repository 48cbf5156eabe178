// The frame's commands on the workspace's sheets: find over every sheet into the
// Output pane's find tab, going to a sheet's point from the Output pane, the menu of a
// document's tab, the page properties and a text's properties, the environment's
// colours on the open sheets, and the generated files shown read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/mainframe/WorkspaceFind.h"

class SchemaText;

class SheetsTool {
 public:
  SheetsTool(FrameServices& frame, CommandRegistry& commands);

  // The find dialog, then every sheet searched into the find tab ("%d occurrence(s)
  // have been found" after the hits); 1, or 16800 when a sheet could not be read.
  int FindCommand();
  // Opens the sheet of the item (unless only an open one is wanted), centres the
  // point (x low, y high 16 bits) and selects what lies there; 1 when shown.
  int GotoSource(uint16_t id, intptr_t point, bool onlyIfOpen);
  // The menu of a document's tab (kind 16) at the screen point: close or save the
  // item's document; 0.
  int OnDocumentContextMenu(uint16_t id, intptr_t point);
  // Who runs the document menu (tests record it); the default runs it modally.
  void SetDocumentMenuRunner(ContextMenu::Runner runner) {
    documentMenu_ = std::make_unique<ContextMenu>(std::move(runner));
  }
  // The page properties of the item's sheet, opened first when it is not open: no
  // smaller than its contents (400 when empty), no larger than 20000; 1 when the
  // sheet was resized.
  int PagePropertiesCommand(TreeNode node);
  // The text properties dialog on a copy of the text; OK writes it back. Its answer.
  int EditTextProperties(SchemaText& text);
  // The environment's colours: entries 20 to 25 to the symbol library's colours 1 to
  // 6, then every open sheet's view (entries 1 to 8) and renderer (9 to 19),
  // repainted. Unused entries change nothing.
  void ApplyEnvironmentColors();
  void ApplyColorsToAllSheets();
  // Lst/diag.txt of the workspace, then Out/<project>.asm when there is a project,
  // each shown read-only; 1.
  int OpenOutputFiles();
  // The file shown in a read-only script window; 0 (told) when it cannot be read.
  int OpenTextFile(const std::string& path);

 private:
  FrameServices& frame_;
  FindSettings findSettings_;
  std::unique_ptr<ContextMenu> documentMenu_ = std::make_unique<ContextMenu>();
};
