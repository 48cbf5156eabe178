// The choice of a target: the folder that holds one subfolder per target, the
// targets it offers as the "Select target" list shows them, and the list's search
// for a stored name.
#pragma once

#include <string>
#include <vector>

#include "commons/text/kQC_String.h"

// What the target dialog is opened with, and what "Select" leaves in it.
struct TargetSelection {
  kQC_String targetsFolder;  // one subfolder per target
  kQC_String targetName;     // the selected target
};

// Size of the description a target's hook may write.
inline constexpr std::size_t kTargetDescriptionSize = 4096;

// The description of the target `name` of `directory` into `description`
// (kTargetDescriptionSize bytes): no target describes itself yet, so it writes
// nothing. 0.
int TargetSelectionHook(const char* directory, const char* name, char* description);

// One target of the list: its name upper case as the list shows it, and the
// folder's own name (names are case-sensitive here).
struct TargetRow {
  std::string shown;
  std::string name;
};

class TargetFolderList {
 public:
  // The subfolders of `folder` whose names do not start with ".", sorted by their
  // shown names. The count; none for a missing folder.
  int Fill(const std::string& folder);
  int GetCount() const { return static_cast<int>(rows_.size()); }
  const TargetRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

  // The first row whose shown name begins with `prefix` in any case, searched from
  // row 1 on and wrapping around to row 0; -1 when none does or `prefix` is empty.
  int FindPrefix(const std::string& prefix) const;
  // The row a stored name highlights: its prefix match, else row 0; -1 when empty.
  int InitialRow(const std::string& targetName) const;

 private:
  std::vector<TargetRow> rows_;
};
