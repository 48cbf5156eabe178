// The frame's small commands: Help (the help folder's index page in the desktop's
// browser), About, the clock and timer sheet, and the two compile-toolbar buttons that
// do nothing.
#pragma once

#include <functional>
#include <string>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class HelpTool {
 public:
  HelpTool(FrameServices& frame, CommandRegistry& commands);

  // F1: the help folder's "MAIN_INDEX.htm" in the desktop's browser; 1, or 0 after
  // "Failed to open help file <folder>MAIN_INDEX.htm", followed by a line saying that
  // no browser could be started when the page is there.
  static int OnHelpCommand();
  // Who shows a help page (tests replace it); an empty one restores the browser. The former.
  using DocumentOpener = std::function<bool(const std::string& path)>;
  static DocumentOpener SetHelpOpener(DocumentOpener opener);

 private:
  FrameServices& frame_;
};
