/*
 * Picks a backup archive that verifies and turns its directory into display rows.
 * ReadCrashRecoverArchive fills the caller's manager, which MakeCrashRecoverRows then reads;
 * verification uses a separate probe.
 */
#include "qzstudio/dialogs/CrashRecoverList.h"

#include "commons/text/datetime.h"
#include "qzstudio/workspace/BackupManager.h"

std::string NewestWholeArchive(const std::string& folder) {
  if (folder.empty()) return {};
  const std::string base = folder.back() == '/' ? folder : folder + "/";
  const std::vector<std::string> names = BackupManager::ListArchives(base);
  BackupManager probe;
  // Goes from the last name back and stops at the first that verifies, so a damaged archive gives
  // way to the one before it.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (probe.VerifyArchive(base + *name) == 1) return base + *name;
  }
  return {};
}

int ReadCrashRecoverArchive(BackupManager& backup, const std::string& folder) {
  backup.Clear();
  const std::string archive = NewestWholeArchive(folder);
  if (archive.empty()) return 0;
  BackupManager::Header header;
  if (backup.ReadArchiveDirectory(header, archive) == 1) return 1;
  // Drops whatever a failed read left behind, so 0 comes with an empty list.
  backup.Clear();
  return 0;
}

std::vector<CrashRecoverRow> MakeCrashRecoverRows(const BackupManager& backup) {
  std::vector<CrashRecoverRow> rows;
  for (int i = 0; i < backup.GetCount(); ++i) {
    const BackupEntry* entry = backup.Get(i);
    char date[kDateTimeTextSize];
    rows.push_back({entry->relativePath, FormatDateTime(date, entry->stamp)});
  }
  return rows;
}
