/*
 * Lists the subfolders of a folder as rows and finds a row by the start of its name. Fill replaces
 * all rows and sorts them, so a row index holds only until the next Fill.
 */
#include "qzstudio/dialogs/TargetSelection.h"

#include <algorithm>
#include <cctype>

#include "commons/streams/fileutility.h"
#include "platform/File.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int TargetSelectionHook(const char* /*directory*/, const char* /*name*/, char* /*description*/) { return 0; }

int TargetFolderList::Fill(const std::string& folder) {
  rows_.clear();
  const std::string base = folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
  FileUtility files;
  files.ListFiles((base + "*").c_str());
  for (int i = 0; i < files.GetCount(); ++i) {
    kQC_String parent;
    kQC_String name;
    FileUtility::SplitPath(files.GetFileName(i), parent, name);
    const std::string entry = name.GetSafeString();
    if (entry.empty() || entry.front() == '.' || !platform::IsDirectory(files.GetFileName(i))) continue;
    rows_.push_back({Upper(entry), entry});
  }
  // Names that differ only in case have equal shown texts and keep the order in which they were
  // listed.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const TargetRow& a, const TargetRow& b) { return a.shown < b.shown; });
  return GetCount();
}

int TargetFolderList::FindPrefix(const std::string& prefix) const {
  if (prefix.empty()) return -1;
  const std::string wanted = Upper(prefix);
  const int count = GetCount();
  for (int step = 1; step <= count; ++step) {
    // With three rows the order is 1, 2, 0. An empty list never enters the loop, so there is no
    // division by zero.
    const int row = step % count;
    if (rows_[static_cast<std::size_t>(row)].shown.compare(0, wanted.size(), wanted) == 0) return row;
  }
  return -1;
}

int TargetFolderList::InitialRow(const std::string& targetName) const {
  const int found = FindPrefix(targetName);
  if (found >= 0) return found;
  return rows_.empty() ? -1 : 0;
}
