// What the crash recovery dialog lists: the files of the newest whole backup archive
// of the project's backup folder, each with the time stamp it was packed with. The
// list is only read: nothing here writes or restores a file.
#pragma once

#include <string>
#include <vector>

class BackupManager;

struct CrashRecoverRow {
  std::string fileName;  // the entry's path relative to the workspace folder
  std::string date;      // the entry's time stamp, "dd/mm/yyyy hh:mm:ss"
};

// The archive of `folder` with the greatest name whose every entry reads back whole;
// empty when the folder holds none.
std::string NewestWholeArchive(const std::string& folder);

// Reads the directory of the newest whole archive of `folder` into `backup`. 1; 0
// (and an empty list) when there is none.
int ReadCrashRecoverArchive(BackupManager& backup, const std::string& folder);

// One row per entry of `backup`, in archive order.
std::vector<CrashRecoverRow> MakeCrashRecoverRows(const BackupManager& backup);
