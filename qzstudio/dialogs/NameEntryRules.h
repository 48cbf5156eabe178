// The rules of the dialogs that ask for one name (a new sheet, script or workspace,
// a renamed item, a new folder): the characters a name may hold, typed or pasted;
// its longest length (one less than the workspace refuses); when a name is valid
// (not empty, no blank at either end, never two blanks in a row); and the file a
// new name makes in its folder, in the case typed. NameEntry is what an opener
// hands the dialog and takes back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "qzstudio/workspace/WorkspaceManager.h"

inline constexpr std::string_view kNameCharacters = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-0123456789";
inline constexpr std::size_t kMaxEnteredNameLength = WorkspaceManager::kMaxNameLength - 1;

bool IsNameCharacter(char c);
// The text without the characters a name may not hold, cut to the longest name.
std::string FilterName(std::string_view text);
bool IsValidName(std::string_view name);
// The folder with a separator, the name, "." and the extension; the folder alone,
// without its trailing separator, for an empty name.
std::string NewFileName(const std::string& folder, const std::string& name, const char* extension);

struct NameEntry {
  std::string folder;    // new-file dialogs: where the file will lie (set by the opener)
  std::string title;     // plain name dialogs: the caption
  std::string name;      // the name shown first (plain dialogs), the name entered at OK
  std::string fileName;  // new-file dialogs: the file the name makes
};
