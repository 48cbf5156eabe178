// The frame's settings commands: the environment sheet, the port sheet, the project
// configuration sheet on copies of the project's variables and pins, and the variable
// names the component dialogs offer.
#pragma once

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "symengine/compnent/BrowsingString.h"

class ConfigTool {
 public:
  ConfigTool(FrameServices& frame, CommandRegistry& commands);
  ~ConfigTool();

  // The project configuration sheet (kCmdConfiguration on its Target page, the WorkSpace pane's
  // variables item on its Variables page) on copies of the project's variables and
  // pins; its OK brings them back, makes the chosen board the project's target and
  // marks the workspace modified. The sheet's answer.
  int OpenConfigurationSheet(int pageCode);
  // The environment sheet (kCmdEnvironment) on copies of the IDE section, the port sheet (kCmdPort)
  // on a copy of the configuration; after OK the copies go back and config.xml is
  // saved (modified sections only).
  void EditEnvironment();
  void EditPorts();
  // The names of the project's variables in list order, offered by component dialogs
  // (the sheet views refill it through their host before such a dialog opens).
  int RebuildResourceBrowsingList();
  ResourceBrowsingList& GetResourceBrowsingList() { return browsingList_; }

 private:
  FrameServices& frame_;
  ResourceBrowsingList browsingList_;
};
