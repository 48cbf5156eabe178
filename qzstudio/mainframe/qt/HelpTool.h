// The frame's small commands: Help (the help folder's index page in the program's
// help window), About, the clock and timer sheet, and the two compile-toolbar buttons
// that do nothing.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class HelpWindow;

class HelpTool {
 public:
  HelpTool(FrameServices& frame, CommandRegistry& commands);

  // F1: the help folder's "MAIN_INDEX.htm" in the help window, which is made for it, or
  // raised (its page kept) when it is up already; 1, or 0 after "Failed to open help
  // file <folder>MAIN_INDEX.htm" when the page is not there or cannot be shown.
  int OnHelpCommand();
  // Who shows a help page (tests replace it); an empty one restores the help window. The former.
  using DocumentOpener = std::function<bool(const std::string& path)>;
  static DocumentOpener SetHelpOpener(DocumentOpener opener);
  // The help window while it is up, else null.
  HelpWindow* GetHelpWindow() const;
  // Closes the help window when it is up (the frame closing).
  void CloseHelpWindow();

 private:
  bool ShowHelpWindow(const std::string& path);

  FrameServices& frame_;
  QPointer<HelpWindow> window_;
};
