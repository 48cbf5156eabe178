// The File menu's recent workspaces: the four files the user opened or saved last,
// most recent first, kept in the settings store ("Recent File List", File1 to File4)
// from one run to the next. An entry opens its file as Open Workspace does; one whose
// file has gone is told and taken off the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/mainframe/RecentFileList.h"

class QAction;

class RecentFilesTool {
 public:
  RecentFilesTool(FrameServices& frame, CommandRegistry& commands);

  // The file (relative to the current folder when not absolute) first in the list,
  // which the settings keep at once.
  void Add(const std::string& path);
  const std::vector<std::string>& Files() const { return list_.Files(); }
  // Entry `index` opened as Open Workspace opens the file; 1, or 0 when there is no such
  // entry, its file has gone (told, the entry taken off) or it did not open.
  int OpenRecentFile(std::size_t index);
  // The menu's entries: "&1 <path>" and so on for the files of the list, the others hidden.
  void UpdateMenuEntries(const std::map<uint16_t, QAction*>& actions) const;

 private:
  void Save() const;

  FrameServices& frame_;
  RecentFileList list_;
};
